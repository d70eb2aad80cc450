#include "rules/regelbausteine.h"

#include <string>

#include "quor/data/feld_schluessel_liste.h"
#include "rules/primitive.h"

namespace pluvik {

namespace {
constexpr std::string_view zeile = "01";
constexpr std::string_view instanz = "00001";
}  // namespace

void pruefeAusschluss(RegelKontext& k, const Ausschluss& regel) {
    if (!feldVorhanden(regel.erstes) || !feldVorhanden(regel.zweites)) return;
    k.setzeFehler();
    meldeFehler(regel.erstes, regel.fehler);
    meldeFehler(regel.zweites, regel.fehler);
}

void pruefeAusschlussAmFall(RegelKontext& k, const Ausschluss& regel) {
    if (!hatFeldAmFall(regel.erstes) || !hatFeldAmFall(regel.zweites)) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(regel.erstes, regel.fehler);
    meldeFeldlistenFehlerAmFall(regel.zweites, regel.fehler);
}

void pruefeAlleOderKeines(RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler) {
    std::size_t vorhanden = 0;
    for (std::string_view feld : felder)
        if (feldVorhanden(feld)) ++vorhanden;
    if (vorhanden == 0 || vorhanden == felder.size()) return;
    k.setzeFehler();
    meldeVorhandene(felder, fehler);
}

void meldeVorhandene(std::initializer_list<std::string_view> felder, int fehler) {
    for (std::string_view feld : felder) meldeWennVorhanden(feld, zeile, instanz, fehler);
}

}  // namespace pluvik
