#pragma once

#include "data/validierungslauf.h"

namespace pluvik {

// Whether the header fits the case type and year; reports one whole-case error when not.
bool pruefeVorsatz(const Validierungslauf& lauf);

}  // namespace pluvik
