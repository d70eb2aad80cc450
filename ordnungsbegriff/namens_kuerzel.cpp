#include "ordnungsbegriff/namens_kuerzel.h"

#include <iterator>
#include <string_view>

#include "gemeinsam/latin1_literal.h"
#include "quor/common/text.h"

namespace pluvik {

namespace {

using namespace gemeinsam::latin1_literale;

// Legal forms and common words of business names, taken out before the letters are counted.
// The order matters: an earlier word removes what a later, longer one would have matched.
constexpr std::string_view firmenZusaetze[] = {
    "& PARTNER",
    "& SÖHNE AG"_latin1,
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
    "GEBRÜDER"_latin1,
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
    "SOZIETÄT"_latin1,
    "STADT",
    "STEUERBERATER",
    "STEUERBERATUNGSGESELLSCHAFT",
    "STUDIO",
    "SÜDBAYERISCHE"_latin1,
    "SÜDDEUTSCHE"_latin1,
    "SÜDMILCH"_latin1,
    "TERRA",
    "TERRAPLAN",
    "THESAURUS",
    "UNI",
    "UNIVERSA",
    "UNIVERSAL",
    "VEREIN DER",
    "VEREIN FÜR"_latin1,
    "VERLAG",
    "VERMIETUNGSPOOL",
    "VERMÖGENSVERWALTUNG"_latin1,
    "VERWALTUNGSGESELLSCHAFT",
    "WOHNBAU",
    "WOHNUNGSEIGENTÜMERGEMEINSCHAFT"_latin1,
    "WOHNUNGSEIGENTÜMER-GEMEINSCHAFT"_latin1,
    "ZWECKBAU",
    "ZWECKVERBAND",
    "#END#",
};
static_assert(std::size(firmenZusaetze) == 67);

constexpr std::string_view endeMarke = "#END#";
constexpr std::string_view konsonanten = "BCDFGHJKLMNPQRSTVWXYZ";
constexpr std::string_view vokale = "AEIOU";

bool istAus(std::string_view klasse, char zeichen) { return klasse.find(zeichen) != std::string_view::npos; }

// Each occurrence becomes one blank, so the word's neighbours stay apart. The blank can complete
// a new occurrence of a word that holds a blank itself ("VEREIN" + blank + "DER"); that goes as
// well, leftmost first, just as a search from the start after every removal would find it. One
// pass per word: a long name must not cost a copy of itself per occurrence.
std::string ohneWort(std::string_view name, std::string_view wort) {
    std::string ergebnis;
    ergebnis.reserve(name.size());
    std::string_view rest = name;
    for (std::size_t stelle; (stelle = rest.find(wort)) != std::string_view::npos;) {
        ergebnis.append(rest.substr(0, stelle));
        rest.remove_prefix(stelle + wort.size());
        ergebnis += ' ';
        for (std::size_t blank = wort.size(); blank-- > 0;) {
            if (wort[blank] != ' ') continue;
            const std::string_view vorn = wort.substr(0, blank + 1);
            const std::string_view hinten = wort.substr(blank + 1);
            if (!ergebnis.ends_with(vorn) || !rest.starts_with(hinten)) continue;
            ergebnis.resize(ergebnis.size() - vorn.size());
            rest.remove_prefix(hinten.size());
            ergebnis += ' ';
            blank = wort.size();
        }
    }
    ergebnis.append(rest);
    return ergebnis;
}

void entferneZusaetze(std::string& name) {
    for (std::string_view wort : firmenZusaetze) {
        if (wort == endeMarke) break;
        if (name.find(wort) != std::string::npos) name = ohneWort(name, wort);
    }
}

void haengeAn(std::string& kuerzel, std::string_view text, std::string_view klasse, unsigned laenge) {
    for (char zeichen : text) {
        if (kuerzel.size() >= laenge) return;
        if (istAus(klasse, zeichen)) kuerzel += zeichen;
    }
}

}  // namespace

std::string namensKuerzel(const std::string& name, unsigned n) {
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
