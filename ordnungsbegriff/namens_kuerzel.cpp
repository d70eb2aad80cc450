#include "ordnungsbegriff/namens_kuerzel.h"

#include <iterator>
#include <string_view>

#include "quor/common/text.h"

namespace pluvik {

namespace {

// Legal forms and common words of business names, taken out before the letters are counted.
// The order matters: an earlier word removes what a later, longer one would have matched.
constexpr std::string_view firmenZusaetze[] = {
    "& PARTNER",
    "& S\xD6HNE AG",
    "AKTIENGESELLSCHAFT",
    "ARBEITSGEMEINSCHAFT",
    "ARCHITEKTENGEMEINSCHAFT",
    "ARGE",
    "AUTOHAUS",
    "BAVARIA",
    "BAYERISCHE",
    "BGB-GESELLSCHAFT",
    "DR.",
    "DRES.",
    "ERBENGEMEINSCHAFT",
    "FIRMA",
    "FOND",
    "FONDS",
    "GBR",
    "GDBR",
    "GEBR.",
    "GEBR\xDC" "DER",
    "GEMEINDE",
    "GEMEINSCHAFT",
    "GMBH",
    "GMBH & CO KG",
    "HAUSGEMEINSCHAFT",
    "HAUSVERWALTUNG",
    "IMMOBILIENFOND",
    "IMMOBILIENGESELLSCHAFT",
    "KANZLEI",
    "KG",
    "KLINIKUM",
    "LABORGEMEINSCHAFT",
    "MARKT",
    "MIETPOOLGESELLSCHAFT",
    "MODERNISIERUNG",
    "NORDBAYERISCHE",
    "NORDDEUTSCHE",
    "OBJEKTGESELLSCHAFT",
    "RADIO",
    "SANIERUNG",
    "SANIERUNGSOBJEKT",
    "SOZIET\xC4T",
    "STADT",
    "STEUERBERATER",
    "STEUERBERATUNGSGESELLSCHAFT",
    "STUDIO",
    "S\xDC" "DBAYERISCHE",
    "S\xDC" "DDEUTSCHE",
    "S\xDC" "DMILCH",
    "TERRA",
    "TERRAPLAN",
    "THESAURUS",
    "UNI",
    "UNIVERSA",
    "UNIVERSAL",
    "VEREIN DER",
    "VEREIN F\xDCR",
    "VERLAG",
    "VERMIETUNGSPOOL",
    "VERM\xD6GENSVERWALTUNG",
    "VERWALTUNGSGESELLSCHAFT",
    "WOHNBAU",
    "WOHNUNGSEIGENT\xDCMERGEMEINSCHAFT",
    "WOHNUNGSEIGENT\xDCMER-GEMEINSCHAFT",
    "ZWECKBAU",
    "ZWECKVERBAND",
    "#END#",
};
static_assert(std::size(firmenZusaetze) == 67);

constexpr std::string_view endeMarke = "#END#";
constexpr std::string_view konsonanten = "BCDFGHJKLMNPQRSTVWXYZ";
constexpr std::string_view vokale = "AEIOU";

bool istAus(std::string_view klasse, char zeichen) { return klasse.find(zeichen) != std::string_view::npos; }

// Each occurrence becomes one blank, so the word's neighbours stay apart.
void entferneZusaetze(std::string& name) {
    for (std::string_view wort : firmenZusaetze) {
        if (wort == endeMarke) break;
        for (std::size_t stelle = name.find(wort); stelle != std::string::npos; stelle = name.find(wort))
            name = name.substr(0, stelle) + ' ' + name.substr(stelle + wort.size());
    }
}

void haengeAn(std::string& kuerzel, std::string_view text, std::string_view klasse, unsigned laenge) {
    for (char zeichen : text) {
        if (kuerzel.size() >= laenge) return;
        if (istAus(klasse, zeichen)) kuerzel += zeichen;
    }
}

}  // namespace

std::string namensKuerzel(std::string name, unsigned n) {
    using namespace quor::common;
    std::string wort = toupper(name);
    entferneZusaetze(wort);
    wort = removeSpecialChars(wort, ' ');
    wort = removeSpecialChars(wort, '-');
    wort = removeSpecialChars(wort, '.');
    wort = replacePattern(wort, "SCH", "Y");

    std::string kuerzel;
    haengeAn(kuerzel, wort, konsonanten, n);
    if (kuerzel.size() < n) haengeAn(kuerzel, reverse(wort), vokale, n);
    return formatRight(kuerzel, n, 'X');
}

}  // namespace pluvik
