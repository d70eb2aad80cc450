#pragma once

#include <cstddef>

namespace pluvik::io {

// How much one case document may hold, so that any input is read in bounded time and memory.
// Past a limit the document is an input error naming the option that sets it; nothing is cut.
struct Grenzen {
    std::size_t maxEingabe = std::size_t{64} << 20;  // bytes of a whole-file case (--max-input)
    std::size_t maxTiefe = 64;                       // nested arrays and objects (--max-depth)
    std::size_t maxFelder = 100000;                  // members of "felder" (--max-fields)
    std::size_t maxWert = std::size_t{1} << 20;      // bytes of one text, key or name (--max-value)

    // No other part of a case needs many values: header members, forms, the four supplier texts.
    static constexpr std::size_t werteNebenFeldern = 10000;
    std::size_t maxWerte() const { return maxFelder + werteNebenFeldern; }
};

// The largest --max-depth: the reader's values nest as deep as the document.
constexpr std::size_t hoechsteTiefe = 1000;

}  // namespace pluvik::io
