#pragma once

#include "data/validierungslauf.h"

namespace pluvik {

// Brings field values into the canonical form of their format; reports nothing and answers
// false ("no error") in every outcome.
bool formalePlausipruefung(const Validierungslauf& lauf);

}  // namespace pluvik
