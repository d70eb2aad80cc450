#include "rules/logische_plausipruefung.h"

#include "rules/regelgruppen.h"

namespace pluvik {

bool logischePlausipruefung(const Validierungslauf& lauf) {
    RegelKontext k{lauf.jahr};
    pruefeGrunddaten(k);
    pruefeFeldpaare(k);
    pruefeZeilengruppe(k);
    pruefeBetraege(k);
    pruefeCodefeld(k);
    pruefeAbhaengigeFelder(k);
    return k.fehlerFlag == 1;
}

}  // namespace pluvik
