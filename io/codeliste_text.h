#pragma once

#include <string>

#include "rules/codelisten.h"

namespace pluvik::io {

// The codes of a list as a clerk reads them: ascending, runs of three or more as a range
// ("11, 20 bis 29, 92, 99").
std::string codelisteText(const Codeliste& liste);

}  // namespace pluvik::io
