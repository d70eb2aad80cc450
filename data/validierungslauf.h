#pragma once

#include "data/feldzugriff.h"
#include "data/ordnungsbegriff_schluessel.h"
#include "quor/common/text.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik {

// One validation: what the host handed over and what the run derives from it once; every stage
// takes it, and the field access layer reads and reports through it.
struct Validierungslauf : Feldzugriff {
    Validierungslauf(quor::data::QuorSteuerFallBase& fall, quor::data::PruefErgebnis& ergebnis,
                     const quor::data::Unterfallart& art, const quor::data::Veranlagungszeitraum& zeitraum)
        : Feldzugriff{fall, ergebnis},
          art(art),
          zeitraum(zeitraum),
          jahr(zeitraum.getJahr()),
          jahrDesTexts(quor::common::string2Int(zeitraum.getText())) {}

    const quor::data::Unterfallart& art;
    const quor::data::Veranlagungszeitraum& zeitraum;
    // The period's year: the rules, the Vorsatz check and the follow-up computations switch on it.
    int jahr;
    // The period text read as a number: the pipeline's own switches and the formal check use it. It
    // differs from jahr where the text is no four-digit year ("99" against 1999, "5" against 2005).
    int jahrDesTexts;
    // Built once the Vorsatz check has passed; all NUL before.
    OrdnungsbegriffSchluessel schluessel;
};

}  // namespace pluvik
