/*
 * Records the queries a validation puts to a case and replays such a record on another case, so
 * that the store's share can be timed alone. Each override appends the query to abfragen_ and then
 * lets the base class answer, so recording does not change what the validation sees.
 * stelleAbfragen later walks the list in recorded order through the base interface.
 */
#include "bench/zaehlender_fall.h"

#include <algorithm>

#include <benchmark/benchmark.h>

namespace pluvik::bench {

const std::string& ZaehlenderFall::getWert(bool* flag, std::string_view feldkennung, int instanz, int zeile) const {
    abfragen_.push_back({Abfrageart::getWert, std::string(feldkennung), instanz, zeile});
    return QuorErklSteuerFall::getWert(flag, feldkennung, instanz, zeile);
}

bool ZaehlenderFall::hatFeld(const char* feldkennung, int instanz, int zeile) const {
    // Constructing a std::string from a null pointer is undefined, so null is recorded as an empty
    // name; the base call still gets the original pointer.
    abfragen_.push_back({Abfrageart::hatFeld, feldkennung == nullptr ? std::string() : feldkennung, instanz, zeile});
    return QuorErklSteuerFall::hatFeld(feldkennung, instanz, zeile);
}

bool ZaehlenderFall::istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz, int zeile) const {
    // reserviert is not recorded; the replay passes 0.
    abfragen_.push_back({Abfrageart::istFeldVorhanden, std::string(feldkennung), instanz, zeile});
    return QuorErklSteuerFall::istFeldVorhanden(reserviert, feldkennung, instanz, zeile);
}

std::size_t ZaehlenderFall::anzahl(Abfrageart art) const {
    return static_cast<std::size_t>(
        std::count_if(abfragen_.begin(), abfragen_.end(), [art](const Abfrage& a) { return a.art == art; }));
}

void stelleAbfragen(const quor::data::QuorSteuerFallBase& fall, const std::vector<Abfrage>& abfragen) {
    // DoNotOptimize keeps the compiler from dropping calls whose answers nobody uses.
    for (const Abfrage& a : abfragen) {
        switch (a.art) {
            case Abfrageart::istFeldVorhanden:
                benchmark::DoNotOptimize(fall.istFeldVorhanden(0, a.feldkennung, a.instanz, a.zeile));
                break;
            case Abfrageart::hatFeld:
                benchmark::DoNotOptimize(fall.hatFeld(a.feldkennung.c_str(), a.instanz, a.zeile));
                break;
            case Abfrageart::getWert: {
                bool flag = false;
                benchmark::DoNotOptimize(fall.getWert(&flag, a.feldkennung, a.instanz, a.zeile).size());
                break;
            }
        }
    }
}

}  // namespace pluvik::bench
