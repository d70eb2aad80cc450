#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "quor/data/steuerfall.h"

namespace pluvik {

// The 39-byte Ordnungsbegriff key: teil1 at 0 (14 bytes), teil2 at 14 (12), teil3 at 26 (12), each
// NUL-terminated; byte 38 stays NUL.
class OrdnungsbegriffSchluessel {
public:
    static constexpr std::size_t groesse = 39;

    // All bytes NUL: the key of a run whose header check has not passed.
    OrdnungsbegriffSchluessel() = default;
    explicit OrdnungsbegriffSchluessel(const quor::data::OrdnungsbegriffTeile& teile);

    std::string_view teil1() const { return text(0, 14); }
    std::string_view teil2() const { return text(14, 12); }
    std::string_view teil3() const { return text(26, 12); }
    const std::array<char, groesse>& bytes() const { return bytes_; }

private:
    std::string_view text(std::size_t offset, std::size_t breite) const;

    std::array<char, groesse> bytes_{};
};

// The key of the case's current identity.
OrdnungsbegriffSchluessel bildeOrdnungsbegriffSchluessel(const quor::data::QuorSteuerFallBase& fall);

}  // namespace pluvik
