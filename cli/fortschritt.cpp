/*
 * Counts finished cases and redraws a progress line with rate, share and remaining time, at most
 * once per interval.
 */
#include "cli/fortschritt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pluvik::cli {

namespace {

std::string dauer(double sekunden) {
    // Rounds up, so a rest of 2.25 seconds shows 0:03 and 0:00 appears only when nothing is left.
    const auto s = static_cast<long long>(std::ceil(sekunden));
    char puffer[32];
    if (s >= 3600)
        std::snprintf(puffer, sizeof puffer, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(puffer, sizeof puffer, "%lld:%02lld", s / 60, s % 60);
    return puffer;
}

}  // namespace

std::string Fortschritt::text(std::size_t faelle, double sekunden, const stapel::Umfang& umfang) {
    std::string zeile = std::to_string(faelle) + (faelle == 1 ? " Fall" : " Fälle");
    if (sekunden > 0.0)
        zeile += ", " + std::to_string(static_cast<long long>(static_cast<double>(faelle) / sekunden)) + " Fälle/s";
    if (umfang.gesamt && *umfang.gesamt > 0) {
        const double anteil = std::min(1.0, static_cast<double>(umfang.bisher) / static_cast<double>(*umfang.gesamt));
        zeile += ", " + std::to_string(static_cast<int>(anteil * 100.0)) + "%";
        // Assumes the rest runs at the pace so far: 40% after 1.5 s leaves 1.5 * 0.6 / 0.4 = 2.25
        // s. A share of 0 is skipped, as it would divide by zero.
        if (anteil > 0.0 && sekunden > 0.0) zeile += ", noch " + dauer(sekunden * (1.0 - anteil) / anteil);
    }
    return zeile;
}

void Fortschritt::fall(double sekunden, const stapel::Umfang& umfang) {
    // Counts before the interval check, so cases without a redraw still show up in the next one. A
    // negative letzte_ means nothing was drawn yet.
    ++faelle_;
    if (letzte_ >= 0.0 && sekunden - letzte_ < abstand_) return;
    letzte_ = sekunden;
    kanal_.fortschritt("pluvik: " + text(faelle_, sekunden, umfang));
}

}  // namespace pluvik::cli
