#pragma once

#include <cstddef>
#include <memory>

#include "stapel/auftrags_quelle.h"

namespace pluvik::stapel {

// The jobs of JSON Lines inputs, with the mix-ups caught that would make every line an error of
// its own: a document a pretty-printer spread over lines (from a line "{" or "[" alone to where its
// brackets close, at most maxZeile bytes, when those lines are one JSON document) becomes one job
// with the error that says so; an input that starts in UTF-16 or UTF-32 or as CSV, one job for its
// lines of that format. Every other job passes as it comes. A stop while such lines are gathered
// ends the jobs before them (vorzeitigBeendet), as a line begun is dropped.
std::unique_ptr<AuftragsQuelle> mitFormatErkennung(std::unique_ptr<AuftragsQuelle> innen, std::size_t maxZeile);

}  // namespace pluvik::stapel
