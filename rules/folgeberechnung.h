#pragma once

#include <array>
#include <string_view>

#include "data/validierungslauf.h"

namespace pluvik {

// A total the first computation writes into its absent target: the sum of the row field quelle
// over the rows 01 to 99. From 2005 it runs before the rules, which then read what it wrote.
struct Summenziel {
    std::string_view ziel;
    std::string_view quelle;
};
inline constexpr std::array<Summenziel, 2> summenziele{{{"4003702", "4003701"}, {"4004312", "4004302"}}};

// Row totals 4003702 and 4004312 into absent targets; always true.
bool ersteFolgeberechnung(const Validierungslauf& lauf);
// The marker 4002204 and the weighted total 4002807 into absent targets; always true.
bool zweiteFolgeberechnung(const Validierungslauf& lauf);

}  // namespace pluvik
