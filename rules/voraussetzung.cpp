#include "rules/voraussetzung.h"

namespace pluvik {

void pruefeVoraussetzung(const RegelKontext& k, const Voraussetzung& regel) {
    if (!k.vorhanden(regel.feld) || k.vorhanden(regel.benoetigt)) return;
    k.setzeFehler();
    k.melde(regel.feld, regel.fehler);
}

}  // namespace pluvik
