/*
 * Adds up the outcomes of a batch case by case and turns the totals into the lines shown at its
 * end. zaehle feeds the counters and the map of cases per error number; zaehleUebernommen goes
 * through it too and also notes that the case was not checked in this run. zeilen only reads this
 * state.
 */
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
    // Counts cases, not notices: three notices in one case add one.
    if (erledigt.hinweise > 0) ++mitHinweisen_;
    // A number reported at three fields of a case is one case with that number.
    nummernDesFalls_.assign(erledigt.fehlernummern.begin(), erledigt.fehlernummern.end());
    // unique removes only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7, and each
    // of the two rises by one.
    std::sort(nummernDesFalls_.begin(), nummernDesFalls_.end());
    nummernDesFalls_.erase(std::unique(nummernDesFalls_.begin(), nummernDesFalls_.end()), nummernDesFalls_.end());
    for (const int nummer : nummernDesFalls_) ++faelleJeNummer_[nummer];
}

void Zusammenfassung::zaehleUebernommen(const stapel::Erledigt& erledigt) {
    zaehle(erledigt);
    ++uebernommen_;
}

std::vector<std::string> Zusammenfassung::zeilen(double sekunden, std::size_t haeufigste) const {
    std::vector<std::string> zeilen;
    std::string kopf = "Zusammenfassung: " + anzahl(faelle(), "Fall", "Fälle") + ", " + std::to_string(bestanden_) +
                       " bestanden, " + std::to_string(nichtBestanden_) + " nicht bestanden, " +
                       std::to_string(eingabeFehler_) + " Eingabefehler";
    if (mitHinweisen_ > 0) kopf += ", " + std::to_string(mitHinweisen_) + " mit Hinweisen";
    zeilen.push_back(std::move(kopf));
    // Cannot wrap below zero, since a case taken over was counted by zaehle as well.
    const std::size_t geprueft = faelle() - uebernommen_;
    if (fortgesetzt_)
        zeilen.push_back("Fortgesetzt: " + anzahl(uebernommen_, "Fall", "Fälle") + " übernommen, " +
                         std::to_string(geprueft) + " geprüft");
    // The map yields ascending numbers and the stable sort keeps that order for equal counts: 3
    // with 2 cases, 5 with 4 and 9 with 2 come out as 5, 3, 9.
    std::vector<std::pair<int, std::size_t>> rangfolge(faelleJeNummer_.begin(), faelleJeNummer_.end());
    std::stable_sort(rangfolge.begin(), rangfolge.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Without the comparison, resize would pad a short list with pairs of zeros.
    if (rangfolge.size() > haeufigste) rangfolge.resize(haeufigste);
    if (!rangfolge.empty()) zeilen.push_back("Häufigste Fehlernummern (Fälle):");
    for (const auto& [nummer, wieOft] : rangfolge) {
        char puffer[48];
        std::snprintf(puffer, sizeof puffer, "%9zu  %6d", wieOft, nummer);
        std::string zeile = puffer;
        const std::string_view text = io::fehlerText(nummer);
        if (!text.empty()) zeile += "  " + std::string(text);
        zeilen.push_back(std::move(zeile));
    }
    char puffer[64];
    // Cases taken over stay out of the rate: 5 cases, 3 of them taken over, in 2 s give 1 per
    // second.
    const double rate = sekunden > 0.0 ? static_cast<double>(geprueft) / sekunden : 0.0;
    std::snprintf(puffer, sizeof puffer, "Zeit: %.2f s, %.0f Fälle/s", sekunden, rate);
    std::string zeit = puffer;
    // German decimal comma in the seconds.
    if (const std::size_t punkt = zeit.find('.'); punkt != std::string::npos && punkt < zeit.find(" s"))
        zeit[punkt] = ',';
    zeilen.push_back(std::move(zeit));
    return zeilen;
}

}  // namespace pluvik::cli
