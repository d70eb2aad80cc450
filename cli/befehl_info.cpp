#include <ostream>

#include "cli/befehle.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"
#include "laden/registrierung_pruefung.h"

namespace pluvik::cli {

namespace {

void zeigeErweiterung(const quor::common::QuorValidierungsServiceErweiterung& erweiterung, std::ostream& aus) {
    aus << "validation-service extension (type " << erweiterung.getTyp() << ")\n";
    aus << "  service factory: " << erweiterung.getServiceFactoryName() << '\n';
    aus << "  case types:\n";
    for (const auto& [unterfallart, zeitraeume] : erweiterung.getVeranlagungszeitraumUnterfallartMap()) {
        aus << "    " << laden::unterfallartText(unterfallart) << ':';
        for (const quor::data::Veranlagungszeitraum& zeitraum : zeitraeume)
            aus << ' ' << io::latin1NachUtf8(zeitraum.getText());
        aus << '\n';
    }
    aus << "  preconditions:";
    if (erweiterung.getVorbedingungen().empty()) aus << " none";
    for (const quor::common::Bedingung& bedingung : erweiterung.getVorbedingungen()) aus << ' ' << bedingung.getTyp();
    aus << "\n  postconditions:";
    if (erweiterung.getNachbedingungen().empty()) aus << " none";
    for (const quor::common::Bedingung& bedingung : erweiterung.getNachbedingungen()) aus << ' ' << bedingung.getTyp();
    aus << '\n';
}

}  // namespace

int fuehreInfoAus(const InfoOptionen& optionen, std::ostream& aus, std::ostream& fehler) {
    laden::GeladenesPlugin plugin;
    try {
        plugin = laden::ladePlugin(optionen.plugin.empty() ? laden::standardPluginPfad() : optionen.plugin);
    } catch (const laden::PluginFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    aus << "plug-in: " << plugin.pfad << '\n';
    aus << "product version: " << io::latin1NachUtf8(plugin.produktVersion) << '\n';
    aus << "file version: " << io::latin1NachUtf8(plugin.fileVersion) << '\n';
    aus << "extension types:";
    for (const quor::common::tag_erweiterung_typ typ : plugin.erweiterungsTypen) aus << ' ' << typ;
    aus << '\n';
    for (const auto& erweiterung : plugin.beschreibung->getErweiterungen()) {
        const auto* validierung =
            dynamic_cast<const quor::common::QuorValidierungsServiceErweiterung*>(erweiterung.get());
        if (validierung)
            zeigeErweiterung(*validierung, aus);
        else
            aus << "extension (type " << erweiterung->getTyp() << ")\n";
    }
    return 0;
}

}  // namespace pluvik::cli
