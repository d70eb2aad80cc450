#include "data/ordnungsbegriff_schluessel.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pluvik {

OrdnungsbegriffSchluessel::OrdnungsbegriffSchluessel(const quor::data::OrdnungsbegriffTeile& teile) {
    // Each part is cut to one byte less than its field, so its terminator always fits.
    auto kopiere = [&](std::size_t offset, const std::string& teil, std::size_t zeichen) {
        std::memcpy(bytes_.data() + offset, teil.data(), std::min(teil.size(), zeichen));
    };
    kopiere(0, teile.teil1, 13);
    kopiere(14, teile.teil2, 11);
    kopiere(26, teile.teil3, 11);
}

std::string_view OrdnungsbegriffSchluessel::text(std::size_t offset, std::size_t breite) const {
    const char* anfang = bytes_.data() + offset;
    return {anfang, strnlen(anfang, breite)};
}

OrdnungsbegriffSchluessel bildeOrdnungsbegriffSchluessel(const quor::data::QuorSteuerFallBase& fall) {
    return OrdnungsbegriffSchluessel(fall.getFallkennung().getOrdnungsbegriffTeile());
}

}  // namespace pluvik
