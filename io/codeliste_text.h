#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rules/codelisten.h"

namespace pluvik::io {

// Ascending numbers as a clerk reads them: runs of three or more as a range ("10, 21 bis 24, 40").
std::string zahlenText(std::span<const std::int64_t> zahlen);

// The codes of a list as a clerk reads them: ascending, runs of three or more as a range
// ("11, 20 bis 29, 92, 99").
std::string codelisteText(const Codeliste& liste);

}  // namespace pluvik::io
