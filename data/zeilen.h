/*
 * Turns a row number, which must lie within 0 to 99, into a two-digit view of a compile-time
 * table, 7 into "07".
 */
#pragma once

#include <array>
#include <string_view>

namespace pluvik {

// Row texts "01".."99"; zeilenText(0) is unused.
inline std::string_view zeilenText(int zeile) {
    static constexpr auto texte = [] {
        std::array<std::array<char, 3>, 100> t{};
        for (int n = 0; n < 100; ++n) t[n] = {char('0' + n / 10), char('0' + n % 10), '\0'};
        return t;
    }();
    return {texte[zeile].data(), 2};
}

}  // namespace pluvik
