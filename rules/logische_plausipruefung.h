#pragma once

#include "data/validierungslauf.h"

namespace pluvik {

// Runs the whole rule catalogue once, in order, through the field access layer, whose slots must
// point at the run's case and collector; true when a rule fired.
bool logischePlausipruefung(const Validierungslauf& lauf);

}  // namespace pluvik
