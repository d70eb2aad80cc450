#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "io/feld_text.h"

namespace pluvik::io {

// The field addresses of one document seen so far, to find a repeated one without allocating per
// field: open addressing over positions in the caller's list of addresses, at most half full.
class FeldAdressmenge {
public:
    static constexpr std::size_t neu = SIZE_MAX;

    FeldAdressmenge() = default;
    explicit FeldAdressmenge(std::size_t hoechstens)
        : plaetze_(std::bit_ceil(std::max<std::size_t>(16, 2 * hoechstens)), leer) {}

    // The position of an equal address in adressen, or neu after noting position for it;
    // adressen holds the addresses noted before, at their positions.
    std::size_t fuegeEin(const FeldAdresse& adresse, std::size_t position, const std::vector<FeldAdresse>& adressen) {
        if (2 * (position + 1) > plaetze_.size()) [[unlikely]]
            wachse(position, adressen);
        const std::size_t maske = plaetze_.size() - 1;
        for (std::size_t platz = hash(adresse) & maske;; platz = (platz + 1) & maske) {
            const std::uint32_t belegt = plaetze_[platz];
            if (belegt == leer) {
                plaetze_[platz] = static_cast<std::uint32_t>(position);
                return neu;
            }
            const FeldAdresse& frueher = adressen[belegt];
            if (frueher.zeile == adresse.zeile && frueher.instanz == adresse.instanz &&
                gleicheKennung(frueher.feldkennung, adresse.feldkennung))
                return belegt;
        }
    }

private:
    static constexpr std::uint32_t leer = UINT32_MAX;

    [[gnu::noinline]] void wachse(std::size_t anzahl, const std::vector<FeldAdresse>& adressen) {
        plaetze_.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * (anzahl + 1))), leer);
        const std::size_t maske = plaetze_.size() - 1;
        for (std::size_t position = 0; position < anzahl; ++position) {
            std::size_t platz = hash(adressen[position]) & maske;
            while (plaetze_[platz] != leer) platz = (platz + 1) & maske;
            plaetze_[platz] = static_cast<std::uint32_t>(position);
        }
    }

    static constexpr std::size_t ueblicheLaenge = 7;

    // A Feldkennung of seven bytes as one number: two overlapping four-byte reads.
    static std::uint64_t alsZahl(std::string_view kennung) {
        std::uint32_t vorne = 0;
        std::uint32_t hinten = 0;
        std::memcpy(&vorne, kennung.data(), 4);
        std::memcpy(&hinten, kennung.data() + 3, 4);
        return vorne | (static_cast<std::uint64_t>(hinten) << 24);
    }

    static bool gleicheKennung(std::string_view a, std::string_view b) {
        if (a.size() == ueblicheLaenge && b.size() == ueblicheLaenge) return alsZahl(a) == alsZahl(b);
        return a == b;
    }

    static std::size_t hash(const FeldAdresse& a) {
        std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a: the Feldkennungen are short
        if (a.feldkennung.size() == ueblicheLaenge)
            h ^= alsZahl(a.feldkennung);
        else
            for (const char c : a.feldkennung) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.zeile)) << 32) ^
             static_cast<std::uint32_t>(a.instanz);
        h *= 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    std::vector<std::uint32_t> plaetze_;
};

}  // namespace pluvik::io
