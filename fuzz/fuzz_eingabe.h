#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace pluvik::fuzz {

// The fuzz input cut at its first N-1 newlines; the last part keeps the rest, newlines and all,
// so every byte can still reach every part. Missing parts are empty.
template <std::size_t N>
std::array<std::string_view, N> zerlegeEingabe(const std::uint8_t* daten, std::size_t groesse) {
    std::string_view rest(reinterpret_cast<const char*>(daten), groesse);
    std::array<std::string_view, N> teile{};
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const std::size_t ende = rest.find('\n');
        if (ende == std::string_view::npos) {
            teile[i] = rest;
            return teile;
        }
        teile[i] = rest.substr(0, ende);
        rest.remove_prefix(ende + 1);
    }
    teile[N - 1] = rest;
    return teile;
}

// A broken property is a finding like a crash: libFuzzer keeps the input.
#define PLUVIK_FUZZ_PRUEFE(bedingung)                                                             \
    do {                                                                                          \
        if (!(bedingung)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #bedingung); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

}  // namespace pluvik::fuzz
