#pragma once

#include "data/feldzugriff.h"

namespace pluvik {

// What one run of the rule catalogue carries from rule to rule. The rules reach the run's case and
// collector through it, by the field access layer (data/feldzugriff.h).
struct RegelKontext : Feldzugriff {
    int jahr;
    // 1 once a rule has fired; the pipeline counts exactly 1 as a logical error.
    int fehlerFlag = 0;
    // Cleared by the row-group rules, read by the weighted total.
    bool zeilenGruppeOk = true;

    // Every rule that fires calls this before its first report.
    void setzeFehler() { fehlerFlag = 1; }
};

}  // namespace pluvik
