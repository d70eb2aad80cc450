#pragma once

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// One complete validation run; true when the case passed.
bool fuehreValidierungDurch(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                            const quor::data::Veranlagungszeitraum& zeitraum, quor::data::PruefErgebnis& ergebnis);

}  // namespace pluvik
