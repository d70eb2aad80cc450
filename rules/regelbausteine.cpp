#include "rules/regelbausteine.h"

#include <string>

#include "quor/data/feld_schluessel_liste.h"
#include "rules/primitive.h"

namespace pluvik {

namespace {
constexpr std::string_view zeile = "01";
constexpr std::string_view instanz = "00001";
}  // namespace

void pruefeAusschluss(const RegelKontext& k, const Ausschluss& regel) {
    if (!k.vorhanden(regel.erstes) || !k.vorhanden(regel.zweites)) return;
    k.setzeFehler();
    k.melde(regel.erstes, regel.fehler);
    k.melde(regel.zweites, regel.fehler);
}

void pruefeAusschlussAmFall(const RegelKontext& k, const Ausschluss& regel) {
    if (!amFallVorhanden(k, regel.erstes) || !amFallVorhanden(k, regel.zweites)) return;
    k.setzeFehler();
    meldeFeldlistenFehler(k, regel.erstes, regel.fehler);
    meldeFeldlistenFehler(k, regel.zweites, regel.fehler);
}

void pruefeAlleOderKeines(const RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler) {
    std::size_t vorhanden = 0;
    for (std::string_view feld : felder)
        if (k.vorhanden(feld)) ++vorhanden;
    if (vorhanden == 0 || vorhanden == felder.size()) return;
    k.setzeFehler();
    meldeVorhandene(k, felder, fehler);
}

void meldeVorhandene(const RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler) {
    for (std::string_view feld : felder) meldeWennVorhanden(k, feld, zeile, instanz, fehler);
}

bool amFallVorhanden(const RegelKontext& k, std::string_view feld) {
    return k.fall.hatFeld(std::string(feld).c_str(), 1, 1);
}

void meldeFeldlistenFehler(const RegelKontext& k, std::string_view feld, int fehler) {
    k.ergebnis.addFeldlistenFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler),
                                   quor::data::FeldSchluesselListe(std::string(feld)), 0, 1, 1, std::string());
}

void meldeFeldFehler(const RegelKontext& k, std::string_view feld, int fehler) {
    k.ergebnis.addFeldFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler), 0, std::string(feld), 1,
                             1, std::string());
}

}  // namespace pluvik
