#pragma once

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// Whether the header fits the case type and year; reports one whole-case error when not.
bool pruefeVorsatz(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                   const quor::data::Veranlagungszeitraum& zeitraum, quor::data::PruefErgebnis& ergebnis);

}  // namespace pluvik
