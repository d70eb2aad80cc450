#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "bench/bench_faelle.h"
#include "bench/zaehlender_fall.h"

// A benchmark case with what one validation of it asks the case store, and how long that takes alone.
namespace pluvik::bench {

struct Messfall {
    Fallvorlage vorlage;
    // Every query of one validation, in order.
    std::vector<Abfrage> abfragen;
    std::size_t vorhandenAbfragen = 0;
    std::size_t wertAbfragen = 0;
    int ergebnis = 0;
    std::size_t meldungen = 0;
    // The floor: the queries alone, replayed on a plain case, in nanoseconds.
    double untergrenzeNs = 0;
};

// The queries one validation of the case makes, in order.
std::vector<Abfrage> zaehleAbfragen(const Fallvorlage& vorlage);

// Counted and timed once per process and case name.
const Messfall& messfall(const Fallvorlage& vorlage);

// One validation through the plug-in's service, as the host calls it; the result code.
int validiere(quor::data::QuorSteuerFallBase& fall, const Fallvorlage& vorlage);

}  // namespace pluvik::bench
