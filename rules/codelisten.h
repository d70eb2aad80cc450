#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The lists of codes in 4000501 that decide which fields a declaration may or must give.
namespace pluvik {

// 11 and code set B.
inline constexpr std::array<std::int64_t, 13> codeListe1{11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99};
inline constexpr std::array<std::int64_t, 6> codeListe2{31, 32, 34, 35, 91, 99};
inline constexpr std::array<std::int64_t, 21> codeListe3{11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23,
                                                         24, 25, 26, 27, 28, 29, 81, 82, 92, 99};
inline constexpr std::array<std::int64_t, 19> codeListe4{31, 32, 34, 35, 41, 42, 43, 44, 49, 51,
                                                         59, 61, 71, 72, 73, 74, 79, 91, 99};
// Code set B.
inline constexpr std::array<std::int64_t, 12> codeListe5{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99};
inline constexpr std::array<std::int64_t, 2> codeListe6{32, 99};
inline constexpr std::array<std::int64_t, 19> codeListe7{11, 12, 13, 14, 15, 16, 19, 20, 21, 22,
                                                         23, 24, 25, 26, 27, 28, 29, 92, 99};
// Code set A without 99.
inline constexpr std::array<std::int64_t, 20> codeListe8{31, 32, 34, 35, 41, 42, 43, 44, 49, 51,
                                                         59, 61, 71, 72, 73, 74, 79, 81, 82, 91};
inline constexpr std::array<std::int64_t, 29> codeListe9{11, 12, 13, 14, 15, 16, 19, 31, 32, 34,
                                                         35, 41, 42, 43, 44, 49, 51, 59, 61, 71,
                                                         72, 73, 74, 79, 81, 82, 91, 92, 99};

// Compares the full 64-bit value, so a value with nonzero upper bits is in no list.
template <const auto& liste>
bool inListe(std::int64_t code) {
    return std::find(liste.begin(), liste.end(), code) != liste.end();
}

}  // namespace pluvik
