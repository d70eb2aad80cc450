/*
 * Fills the host's descriptor in one pass: the version texts first, then a validation extension
 * that covers case type 20 and names two preconditions.
 */
#include "plugin/registrierung.h"

namespace pluvik {

using namespace quor::common;
using quor::data::Unterfallart;
using quor::data::Veranlagungszeitraum;

void registriere(QuorPluginV1& beschreibung) {
    beschreibung.setProduktVersion(produktVersion);
    beschreibung.setFileVersion(fileVersion);

    ZeitraumListe zeitraeume;
    // Both bounds belong to the range, so 1999 to 2010 yields twelve periods, 1999 first.
    for (int jahr = ersterZeitraum; jahr <= letzterZeitraum; ++jahr) zeitraeume.emplace_back(jahr, "YYYY");
    UnterfallartZeitraumMap map;
    map.emplace(Unterfallart(20), zeitraeume);

    QuorValidierungsServiceErweiterung erweiterung(map);
    erweiterung.setServiceFactoryName(serviceFactoryName);
    erweiterung.addVorbedingung(Bedingung(BEDINGUNG_KENNZAHLEN_GELESEN));
    erweiterung.addVorbedingung(Bedingung(BEDINGUNG_STEUERFALL_GELESEN));
    beschreibung.addErweiterung(erweiterung);
}

}  // namespace pluvik
