#pragma once

#include "data/validierungslauf.h"

namespace pluvik {

// Row totals 4003702 and 4004312 into absent targets; always true.
bool ersteFolgeberechnung(const Validierungslauf& lauf);
// The marker 4002204 and the weighted total 4002807 into absent targets; always true.
bool zweiteFolgeberechnung(const Validierungslauf& lauf);

}  // namespace pluvik
