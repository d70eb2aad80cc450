#pragma once

#include <array>
#include <string_view>

namespace pluvik {

// The row group of rows 01 to 05: the amount 4002801 and its alternatives 4002802 to 4002806, each
// with the weight it gives the amount in the weighted total 4002807 (rule 40020 and the follow-up
// computation weigh alike).
inline constexpr std::string_view zeilenBetrag = "4002801";
inline constexpr std::string_view gewichteteSumme = "4002807";
inline constexpr int letzteGruppenzeile = 5;

struct Alternative {
    std::string_view feld;
    double gewicht;
};
inline constexpr std::array<Alternative, 5> alternativen{
    {{"4002802", 1.0}, {"4002803", 1.4}, {"4002804", 2.5}, {"4002805", 4.0}, {"4002806", 6.0}}};

}  // namespace pluvik
