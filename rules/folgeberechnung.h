#pragma once

#include "quor/data/steuerfall.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// Row totals 4003702 and 4004312 into absent targets; always true.
bool ersteFolgeberechnung(bool dialog, quor::data::QuorSteuerFallBase& fall,
                          const quor::data::Veranlagungszeitraum& zeitraum);
// The marker 4002204 and the weighted total 4002807 into absent targets; always true.
bool zweiteFolgeberechnung(bool dialog, quor::data::QuorSteuerFallBase& fall,
                           const quor::data::Veranlagungszeitraum& zeitraum);

}  // namespace pluvik
