/*
 * One context passes through all stretches in catalogue order, so a flag raised in one stretch
 * lasts to the end.
 */
#include "rules/logische_plausipruefung.h"

#include "rules/katalog.h"

namespace pluvik {

bool logischePlausipruefung(const Validierungslauf& lauf) {
    RegelKontext k{lauf, lauf.jahr};
    for (const Strecke& strecke : katalog())
        if (strecke.pruefe != nullptr) strecke.pruefe(k);
    return k.fehlerFlag == 1;
}

}  // namespace pluvik
