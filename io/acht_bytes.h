#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Tests over eight bytes at a time, for the loops that look at every byte of a case's texts on
// the way in and out (field values, keys, the result's texts).
namespace pluvik::io::acht_bytes {

inline constexpr std::uint64_t einsen = 0x0101010101010101ULL;
inline constexpr std::uint64_t hoheBits = 0x8080808080808080ULL;

inline std::uint64_t lade(const char* z) {
    std::uint64_t wert = 0;
    std::memcpy(&wert, z, sizeof wert);
    return wert;
}

// The high bit of every byte that is 0; exact at the lowest such byte (a borrow may mark bytes
// above it).
constexpr std::uint64_t nullBytes(std::uint64_t v) { return (v - einsen) & ~v & hoheBits; }

// The high bit of every byte below 0x20 (control characters); exact at the lowest such byte.
constexpr std::uint64_t unter20(std::uint64_t v) { return (v - 0x20 * einsen) & ~v & hoheBits; }

// The high bit of every byte a JSON text must escape: below 0x20, '"' and '\\'; with latin1 also
// every byte from 0x80, which becomes two bytes of UTF-8. Exact at the lowest marked byte.
template <bool latin1>
constexpr std::uint64_t besondere(std::uint64_t v) {
    std::uint64_t m = unter20(v) | nullBytes(v ^ ('"' * einsen)) | nullBytes(v ^ ('\\' * einsen));
    if constexpr (latin1) m |= v & hoheBits;
    return m;
}

// Four to seven bytes in one word, for a single test of every byte: those in the middle come
// twice. Most values of a case are shorter than eight bytes.
inline std::uint64_t vierBisSieben(const char* z, std::size_t n) {
    std::uint32_t vorne = 0;
    std::uint32_t hinten = 0;
    std::memcpy(&vorne, z, 4);
    std::memcpy(&hinten, z + n - 4, 4);
    return vorne | (std::uint64_t{hinten} << 32);
}

// The position of the first byte of text that a JSON text must escape (besondere), or text.size().
template <bool latin1>
inline std::size_t ersterBesonderer(std::string_view text, std::size_t ab = 0) {
    const char* const z = text.data();
    std::size_t i = ab;
    for (; i + 8 <= text.size(); i += 8)
        if (const std::uint64_t m = besondere<latin1>(lade(z + i)); m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
    if (text.size() - i >= 4 && besondere<latin1>(vierBisSieben(z + i, text.size() - i)) == 0) return text.size();
    for (; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(z[i]);
        if (b < 0x20 || b == '"' || b == '\\' || (latin1 && b >= 0x80)) return i;
    }
    return i;
}

// True when no byte is 0x80 or above.
inline bool nurAscii(std::string_view text) {
    const char* const z = text.data();
    std::size_t i = 0;
    std::uint64_t oder = 0;
    for (; i + 8 <= text.size(); i += 8) oder |= lade(z + i);
    if (text.size() - i >= 4) {
        oder |= vierBisSieben(z + i, text.size() - i);
        i = text.size();
    }
    for (; i < text.size(); ++i) oder |= static_cast<unsigned char>(z[i]);
    return (oder & hoheBits) == 0;
}

// True when the eight bytes are decimal digits.
constexpr bool achtZiffern(std::uint64_t v) {
    constexpr std::uint64_t hoheHaelften = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t dreien = 0x3030303030303030ULL;
    return (v & hoheHaelften) == dreien && ((v + 6 * einsen) & hoheHaelften) == dreien;
}

// True when the eight bytes are seven decimal digits and then c: the start of nearly every field
// key ("4003701/...").
constexpr bool siebenZiffernUnd(std::uint64_t v, char c) {
    constexpr std::uint64_t sieben = 0x00FFFFFFFFFFFFFFULL;
    constexpr std::uint64_t hoheHaelften = 0xF0F0F0F0F0F0F0F0ULL & sieben;
    constexpr std::uint64_t dreien = 0x3030303030303030ULL & sieben;
    // High nibble 3, and adding 6 leaves it 3: '0' to '9'.
    return (v & hoheHaelften) == dreien && ((v + 6 * einsen) & hoheHaelften) == dreien &&
           (v >> 56) == static_cast<unsigned char>(c);
}

}  // namespace pluvik::io::acht_bytes
