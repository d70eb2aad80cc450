#pragma once

#include <string>

#include "data/feldzugriff.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// What one run of the rule catalogue works with.
struct RegelKontext : Zugriff {
    quor::data::QuorSteuerFallBase& fall;
    quor::data::PruefErgebnis& ergebnis;
    const quor::data::Veranlagungszeitraum& zeitraum;
    int* fehlerFlag;
    int jahr;
    // Cleared by the row-group rules, read by the weighted total.
    bool zeilenGruppeOk = true;

    // Every rule that fires calls this before its first report.
    void setzeFehler() const { *fehlerFlag = 1; }
    bool jahrZwischen(int von, int bis) const { return jahr >= von && jahr <= bis; }
};

}  // namespace pluvik
