// The C interface against the command's own per-case path, for the typical case, from 1 and more
// threads: pluvik_pruefen (copy in, read, validate, write, result handed out and freed) against
// read + validate (the plug-in loaded as the command loads it) + write in-process.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_faelle.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "laden/plugin_lader.h"
#include "pluvik/pluvik.h"
#include "quor/data/pruef_ergebnis.h"

namespace pluvik::bench {

namespace {

const std::string datei = "-";

// Every thread sets its own count, and the library adds them up before dividing by the elapsed
// time: 8 threads with 1000 cases each in 0.1 s show 80000 per second.
void faelleJeSekunde(benchmark::State& state) {
    state.counters["Faelle_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// All benchmark threads share one handle. The static initialiser runs once, with other threads
// waiting for it, and cAufruf calls this before its timed loop, so opening is not measured.
pluvik_pruefer* offenerPruefer() {
    static pluvik_pruefer* const p = [] {
        char* fehler = nullptr;
        pluvik_pruefer* offen =
            pluvik_oeffnen(("{\"plugin\": \"" + std::string(PLUVIK_PLUGIN) + "\"}").c_str(), &fehler);
        if (offen == nullptr) throw std::runtime_error(fehler ? fehler : "pluvik_oeffnen");
        return offen;
    }();
    return p;
}

// Being static, the plug-in object outlives the benchmark loops that use its service pointer.
const laden::GeladenesPlugin& geladenesPlugin() {
    static const laden::GeladenesPlugin plugin = laden::ladePlugin(PLUVIK_PLUGIN);
    return plugin;
}

void cAufruf(benchmark::State& state) {
    const std::string dokument = alsJson(typischerFall());
    pluvik_pruefer* p = offenerPruefer();
    for (auto _ : state) {
        char* ergebnis = nullptr;
        std::size_t laenge = 0;
        benchmark::DoNotOptimize(pluvik_pruefen(p, dokument.data(), dokument.size(), &ergebnis, &laenge));
        pluvik_freigeben(ergebnis);
    }
    faelleJeSekunde(state);
}

void imProzess(benchmark::State& state) {
    const std::string dokument = alsJson(typischerFall());
    quor::service::ValidierungsService* dienst = geladenesPlugin().service;
    for (auto _ : state) {
        // Read anew in each iteration, because validating changes the case; the C call also starts
        // from the text each time.
        io::GelesenerFall g = io::leseFall(dokument, datei);
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = dienst->validate(*g.fall, g.unterfallart, g.zeitraum, pruefErgebnis, 0, nullptr);
        std::string zeile = io::ergebnisAlsJson(io::FallErgebnis{datei, code, *g.fall, pruefErgebnis}) + '\n';
        benchmark::DoNotOptimize(zeile.data());
    }
    faelleJeSekunde(state);
}

// Needs at least one value. The library computes statistics only over several repetitions, so
// werte is not empty.
double kleinster(const std::vector<double>& werte) { return *std::min_element(werte.begin(), werte.end()); }

}  // namespace

// Runs with 1, 2, 4 and 8 threads and once with a thread per CPU. Both benchmarks need the same
// settings to be comparable.
BENCHMARK(cAufruf)
    ->Name("CSchnittstelle/typisch/pluvik_pruefen")
    ->Unit(benchmark::kMicrosecond)
    ->ThreadRange(1, 8)
    ->ThreadPerCpu()
    ->UseRealTime()
    ->ComputeStatistics("min", kleinster);
BENCHMARK(imProzess)
    ->Name("CSchnittstelle/typisch/imProzess")
    ->Unit(benchmark::kMicrosecond)
    ->ThreadRange(1, 8)
    ->ThreadPerCpu()
    ->UseRealTime()
    ->ComputeStatistics("min", kleinster);

}  // namespace pluvik::bench
