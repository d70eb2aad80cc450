/*
 * Turns the tab-separated error descriptions into maps and answers lookups in them by number and
 * cause. The first lookup goes through katalog(), which parses the embedded text with
 * leseFehlertexte, fills placeholders with mitSchluesseln and keeps the result until the program
 * exits; later lookups only search it. The string views that lookups return point into this
 * constant result, so they stay valid without copying. meldungsText picks the cause from the case,
 * and ursache falls back to the number's own text.
 */
#include "io/fehlertexte.h"

#include <charconv>
#include <stdexcept>

#include "gemeinsam/tsv_zeilen.h"
#include "io/codeliste_text.h"
#include "quor/common/text.h"
#include "rules/katalog.h"

namespace pluvik::io {

namespace eingebettet {
std::string_view fehlertexte();
}

namespace {

// Does not return, so the code after each check may rely on the check having passed.
[[noreturn]] void kaputt(std::size_t zeile, const std::string& grund) {
    throw std::invalid_argument(std::to_string(zeile) + ": " + grund);
}

// ASCII letters and digits, at least one: the key "40091:" and a key with a second colon both fail
// here.
bool istUrsachenWort(std::string_view wort) {
    if (wort.empty()) return false;
    for (const char c : wort)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The code list of the number's rows, the first row's that has one.
const Codeliste* codelisteDer(int fehlernummer) {
    for (const Regel& r : findeRegeln(fehlernummer))
        if (const Codeliste* liste = beschreibe(r).code.liste) return liste;
    return nullptr;
}

// Built on the first call, once even if several threads arrive together. If parsing throws,
// nothing is kept and the next call tries again.
const Fehlertexte& katalog() {
    static const Fehlertexte texte = [] {
        Fehlertexte gelesen = leseFehlertexte(eingebettet::fehlertexte());
        for (auto& [nummer, text] : gelesen.texte) text = mitSchluesseln(text, nummer);
        // stoi stops at the colon, so "40091:laenge" gives 40091 and a cause is filled from the
        // same code list as its number's text.
        for (auto& [ursache, text] : gelesen.ursachen) text = mitSchluesseln(text, std::stoi(ursache));
        return gelesen;
    }();
    return texte;
}

// A cause name the catalogue lacks yields the number's general text, not an error, so the names
// passed in must match the catalogue's exactly.
std::string_view ursache(int fehlernummer, std::string_view name) {
    const auto& ursachen = katalog().ursachen;
    const auto eintrag = ursachen.find(std::to_string(fehlernummer) + ":" + std::string(name));
    return eintrag == ursachen.end() ? fehlerText(fehlernummer) : std::string_view(eintrag->second);
}

// The three ways rule 40091 fires, told apart as the rule does: the length first, then Angabe B.
std::string_view ursacheVon40091(const quor::data::QuorSteuerFallBase& fall) {
    const std::string& steuernummer = fall.getWert(nullptr, "4001504", 1, 1);
    // Length decides first: 12 characters with Angabe B 200 still give "laenge".
    if (steuernummer.size() != 13) return ursache(40091, "laenge");
    if (quor::common::string2Int(fall.getAngabeB()) == 200) return ursache(40091, "angabeB200");
    return ursache(40091, "pruefung");
}

}  // namespace

std::string_view eingebetteteFehlertexte() { return eingebettet::fehlertexte(); }

std::string mitSchluesseln(std::string_view vorlage, int fehlernummer) {
    std::string text(vorlage);
    // Only the first placeholder is filled.
    const std::size_t stelle = text.find(schluesselPlatzhalter);
    if (stelle == std::string::npos) return text;
    const Codeliste* liste = codelisteDer(fehlernummer);
    if (liste == nullptr) return text;
    return text.replace(stelle, schluesselPlatzhalter.size(), codelisteText(*liste));
}

Fehlertexte leseFehlertexte(std::string_view text) {
    Fehlertexte texte;
    gemeinsam::fuerTsvZeilen(text, [&texte](std::size_t nummer, std::string_view zeile) {
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string_view::npos) kaputt(nummer, "expected NUMBER<TAB>TEXT");
        const std::string_view schluessel = zeile.substr(0, tab);
        const std::size_t doppelpunkt = schluessel.find(':');
        // Without a colon doppelpunkt is npos, and substr takes the whole key.
        const std::string_view nummerText = schluessel.substr(0, doppelpunkt);
        int fehlernummer = 0;
        const auto [rest, fehler] =
            std::from_chars(nummerText.data(), nummerText.data() + nummerText.size(), fehlernummer);
        // from_chars stops at the first character that is no digit, so rest must have reached the
        // end: "40091x" is rejected here. "-5" parses but fails the last test.
        if (fehler != std::errc{} || rest != nummerText.data() + nummerText.size() || fehlernummer <= 0)
            kaputt(nummer, "not a positive error number: " + std::string(nummerText));
        // Only the first tab separates; later ones belong to the text.
        const std::string_view beschreibung = zeile.substr(tab + 1);
        if (beschreibung.empty()) kaputt(nummer, "empty text");
        if (doppelpunkt == std::string_view::npos) {
            if (!texte.texte.emplace(fehlernummer, std::string(beschreibung)).second)
                kaputt(nummer, "duplicate error number " + std::to_string(fehlernummer));
            return;
        }
        if (!istUrsachenWort(schluessel.substr(doppelpunkt + 1)))
            kaputt(nummer, "malformed cause: " + std::string(schluessel));
        // Ensures that the fallback in ursache finds a text for every cause.
        if (!texte.texte.count(fehlernummer))
            kaputt(nummer, "cause before the text of its number: " + std::string(schluessel));
        if (!texte.ursachen.emplace(std::string(schluessel), std::string(beschreibung)).second)
            kaputt(nummer, "duplicate cause " + std::string(schluessel));
        // The ursachen map sorts by key, so the file's order is kept separately. The duplicate
        // check above keeps a name from being listed twice.
        texte.ursachenFolge[fehlernummer].emplace_back(schluessel.substr(doppelpunkt + 1));
    });
    return texte;
}

const std::map<int, std::string>& fehlerTexte() { return katalog().texte; }
const std::map<std::string, std::string>& ursachenTexte() { return katalog().ursachen; }

std::vector<std::string_view> ursachenDer(int fehlernummer) {
    std::vector<std::string_view> texte;
    const auto folge = katalog().ursachenFolge.find(fehlernummer);
    if (folge == katalog().ursachenFolge.end()) return texte;
    for (const std::string& name : folge->second) texte.push_back(ursache(fehlernummer, name));
    return texte;
}

std::string_view fehlerText(int fehlernummer) {
    const auto& texte = fehlerTexte();
    const auto eintrag = texte.find(fehlernummer);
    return eintrag == texte.end() ? std::string_view() : std::string_view(eintrag->second);
}

std::string_view meldungsText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall) {
    switch (meldung.fehlernummer.nummer) {
        case 40091: return ursacheVon40091(fall);
        case 40020:
            // 2001 still gives "bis2001", 2002 is the first year of "ab2002".
            return ursache(40020,
                           fall.getFallkennung().getVeranlagungszeitraum().getJahr() <= 2001 ? "bis2001" : "ab2002");
        default: return fehlerText(meldung.fehlernummer.nummer);
    }
}

}  // namespace pluvik::io
