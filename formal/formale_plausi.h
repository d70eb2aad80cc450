#pragma once

#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// Brings field values into the canonical form of their format; reports nothing and answers
// false ("no error") in every outcome. The key and the header field are carried, not read.
bool formalePlausipruefung(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                           const quor::data::Veranlagungszeitraum& zeitraum, const char* schluessel,
                           const char* jahrText, const char* kopfAngabe);

}  // namespace pluvik
