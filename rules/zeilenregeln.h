#pragma once

#include "rules/beschreibung.h"
#include "rules/regel_kontext.h"

// The shapes of the rules on one row (Zeile 01 to 05, Instanz 00001) of the row group 4002801 to
// 4002806. Each that fires also clears zeilenGruppeOk, which the weighted total reads.
namespace pluvik {

// 4002801 given without any alternative, or an alternative without 4002801: reported at each of
// the six fields present in the row.
struct BetragMitAlternative {
    int zeile;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A given 4002801 that is no whole multiple of 100: reported at it.
struct VolleHunderter {
    int zeile;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// More than one alternative in the row: reported at each one present.
struct EineAlternative {
    int zeile;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

}  // namespace pluvik
