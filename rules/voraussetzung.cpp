/*
 * Marks the run and reports the row's own error number when a field is given without its partner.
 */
#include "rules/voraussetzung.h"

#include "data/feldzugriff.h"

namespace pluvik {

void pruefeVoraussetzung(RegelKontext& k, const Voraussetzung& regel) {
    if (!feldVorhanden(regel.feld) || feldVorhanden(regel.benoetigt)) return;
    k.setzeFehler();
    meldeFehler(regel.feld, regel.fehler);
}

}  // namespace pluvik
