/*
 * Parses the built-in table of error texts on first use, fills the placeholders that are the same
 * for every case, and answers lookups from that one result. leseFehlertexte checks the format and
 * keeps the file's order, katalog completes the texts, and befundVorlage indexes them by number
 * and name. The lookups hand out views and pointers into this static catalogue, so they stay valid
 * while the program runs. meldungsText goes from a report and its case to a text, falling back to
 * the number's own.
 */
#include "io/fehlertexte.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "gemeinsam/tsv_zeilen.h"
#include "io/befund_texte.h"
#include "io/codeliste_text.h"
#include "io/katalog_werte.h"
#include "io/meldungs_werte.h"
#include "quor/data/bundesland.h"
#include "rules/betragsregeln.h"
#include "rules/katalog.h"

namespace pluvik::io {

namespace eingebettet {
std::string_view fehlertexte();
}

namespace {

[[noreturn]] void kaputt(std::size_t zeile, const std::string& grund) {
    // Leaves the line callback as an exception, so a single bad line yields no catalogue at all,
    // not a partial one.
    throw std::invalid_argument(std::to_string(zeile) + ": " + grund);
}

// Keys are split at their first colon, so "12:a:b" arrives here as "a:b" and is refused.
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

void ersetze(std::string& text, std::string_view platzhalter, std::string_view durch) {
    // The search resumes behind the inserted text. A replacement that contains the placeholder
    // itself is therefore not expanded again, which would never end.
    for (std::size_t stelle = text.find(platzhalter); stelle != std::string::npos;
         stelle = text.find(platzhalter, stelle + durch.size()))
        text.replace(stelle, platzhalter.size(), durch);
}

// "4003501, 4003601, ..., 4004411", in the table's order.
std::string betragsfelderText() {
    std::string text;
    for (const Tabellenfeld& t : betragsTabelle) text += (text.empty() ? "" : ", ") + std::string(t.feld);
    return text;
}

// The first two digits of a tax number at which the host recognises a Land.
std::string laenderText() {
    std::vector<std::int64_t> anfaenge;
    for (int n = 0; n <= 99; ++n)
        if (quor::data::Bundesland::getByLandesNr(n) != nullptr) anfaenge.push_back(n);
    return zahlenText(anfaenge);
}

const Fehlertexte& katalog() {
    // Built once, under the language's guard for local statics. If parsing throws, the next call
    // tries again.
    static const Fehlertexte texte = [] {
        Fehlertexte gelesen = leseFehlertexte(eingebettet::fehlertexte());
        // The numbers' own texts come first because finding texts may quote them through "{text}".
        // Quoted unfilled, their code placeholder could use up the single replacement
        // mitSchluesseln makes.
        for (auto& [nummer, text] : gelesen.texte) text = mitSchluesseln(text, nummer);
        for (auto& [ursache, text] : gelesen.ursachen) {
            // stoi stops at the colon: "12:abc" gives 12. The lookup below finds its text because
            // the reader refuses a finding whose number has no line yet.
            const int nummer = std::stoi(ursache);
            text = mitFestenTeilen(text, nummer, gelesen.texte.at(nummer));
        }
        return gelesen;
    }();
    return texte;
}

}  // namespace

std::string_view eingebetteteFehlertexte() { return eingebettet::fehlertexte(); }

std::string mitSchluesseln(std::string_view vorlage, int fehlernummer) {
    std::string text(vorlage);
    const std::size_t stelle = text.find(schluesselPlatzhalter);
    // Only the first occurrence is filled. Without a code list the placeholder stays in the text
    // as it is.
    if (stelle == std::string::npos) return text;
    const Codeliste* liste = codelisteDer(fehlernummer);
    if (liste == nullptr) return text;
    return text.replace(stelle, schluesselPlatzhalter.size(), codelisteText(*liste));
}

std::string mitFestenTeilen(std::string_view vorlage, int fehlernummer, std::string_view eigenerText) {
    // Neither text depends on the number, so each is worked out once and shared by all calls.
    static const std::string betragsfelder = betragsfelderText();
    static const std::string laender = laenderText();
    std::string text(vorlage);
    // Goes first so that placeholders inside the number's own text are filled by the steps below
    // as well.
    ersetze(text, "{text}", eigenerText);
    text = mitSchluesseln(text, fehlernummer);
    ersetze(text, "{betragsfelder}", betragsfelder);
    ersetze(text, "{laender}", laender);
    return text;
}

Fehlertexte leseFehlertexte(std::string_view text) {
    Fehlertexte texte;
    gemeinsam::fuerTsvZeilen(text, [&texte](std::size_t nummer, std::string_view zeile) {
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string_view::npos) kaputt(nummer, "erwartet Fehlernummer<TAB>Text");
        const std::string_view schluessel = zeile.substr(0, tab);
        const std::size_t doppelpunkt = schluessel.find(':');
        // Without a colon the position is npos and substr takes the whole key: "12" and "12:abc"
        // both give "12".
        const std::string_view nummerText = schluessel.substr(0, doppelpunkt);
        int fehlernummer = 0;
        const auto [rest, fehler] =
            std::from_chars(nummerText.data(), nummerText.data() + nummerText.size(), fehlernummer);
        // Each condition catches something else: the error code an empty or overflowing number,
        // the end pointer trailing characters as in "12x", and the last test zero and negatives.
        if (fehler != std::errc{} || rest != nummerText.data() + nummerText.size() || fehlernummer <= 0)
            kaputt(nummer, "keine positive Fehlernummer: " + std::string(nummerText));
        const std::string_view beschreibung = zeile.substr(tab + 1);
        if (beschreibung.empty()) kaputt(nummer, "leerer Text");
        if (doppelpunkt == std::string_view::npos) {
            // emplace keeps an existing entry and answers false, so a repeated number is reported
            // and not silently overwritten.
            if (!texte.texte.emplace(fehlernummer, std::string(beschreibung)).second)
                kaputt(nummer, "Fehlernummer " + std::to_string(fehlernummer) + " doppelt");
            return;
        }
        if (!istUrsachenWort(schluessel.substr(doppelpunkt + 1)))
            kaputt(nummer, "ungültiger Befundname: " + std::string(schluessel));
        // This order in the file is what lets katalog look up the own text of each finding without
        // a check.
        if (!texte.texte.count(fehlernummer))
            kaputt(nummer, "Befund vor dem Text seiner Nummer: " + std::string(schluessel));
        if (!texte.ursachen.emplace(std::string(schluessel), std::string(beschreibung)).second)
            kaputt(nummer, "Befund " + std::string(schluessel) + " doppelt");
        // The map of findings sorts by key, so the file's order is kept here. A name is added only
        // after its text is stored, so each name listed has an entry in ursachen.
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
    // Dereferenced without a check: the names come from the same list befundVorlage builds its
    // index from.
    for (const std::string& name : folge->second) texte.push_back(*befundVorlage(fehlernummer, name));
    return texte;
}

const std::string* befundVorlage(int fehlernummer, std::string_view name) {
    // Asked for every report: the finding texts by number, each number's few by name.
    using Vorlagen = std::vector<std::pair<std::string, const std::string*>>;
    // The index holds pointers to the catalogue's strings, which no longer change once katalog has
    // returned. A lookup then needs no "NUMBER:NAME" key to be put together, just a hash and a
    // short scan.
    static const std::unordered_map<int, Vorlagen> jeNummer = [] {
        std::unordered_map<int, Vorlagen> vorlagen;
        for (const auto& [nummer, namen] : katalog().ursachenFolge)
            for (const std::string& n : namen)
                vorlagen[nummer].emplace_back(n, &katalog().ursachen.at(std::to_string(nummer) + ":" + n));
        return vorlagen;
    }();
    const auto eintrag = jeNummer.find(fehlernummer);
    if (eintrag == jeNummer.end()) return nullptr;
    for (const auto& [n, text] : eintrag->second)
        if (n == name) return text;
    return nullptr;
}

std::string_view fehlerText(int fehlernummer) {
    const auto& texte = fehlerTexte();
    const auto eintrag = texte.find(fehlernummer);
    return eintrag == texte.end() ? std::string_view() : std::string_view(eintrag->second);
}

std::string meldungsText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall) {
    FeldSuche suche(fall);
    std::vector<MeldungsWert> werte = werteDerFelder(katalogWerte()(meldung, fall), suche);
    std::string text = befundText(meldung, fall, werte);
    // An empty finding text means the number's own text is used; for a number without one the
    // result is empty.
    return text.empty() ? std::string(fehlerText(meldung.fehlernummer.nummer)) : text;
}

}  // namespace pluvik::io
