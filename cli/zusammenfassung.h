#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "stapel/auftrag.h"

namespace pluvik::cli {

// The totals of a batch, shown at its end.
class Zusammenfassung {
public:
    void zaehle(const stapel::Erledigt& erledigt);

    // "Summary: 5 cases, 2 passed, 2 not passed, 1 input error", the most frequent error numbers
    // (by reports; equal counts by number) with their texts, and the time with cases per second.
    std::vector<std::string> zeilen(double sekunden, std::size_t haeufigste = 5) const;

    std::size_t faelle() const { return bestanden_ + nichtBestanden_ + eingabeFehler_; }
    std::size_t bestanden() const { return bestanden_; }
    std::size_t nichtBestanden() const { return nichtBestanden_; }
    std::size_t eingabeFehler() const { return eingabeFehler_; }

private:
    std::size_t bestanden_ = 0;
    std::size_t nichtBestanden_ = 0;
    std::size_t eingabeFehler_ = 0;
    std::map<int, std::size_t> meldungen_;
};

}  // namespace pluvik::cli
