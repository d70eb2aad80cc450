// One validation per case kind against its floor: the case store answering the same queries alone.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_faelle.h"
#include "bench/messfall.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

namespace pluvik::bench {

namespace {

// Cases are built in batches outside the timed part; a validation changes its case.
constexpr std::size_t stapel = 256;

using Faelle = std::vector<std::unique_ptr<quor::data::QuorErklSteuerFall>>;

void baueStapel(const Fallvorlage& vorlage, Faelle& faelle) {
    faelle.clear();
    for (std::size_t i = 0; i < stapel; ++i) faelle.push_back(vorlage.baue());
}

void setzeZaehler(benchmark::State& state, const Messfall& m) {
    using benchmark::Counter;
    const auto iterationen = static_cast<double>(state.iterations());
    state.counters["Abfragen"] = static_cast<double>(m.abfragen.size());
    state.counters["Wertabfragen"] = static_cast<double>(m.wertAbfragen);
    state.counters["Untergrenze_ns"] = m.untergrenzeNs;
    // Time per validation over its floor: the rate of floors per second, inverted.
    state.counters["Verhaeltnis"] = Counter(iterationen * m.untergrenzeNs * 1e-9, Counter::kIsRate | Counter::kInvert);
    state.counters["Validierungen_s"] = Counter(iterationen, Counter::kIsRate);
    state.counters["Ergebnis"] = m.ergebnis;
    state.counters["Meldungen"] = static_cast<double>(m.meldungen);
}

void validierung(benchmark::State& state, Fallvorlage (*erzeuge)()) {
    const Fallvorlage vorlage = erzeuge();
    const Messfall& m = messfall(vorlage);
    PluvikValidierungsService* dienst = PluvikValidierungsService::instanz();
    const quor::data::Unterfallart art = vorlage.art();
    const quor::data::Veranlagungszeitraum zeitraum = vorlage.zeitraum();
    Faelle faelle;
    baueStapel(vorlage, faelle);
    std::size_t naechster = 0;
    for (auto _ : state) {
        if (naechster == faelle.size()) {
            state.PauseTiming();
            baueStapel(vorlage, faelle);
            naechster = 0;
            state.ResumeTiming();
        }
        quor::data::PruefErgebnis ergebnis;
        benchmark::DoNotOptimize(dienst->validate(*faelle[naechster++], art, zeitraum, ergebnis, 0, nullptr));
    }
    setzeZaehler(state, m);
}

// The floor alone, with the benchmark's own statistics.
void untergrenze(benchmark::State& state, Fallvorlage (*erzeuge)()) {
    const Fallvorlage vorlage = erzeuge();
    const Messfall& m = messfall(vorlage);
    auto fall = vorlage.baue();
    validiere(*fall, vorlage);
    for (auto _ : state) stelleAbfragen(*fall, m.abfragen);
    state.counters["Abfragen"] = static_cast<double>(m.abfragen.size());
    state.counters["ns_je_Abfrage"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(m.abfragen.size()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Eintrag {
    const char* name;
    Fallvorlage (*erzeuge)();
};
constexpr Eintrag faelle[] = {
    {"minimal", minimalerFall}, {"typisch", typischerFall},           {"schwer", schwererFall},
    {"jahr2005", fall2005},     {"vorsatzfehler", vorsatzFehlerFall},
};

[[maybe_unused]] const bool registriert = [] {
    for (const Eintrag& e : faelle) {
        benchmark::RegisterBenchmark((std::string("Validierung/") + e.name).c_str(), validierung, e.erzeuge)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Untergrenze/") + e.name).c_str(), untergrenze, e.erzeuge)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

}  // namespace pluvik::bench
