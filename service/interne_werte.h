#pragma once

#include <string>

#include "data/dbendsv.h"
#include "quor/data/steuerfall.h"

namespace pluvik {

// Writes 0100070 to 0100076 from the case's own texts; answers the getAngabeM text it wrote.
std::string setzeInterneWerte(quor::data::QuorSteuerFallBase& fall, const char* schluessel,
                              const std::string& jahrText);

// After a passed run: the formatted tax numbers 4000002 (kind "S") and 4001505 (years after 2003).
void setzeNachpruefungsWerte(quor::data::QuorSteuerFallBase& fall, const char* schluessel,
                             const std::string& jahrText, int jahr, const DBEndsV& satz);

// Sets the header text "04" for cases of one Land.
void setzeLandeseinstellung(quor::data::QuorSteuerFallBase& fall);

}  // namespace pluvik
