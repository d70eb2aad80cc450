#pragma once

#include <optional>
#include <string_view>

#include "quor/common/quor_date.h"

namespace pluvik::io {

// "YYYY-MM-DDTHH:MM:SS", a real date and time of day (year 0001 to 9999); empty otherwise.
std::optional<quor::common::QuorDate> leseZeitpunkt(std::string_view text);

}  // namespace pluvik::io
