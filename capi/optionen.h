#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "io/abhilfe.h"
#include "io/ergebnis_schreiber.h"
#include "io/grenzen.h"

namespace pluvik::capi {

// The options of pluvik_oeffnen, as the members of its JSON object name them.
struct PrueferOptionen {
    std::string plugin;                      // empty: next to this library
    std::optional<std::string> feldformate;  // none: the bundled table
    std::optional<std::string> feldnamen;    // none: keys without labels
    io::Grenzen grenzen;
    std::size_t maxZeile = std::size_t{64} << 20;
    std::string datei = "-";
    bool ohneRegistrierung = false;
    io::FelderAuswahl felder = io::FelderAuswahl::alle;
    io::Tuer tuer = io::Tuer::c;  // whose terms an error's remedy is named in
};

// An options text that cannot be used; the text names the member and what is wrong.
class OptionenFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// text NULL gives the defaults. Unknown members, wrong types and values out of range are
// refused, never ignored.
PrueferOptionen leseOptionen(const char* text);

}  // namespace pluvik::capi
