#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "Meinten Sie ...?": the known name closest to a mistyped one.
namespace pluvik::io {

// Edits (insert, delete, replace, swap two neighbours; a change of case counts half) between two
// texts, in halves.
std::size_t abstandInHalben(std::string_view a, std::string_view b);

// The known name closest to the given one, when it is close enough to be a slip: at most a third
// of its length in edits (at least one, at most three); ties go to the earlier name.
std::optional<std::string> naechsterName(std::string_view name, const std::vector<std::string_view>& bekannte);

}  // namespace pluvik::io
