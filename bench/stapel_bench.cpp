// The per-case steps of the command's batch path for the typical case, each alone and together:
// reading the JSON case, validating it, looking for notices, writing its JSON result.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_faelle.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "io/hinweise.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

namespace pluvik::bench {

namespace {

// validieren reads this many cases in one pause, so sixteen timed validations share a single
// PauseTiming and ResumeTiming pair instead of paying for one each.
constexpr std::size_t stapel = 16;
const std::string datei = "typisch.json";

// Called after the timing loop, when iterations() holds the final count. One iteration handles one
// case, so the rate is cases per second: 50000 iterations in 2 measured seconds show as 25000.
void faelleJeSekunde(benchmark::State& state) {
    state.counters["Faelle_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void lesen(benchmark::State& state) {
    // Built before the loop, so making the JSON text is not timed. Freeing the case just read, at
    // the end of each loop body, does count.
    const std::string dokument = alsJson(typischerFall());
    for (auto _ : state) {
        io::GelesenerFall gelesen = io::leseFall(dokument, datei);
        benchmark::DoNotOptimize(gelesen.fall.get());
    }
    state.counters["Bytes"] = static_cast<double>(dokument.size());
    faelleJeSekunde(state);
}

void validieren(benchmark::State& state) {
    const std::string dokument = alsJson(typischerFall());
    PluvikValidierungsService* dienst = PluvikValidierungsService::instanz();
    std::vector<io::GelesenerFall> faelle;
    // Starting at the end of the batch makes the first iteration fill it; iterations 17, 33 and so
    // on refill it, once index 15 has been used.
    std::size_t naechster = stapel;
    for (auto _ : state) {
        if (naechster == stapel) {
            state.PauseTiming();
            // Freeing the sixteen used cases belongs in the pause too; otherwise one validation in
            // sixteen would carry their cost.
            faelle.clear();
            for (std::size_t i = 0; i < stapel; ++i) faelle.push_back(io::leseFall(dokument, datei));
            naechster = 0;
            state.ResumeTiming();
        }
        io::GelesenerFall& g = faelle[naechster++];
        quor::data::PruefErgebnis ergebnis;
        benchmark::DoNotOptimize(dienst->validate(*g.fall, g.unterfallart, g.zeitraum, ergebnis, 0, nullptr));
    }
    faelleJeSekunde(state);
}

void schreiben(benchmark::State& state) {
    io::GelesenerFall g = io::leseFall(alsJson(typischerFall()), datei);
    quor::data::PruefErgebnis pruefErgebnis;
    // Validated once, outside the loop: every iteration then writes the same finished result, and
    // neither reading nor validation is timed.
    const int code =
        PluvikValidierungsService::instanz()->validate(*g.fall, g.unterfallart, g.zeitraum, pruefErgebnis, 0, nullptr);
    const io::FallErgebnis ergebnis{datei, code, *g.fall, pruefErgebnis};
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string zeile = io::ergebnisAlsJson(ergebnis);
        // Overwritten, not summed, so the counter shows the length of one result line.
        bytes = zeile.size();
        benchmark::DoNotOptimize(zeile.data());
    }
    state.counters["Bytes"] = static_cast<double>(bytes);
    faelleJeSekunde(state);
}

// The case after its run, against the bundled field-format table.
void hinweise(benchmark::State& state) {
    io::GelesenerFall g = io::leseFall(alsJson(typischerFall()), datei);
    quor::data::PruefErgebnis pruefErgebnis;
    // The return code is not needed; the call is made for the state it leaves the case in, which
    // findeHinweise then reads.
    PluvikValidierungsService::instanz()->validate(*g.fall, g.unterfallart, g.zeitraum, pruefErgebnis, 0, nullptr);
    for (auto _ : state) {
        std::vector<io::Hinweis> gefunden = io::findeHinweise(*g.fall, io::Feldformate::standard());
        benchmark::DoNotOptimize(gefunden.data());
    }
    faelleJeSekunde(state);
}

// The steps in a row, as the command does them per case (without file and stream handling).
void gesamt(benchmark::State& state) {
    const std::string dokument = alsJson(typischerFall());
    PluvikValidierungsService* dienst = PluvikValidierungsService::instanz();
    for (auto _ : state) {
        // A fresh case per iteration, so this loop needs no batch and no pause as validieren does;
        // freeing everything built in the loop body is timed as well.
        io::GelesenerFall g = io::leseFall(dokument, datei);
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = dienst->validate(*g.fall, g.unterfallart, g.zeitraum, pruefErgebnis, 0, nullptr);
        io::FallZusatz zusatz;
        // Searched only after validate, so the notices refer to the case as the run left it. The
        // writer gets them through zusatz, which schreiben does not pass, so the single steps need
        // not add up to this time.
        zusatz.hinweise = io::findeHinweise(*g.fall, io::Feldformate::standard());
        std::string zeile =
            io::ergebnisAlsJson(io::FallErgebnis{datei, code, *g.fall, pruefErgebnis, "datei", &zusatz});
        benchmark::DoNotOptimize(zeile.data());
    }
    faelleJeSekunde(state);
}

// Other work on the machine only ever adds time, so the fastest repetition is the best estimate.
double kleinster(const std::vector<double>& werte) { return *std::min_element(werte.begin(), werte.end()); }

}  // namespace

// The min statistic is computed over repetitions, so it appears only when the benchmark runs with
// more than one.
BENCHMARK(lesen)->Name("Stapel/typisch/lesen")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", kleinster);
BENCHMARK(validieren)
    ->Name("Stapel/typisch/validieren")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", kleinster);
BENCHMARK(hinweise)
    ->Name("Stapel/typisch/hinweise")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", kleinster);
BENCHMARK(schreiben)
    ->Name("Stapel/typisch/schreiben")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", kleinster);
BENCHMARK(gesamt)->Name("Stapel/typisch/gesamt")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", kleinster);

}  // namespace pluvik::bench
