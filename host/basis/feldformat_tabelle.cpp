/*
 * Parses a tab-separated table of field formats into a map from Feldkennung to format letter and
 * zero flag, and answers lookups from it. Stream and bundled text both end in leseText, which
 * checks a line in full before storing it and throws FeldformatFehler at the first bad one, so a
 * caller gets a complete table or none.
 */
#include <algorithm>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "eingebettet.h"
#include "gemeinsam/tsv_zeilen.h"
#include "gemeinsam/zeichen.h"
#include "quor/data/daten_service.h"

namespace quor::data {

namespace {

[[noreturn]] void fehler(const std::string& quelle, std::size_t zeile, const std::string& was) {
    throw FeldformatFehler(quelle + ":" + std::to_string(zeile) + ": " + was);
}

bool nurZiffern(std::string_view text) {
    // An empty first column is refused too; the loop alone would let it pass.
    if (text.empty()) return false;
    for (char c : text)
        if (!pluvik::gemeinsam::istZiffer(c)) return false;
    return true;
}

// Empty columns count: a line with two tabs gives three parts even when nothing follows the last
// tab. The parts are views into zeile and hold only as long as its text.
std::vector<std::string_view> spalten(std::string_view zeile) {
    std::vector<std::string_view> teile;
    while (true) {
        const std::size_t tab = zeile.find('\t');
        teile.push_back(zeile.substr(0, tab));
        if (tab == std::string_view::npos) return teile;
        zeile.remove_prefix(tab + 1);
    }
}

}  // namespace

FeldformatTabelle FeldformatTabelle::leseText(std::string_view text, const std::string& quelle) {
    FeldformatTabelle tabelle;
    std::unordered_map<std::string, std::size_t> ersteZeile;
    pluvik::gemeinsam::fuerTsvZeilen(text, [&](std::size_t nummer, std::string_view zeile) {
        const std::vector<std::string_view> teile = spalten(zeile);
        // Must come first: the checks below index teile[0] to teile[2].
        if (teile.size() != 3) fehler(quelle, nummer, "erwartet 3 durch Tabulatoren getrennte Spalten");
        const std::string kennung(teile[0]);
        if (!nurZiffern(kennung))
            fehler(quelle, nummer, "Feldkennung \"" + kennung + "\" besteht nicht nur aus Ziffern");
        if (teile[1].size() != 1)
            fehler(quelle, nummer, "Formatbuchstabe \"" + std::string(teile[1]) + "\" ist nicht genau ein Zeichen");
        if (teile[2] != "0" && teile[2] != "1")
            fehler(quelle, nummer, "führende Nullen \"" + std::string(teile[2]) + "\" ist weder 0 noch 1");
        // Remembers the line of the first occurrence so that a duplicate can name both lines. Keys
        // compare as text, so 012 and 12 are different.
        const auto [frueher, neu] = ersteZeile.emplace(kennung, nummer);
        if (!neu)
            fehler(quelle, nummer,
                   "Feldkennung " + kennung + " doppelt (zuerst in Zeile " + std::to_string(frueher->second) + ")");
        tabelle.eintraege_.emplace(kennung, Eintrag{teile[1].front(), teile[2] == "1"});
    });
    return tabelle;
}

FeldformatTabelle FeldformatTabelle::lese(std::istream& eingabe, const std::string& quelle) {
    std::string text{std::istreambuf_iterator<char>(eingabe), std::istreambuf_iterator<char>()};
    if (eingabe.bad()) throw FeldformatFehler(quelle + ": nicht lesbar");
    return leseText(text, quelle);
}

const FeldformatTabelle& FeldformatTabelle::standard() {
    // Parsed on the first call; should that throw, the next call tries again.
    static const FeldformatTabelle tabelle = leseText(eingebettet::feldformate(), "feldformate.tsv");
    return tabelle;
}

// The pointer is into the table and must not outlive it; null for an unknown Feldkennung.
const FeldformatTabelle::Eintrag* FeldformatTabelle::finde(std::string_view feldkennung) const {
    const auto it = eintraege_.find(feldkennung);
    return it == eintraege_.end() ? nullptr : &it->second;
}

std::vector<std::string> FeldformatTabelle::feldkennungen() const {
    std::vector<std::string> kennungen;
    kennungen.reserve(eintraege_.size());
    for (const auto& eintrag : eintraege_) kennungen.push_back(eintrag.first);
    // The map has no order of its own. Text order puts "10" before "9".
    std::sort(kennungen.begin(), kennungen.end());
    return kennungen;
}

}  // namespace quor::data
