#pragma once

#include <string>
#include <string_view>

#include "data/validierungslauf.h"

namespace pluvik {

// Writes 0100070 to 0100076 from the case's own texts; answers the getAngabeM text it wrote.
std::string setzeInterneWerte(const Validierungslauf& lauf);

// After a passed run: the formatted tax numbers 4000002 (identification kind "S") and 4001505
// (years after 2003). The kind is the header record's, compared as a whole text.
void setzeNachpruefungsWerte(const Validierungslauf& lauf, std::string_view kennungsArt);

// Sets the header text "04" for cases of one Land.
void setzeLandeseinstellung(const Validierungslauf& lauf);

}  // namespace pluvik
