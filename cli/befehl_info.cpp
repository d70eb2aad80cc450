/*
 * Prints what a plug-in reports about itself: its path and versions, the types of its extensions,
 * and for a validation service the case types and years it registers, with its pre- and
 * postconditions. fuehreInfoAus loads the plug-in and walks the extensions, while zeigeErweiterung
 * and bedingungen format the parts. Nothing is written to aus before the plug-in is loaded, so a
 * failed load leaves it empty and gives status 2.
 */
#include <list>
#include <ostream>

#include "cli/befehle.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"
#include "laden/registrierung_pruefung.h"

namespace pluvik::cli {

namespace {

const char* erweiterungsName(quor::common::tag_erweiterung_typ typ) {
    return typ == quor::common::ERWEITERUNG_VALIDIERUNGSSERVICE ? "Prüfdienst" : "unbekannt";
}

const char* bedingungsName(quor::common::quor_plugin_bedingung_typ_t typ) {
    switch (typ) {
        case quor::common::BEDINGUNG_STEUERFALL_GELESEN: return "Steuerfall gelesen";
        case quor::common::BEDINGUNG_VORSATZ_GELESEN: return "Vorsatz gelesen";
        case quor::common::BEDINGUNG_KENNZAHLEN_GELESEN: return "Kennzahlen gelesen";
    }
    // Outside the switch, so a condition type without a case of its own still gets a text;
    // bedingungen prints the type's number beside it.
    return "unbekannt";
}

void bedingungen(const std::list<quor::common::Bedingung>& liste, std::ostream& aus) {
    // An empty list reads " keine". Otherwise each entry brings its own separator, a space before
    // the first and a comma before the later ones, so none is left at the end.
    if (liste.empty()) aus << " keine";
    bool erste = true;
    for (const quor::common::Bedingung& bedingung : liste) {
        aus << (erste ? " " : ", ") << bedingung.getTyp() << " (" << bedingungsName(bedingung.getTyp()) << ")";
        erste = false;
    }
    aus << '\n';
}

void zeigeErweiterung(const quor::common::QuorValidierungsServiceErweiterung& erweiterung, std::ostream& aus) {
    aus << "Prüfdienst (Erweiterung Typ " << erweiterung.getTyp() << ")\n";
    aus << "  Dienst-Fabrik: " << erweiterung.getServiceFactoryName()
        << "   (die Funktion des Plug-ins, die den Prüfdienst liefert)\n";
    aus << "  Geprüfte Unterfallarten und Jahre (andere nur mit check --ignore-registration):\n";
    for (const auto& [unterfallart, zeitraeume] : erweiterung.getVeranlagungszeitraumUnterfallartMap()) {
        aus << "    " << laden::unterfallartText(unterfallart) << ':';
        // The text of a year is Latin-1 and has to be converted before it joins the UTF-8 output.
        for (const quor::data::Veranlagungszeitraum& zeitraum : zeitraeume)
            aus << ' ' << io::latin1NachUtf8(zeitraum.getText());
        aus << '\n';
    }
    aus << "  Vorbedingungen (was der Host vor der Prüfung bereitstellt):";
    bedingungen(erweiterung.getVorbedingungen(), aus);
    aus << "  Nachbedingungen (was der Host nach der Prüfung tun muss):";
    bedingungen(erweiterung.getNachbedingungen(), aus);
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
    aus << "Plug-in: " << plugin.pfad << '\n';
    aus << "Produktversion: " << io::latin1NachUtf8(plugin.produktVersion) << "   (wie das Plug-in sie meldet)\n";
    aus << "Dateiversion: " << io::latin1NachUtf8(plugin.fileVersion) << '\n';
    aus << "Erweiterungen:";
    for (const quor::common::tag_erweiterung_typ typ : plugin.erweiterungsTypen)
        aus << ' ' << typ << " (" << erweiterungsName(typ) << ")";
    aus << "   (was das Plug-in dem Host anbietet)\n";
    for (const auto& erweiterung : plugin.beschreibung->getErweiterungen()) {
        // The cast gives null for an extension of another class, which is then listed by its type
        // number instead of being left out.
        const auto* validierung =
            dynamic_cast<const quor::common::QuorValidierungsServiceErweiterung*>(erweiterung.get());
        if (validierung)
            zeigeErweiterung(*validierung, aus);
        else
            aus << "Erweiterung (Typ " << erweiterung->getTyp() << ", von pluvik nicht genutzt)\n";
    }
    return 0;
}

}  // namespace pluvik::cli
