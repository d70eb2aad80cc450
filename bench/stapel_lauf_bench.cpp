// The batch ring with the command's own check (libpluvik.so, JSON results) over typical cases held
// in memory, without reading or writing files: what the block size and the number of threads do to
// the wall time and to the CPU time per case.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_faelle.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::bench {

namespace {

constexpr std::size_t faelle = 20000;

// The same line again and again, copied into each job as the line reader does.
class SpeicherQuelle : public stapel::AuftragsQuelle {
public:
    explicit SpeicherQuelle(const std::string& zeile) : zeile_(zeile) {}
    bool naechster(stapel::Auftrag& auftrag) override {
        if (gelesen_ == faelle) return false;
        auftrag.datei = "faelle.jsonl";
        auftrag.zeile = ++gelesen_;
        auftrag.text.assign(zeile_);
        return true;
    }
    stapel::Umfang umfang() const override { return {gelesen_, faelle}; }

private:
    const std::string& zeile_;
    std::size_t gelesen_ = 0;
};

class Verwerfer : public stapel::Abgabe {
public:
    void abgeben(const stapel::Erledigt& erledigt) override { bytes += erledigt.aus.size(); }
    void leeren() override {}
    std::size_t bytes = 0;
};

void ring(benchmark::State& state) {
    static const laden::GeladenesPlugin plugin = laden::ladePlugin(PLUVIK_PLUGIN);
    const std::size_t jeBlock = static_cast<std::size_t>(state.range(0));
    const auto parallel = static_cast<unsigned>(state.range(1));
    const std::string zeile = alsJson(typischerFall());
    const stapel::PruefRahmen rahmen{plugin, true};
    const stapel::Bearbeitung pruefe = [&rahmen](const stapel::Auftrag& a, stapel::Erledigt& e) {
        stapel::pruefeAuftrag(a, rahmen, e);
    };
    Verwerfer verwerfer;
    for (auto _ : state) {
        SpeicherQuelle quelle(zeile);
        stapel::fuehreStapelAus(quelle, parallel, jeBlock, pruefe, verwerfer);
    }
    benchmark::DoNotOptimize(verwerfer.bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * faelle));
}

void formen(benchmark::internal::Benchmark* b) {
    const auto kerne = static_cast<std::int64_t>(stapel::verfuegbareKerne());
    std::vector<std::int64_t> threads{2};
    if (kerne > 2) threads.push_back(kerne);
    for (const std::int64_t parallel : threads)
        for (const std::int64_t jeBlock : {1, 2, 4, 8, 16, 32}) b->Args({jeBlock, parallel});
}

}  // namespace

// Process CPU time: every thread's, so that CPU per case compares with one thread's.
BENCHMARK(ring)
    ->Name("Stapel/ring")
    ->ArgNames({"jeBlock", "j"})
    ->Apply(formen)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace pluvik::bench
