#pragma once

#include <array>
#include <string_view>

// The fields whose text the catalogue reads as a date or a period, at Zeile 01, Instanz 00001:
// 40085 takes the last four characters of 4001103 as the year, so 4001103 is a date "TT.MM.JJJJ";
// 40083 forbids the whole year "01.01-31.12" in 4001601, a period "TT.MM-TT.MM".
namespace pluvik {

enum class Datumsform { datum, zeitraum };

struct Datumsfeld {
    std::string_view feld;
    Datumsform form;
    int fehler;  // the rule that reads it so
};

inline constexpr std::array<Datumsfeld, 2> datumsfelder{
    {{"4001103", Datumsform::datum, 40085}, {"4001601", Datumsform::zeitraum, 40083}}};

}  // namespace pluvik
