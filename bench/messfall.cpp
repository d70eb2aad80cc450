/*
 * Finds out which field queries a validation makes and how long those queries alone take, as a
 * floor for its running time. messfall validates a counting case to collect the queries, then
 * validates an ordinary case and times the recorded list on it. Finished measurements are kept by
 * template name.
 */
#include "bench/messfall.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

namespace pluvik::bench {

namespace {

double untergrenzeMessen(const quor::data::QuorSteuerFallBase& fall, const std::vector<Abfrage>& abfragen) {
    using Uhr = std::chrono::steady_clock;
    if (abfragen.empty()) return 0;
    // Enough rounds that each lasts a few milliseconds; the fastest round counts.
    double besteNs = 1e300;
    long wiederholungen = 1;
    for (int runde = 0; runde < 12; ++runde) {
        const auto anfang = Uhr::now();
        for (long i = 0; i < wiederholungen; ++i) stelleAbfragen(fall, abfragen);
        const double ns = std::chrono::duration<double, std::nano>(Uhr::now() - anfang).count();
        // Too short to time well: repeat four times as often and start the twelve rounds again. A
        // replay of 100 µs goes through 1, 4 and 16 repeats and settles at 64, about 6.4 ms.
        if (ns < 2e6) {
            wiederholungen *= 4;
            runde = -1;
            continue;
        }
        besteNs = std::min(besteNs, ns / static_cast<double>(wiederholungen));
    }
    return besteNs;
}

}  // namespace

int validiere(quor::data::QuorSteuerFallBase& fall, const Fallvorlage& vorlage) {
    static PluvikValidierungsService* const dienst = PluvikValidierungsService::instanz();
    quor::data::PruefErgebnis ergebnis;
    return dienst->validate(fall, vorlage.art(), vorlage.zeitraum(), ergebnis, 0, nullptr);
}

// The counting case ends with this function, so the list is returned by value.
std::vector<Abfrage> zaehleAbfragen(const Fallvorlage& vorlage) {
    ZaehlenderFall zaehlend(vorlage.fallkennung(), vorlage.kopf);
    vorlage.fuelle(zaehlend);
    validiere(zaehlend, vorlage);
    return zaehlend.abfragen();
}

const Messfall& messfall(const Fallvorlage& vorlage) {
    static std::map<std::string, Messfall> gemessen;
    // The name alone is the key, so two templates with one name would share a measurement.
    auto it = gemessen.find(vorlage.name);
    if (it != gemessen.end()) return it->second;

    Messfall m{vorlage, {}, 0, 0, 0, 0, 0};
    ZaehlenderFall zaehlend(vorlage.fallkennung(), vorlage.kopf);
    vorlage.fuelle(zaehlend);
    quor::data::PruefErgebnis ergebnis;
    m.ergebnis = PluvikValidierungsService::instanz()->validate(zaehlend, vorlage.art(), vorlage.zeitraum(), ergebnis,
                                                                0, nullptr);
    m.meldungen = ergebnis.meldungen().size();
    m.abfragen = zaehlend.abfragen();
    m.wertAbfragen = zaehlend.anzahl(Abfrageart::getWert);
    m.vorhandenAbfragen = m.abfragen.size() - m.wertAbfragen;

    // Replayed on the case as the validation left it, which holds what the run wrote.
    auto fall = vorlage.baue();
    validiere(*fall, vorlage);
    m.untergrenzeNs = untergrenzeMessen(*fall, m.abfragen);
    // Map entries do not move when others are added, so references returned earlier stay valid.
    return gemessen.emplace(vorlage.name, std::move(m)).first->second;
}

}  // namespace pluvik::bench
