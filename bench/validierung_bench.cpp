// One validation per case kind against its floor: the case store answering the same queries alone.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_faelle.h"
#include "bench/messfall.h"
#include "laden/plugin_lader.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

namespace pluvik::bench {

namespace {

// Cases are built in batches outside the timed part, since a validation changes its case; small
// ones, so that each case is still in the cache as it is right after being read in a real run.
constexpr std::size_t stapel = 16;

using Faelle = std::vector<std::unique_ptr<quor::data::QuorErklSteuerFall>>;

void baueStapel(const Fallvorlage& vorlage, Faelle& faelle) {
    faelle.clear();
    for (std::size_t i = 0; i < stapel; ++i) faelle.push_back(vorlage.baue());
}

void setzeZaehler(benchmark::State& state, const Messfall& m, double nsJeValidierung) {
    using benchmark::Counter;
    state.counters["Abfragen"] = static_cast<double>(m.abfragen.size());
    state.counters["Wertabfragen"] = static_cast<double>(m.wertAbfragen);
    state.counters["Untergrenze_us"] = m.untergrenzeNs / 1000;
    // Time per validation over its floor.
    state.counters["Verhaeltnis"] = m.untergrenzeNs > 0 ? nsJeValidierung / m.untergrenzeNs : 0;
    state.counters["Validierungen_s"] = Counter(static_cast<double>(state.iterations()), Counter::kIsRate);
    state.counters["Ergebnis"] = m.ergebnis;
    state.counters["Meldungen"] = static_cast<double>(m.meldungen);
}

// The plug-in as the command loads it (libpluvik.so through dlopen), loaded once.
quor::service::ValidierungsService* geladenerDienst() {
    static const laden::GeladenesPlugin plugin = laden::ladePlugin(PLUVIK_PLUGIN);
    return plugin.service;
}

void validierung(benchmark::State& state, Fallvorlage (*erzeuge)(), bool ausBibliothek) {
    using Uhr = std::chrono::steady_clock;
    const Fallvorlage vorlage = erzeuge();
    const Messfall& m = messfall(vorlage);
    quor::service::ValidierungsService* dienst =
        ausBibliothek ? geladenerDienst() : PluvikValidierungsService::instanz();
    const quor::data::Unterfallart art = vorlage.art();
    const quor::data::Veranlagungszeitraum zeitraum = vorlage.zeitraum();
    Faelle faelle;
    baueStapel(vorlage, faelle);
    std::size_t naechster = 0;
    // The timed stretches again, for the ratio to the floor.
    Uhr::duration gemessen{};
    Uhr::time_point anfang = Uhr::now();
    for (auto _ : state) {
        if (naechster == faelle.size()) {
            gemessen += Uhr::now() - anfang;
            state.PauseTiming();
            baueStapel(vorlage, faelle);
            naechster = 0;
            state.ResumeTiming();
            anfang = Uhr::now();
        }
        quor::data::PruefErgebnis ergebnis;
        benchmark::DoNotOptimize(dienst->validate(*faelle[naechster++], art, zeitraum, ergebnis, 0, nullptr));
    }
    gemessen += Uhr::now() - anfang;
    const double ns = std::chrono::duration<double, std::nano>(gemessen).count();
    setzeZaehler(state, m, state.iterations() > 0 ? ns / static_cast<double>(state.iterations()) : 0);
}

// The floor alone, with the benchmark's own statistics.
void untergrenze(benchmark::State& state, Fallvorlage (*erzeuge)()) {
    const Fallvorlage vorlage = erzeuge();
    const Messfall& m = messfall(vorlage);
    auto fall = vorlage.baue();
    validiere(*fall, vorlage);
    for (auto _ : state) stelleAbfragen(*fall, m.abfragen);
    state.counters["Abfragen"] = static_cast<double>(m.abfragen.size());
    state.counters["Abfragen_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(m.abfragen.size()), benchmark::Counter::kIsRate);
}

// Other work on the machine only ever adds time, so the fastest repetition is the best estimate.
double kleinster(const std::vector<double>& werte) { return *std::min_element(werte.begin(), werte.end()); }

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
        benchmark::RegisterBenchmark((std::string("Validierung/") + e.name).c_str(), validierung, e.erzeuge, false)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", kleinster);
        benchmark::RegisterBenchmark((std::string("Untergrenze/") + e.name).c_str(), untergrenze, e.erzeuge)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", kleinster);
    }
    // The same through the shared library, where the plug-in's thread-local slots cost more.
    for (const char* name : {"typisch", "schwer"})
        for (const Eintrag& e : faelle)
            if (std::string(e.name) == name)
                benchmark::RegisterBenchmark((std::string("Plugin/") + e.name).c_str(), validierung, e.erzeuge, true)
                    ->Unit(benchmark::kMicrosecond)
                    ->ComputeStatistics("min", kleinster);
    return true;
}();

}  // namespace

}  // namespace pluvik::bench
