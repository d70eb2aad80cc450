#include "cli/zusammenfassung.h"

#include <algorithm>
#include <cstdio>

#include "io/fehlertexte.h"

namespace pluvik::cli {

namespace {

std::string anzahl(std::size_t n, const char* einzahl, const char* mehrzahl) {
    return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

}  // namespace

void Zusammenfassung::zaehle(const stapel::Erledigt& erledigt) {
    switch (erledigt.ausgang) {
        case stapel::Erledigt::Ausgang::bestanden: ++bestanden_; break;
        case stapel::Erledigt::Ausgang::nichtBestanden: ++nichtBestanden_; break;
        case stapel::Erledigt::Ausgang::eingabeFehler: ++eingabeFehler_; break;
    }
    for (const int nummer : erledigt.fehlernummern) ++meldungen_[nummer];
}

std::vector<std::string> Zusammenfassung::zeilen(double sekunden, std::size_t haeufigste) const {
    std::vector<std::string> zeilen;
    zeilen.push_back("Summary: " + anzahl(faelle(), "case", "cases") + ", " + std::to_string(bestanden_) +
                     " passed, " + std::to_string(nichtBestanden_) + " not passed, " +
                     anzahl(eingabeFehler_, "input error", "input errors"));
    std::vector<std::pair<int, std::size_t>> rangfolge(meldungen_.begin(), meldungen_.end());
    std::stable_sort(rangfolge.begin(), rangfolge.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (rangfolge.size() > haeufigste) rangfolge.resize(haeufigste);
    if (!rangfolge.empty()) zeilen.push_back("Most frequent error numbers (reports):");
    for (const auto& [nummer, wieOft] : rangfolge) {
        char puffer[48];
        std::snprintf(puffer, sizeof puffer, "%9zu  %6d", wieOft, nummer);
        std::string zeile = puffer;
        const std::string_view text = io::fehlerText(nummer);
        if (!text.empty()) zeile += "  " + std::string(text);
        zeilen.push_back(std::move(zeile));
    }
    char puffer[64];
    const double rate = sekunden > 0.0 ? static_cast<double>(faelle()) / sekunden : 0.0;
    std::snprintf(puffer, sizeof puffer, "Time: %.2f s, %.0f cases/s", sekunden, rate);
    zeilen.emplace_back(puffer);
    return zeilen;
}

}  // namespace pluvik::cli
