/*
 * Describes spans of years as constants for rule tables: small functions build a Jahre, ohne takes
 * a year out of a copy, and gilt answers for one year. Open ends are the limits of int, so the
 * bounds need no special case.
 */
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace pluvik {

// The years a row of the catalogue applies in: von to bis, both included, less the exceptions.
struct Jahre {
    static constexpr int offenUnten = std::numeric_limits<int>::min();
    static constexpr int offenOben = std::numeric_limits<int>::max();

    int von = offenUnten;
    int bis = offenOben;
    std::array<int, 2> ausnahmen{};
    std::size_t anzahlAusnahmen = 0;

    constexpr bool gilt(int jahr) const {
        if (jahr < von || jahr > bis) return false;
        // Only the counted entries are read; the unused ones hold 0 and would otherwise exclude
        // the year 0.
        for (std::size_t i = 0; i < anzahlAusnahmen; ++i)
            if (ausnahmen[i] == jahr) return false;
        return true;
    }
    constexpr bool alle() const { return von == offenUnten && bis == offenOben && anzahlAusnahmen == 0; }
    // The same years without this one.
    constexpr Jahre ohne(int jahr) const {
        Jahre weniger = *this;
        // A third exception throws, which in a constant expression stops the compilation.
        if (weniger.anzahlAusnahmen == weniger.ausnahmen.size()) throw std::length_error("more exceptions than room");
        weniger.ausnahmen[weniger.anzahlAusnahmen++] = jahr;
        return weniger;
    }
};

inline constexpr Jahre alleJahre{};
constexpr Jahre ab(int jahr) { return Jahre{jahr}; }
constexpr Jahre bis(int jahr) { return Jahre{Jahre::offenUnten, jahr}; }
constexpr Jahre jahre(int von, int bis) { return Jahre{von, bis}; }
constexpr Jahre nur(int jahr) { return Jahre{jahr, jahr}; }

}  // namespace pluvik
