#pragma once

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// Runs the whole rule catalogue once, in order; every rule that fires sets *fehlerFlag to 1.
void logischePlausipruefung(quor::data::QuorSteuerFallBase& fall, const char* schluessel,
                            const quor::data::Veranlagungszeitraum& zeitraum,
                            quor::data::PruefErgebnis& ergebnis, int* fehlerFlag);

}  // namespace pluvik
