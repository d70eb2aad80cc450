#include "rules/logische_plausipruefung.h"

#include "rules/regelgruppen.h"

namespace pluvik {

void logischePlausipruefung(quor::data::QuorSteuerFallBase& fall, const char* schluessel,
                            const quor::data::Veranlagungszeitraum& zeitraum,
                            quor::data::PruefErgebnis& ergebnis, int* fehlerFlag) {
    RegelKontext k{{schluessel, zeitraum.getText()}, fall, ergebnis, zeitraum, fehlerFlag, zeitraum.getJahr()};
    pruefeGrunddaten(k);
    pruefeFeldpaare(k);
    pruefeZeilengruppe(k);
    pruefeBetraege(k);
    pruefeCodefeld(k);
    pruefeAbhaengigeFelder(k);
}

}  // namespace pluvik
