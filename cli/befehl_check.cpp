#include <memory>
#include <ostream>

#include "cli/befehle.h"
#include "cli/eingabe_datei.h"
#include "cli/eingabe_fehler.h"
#include "cli/ergebnis_schreiber.h"
#include "cli/fall_leser.h"
#include "cli/latin1.h"
#include "cli/plugin_lader.h"
#include "cli/registrierung_pruefung.h"
#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"

namespace pluvik::cli {

namespace {

constexpr const char* loggerNamen[] = {
    "quor.check.pluvik.PluvikPlugin", "pluvik.PluvikValidierungsService", "morvane.Morvane",
    "check.Vorsatz",                  "alpru42.CheckFormalePlausi",
};

// Loggers and dialog write into the caller's stream only while the command runs.
class HostAusgaben {
public:
    HostAusgaben(const CheckOptionen& optionen, std::ostream& fehler) : trace_(optionen.trace), dialog_(optionen.dialog) {
        const auto zeile = [&fehler](const std::string& text) { fehler << latin1NachUtf8(text) << '\n'; };
        if (trace_)
            for (const char* name : loggerNamen) quor::logger::Logger::registriere(name, zeile);
        if (dialog_) {
            quor::common::Einstellungen::setzeDialogErlaubt(true);
            quor::common::setzeDialogAnzeige(zeile);
        }
    }
    ~HostAusgaben() {
        if (trace_) quor::logger::Logger::entferneAlle();
        if (dialog_) {
            quor::common::setzeDialogAnzeige(nullptr);
            quor::common::Einstellungen::setzeDialogErlaubt(false);
        }
    }
    HostAusgaben(const HostAusgaben&) = delete;
    HostAusgaben& operator=(const HostAusgaben&) = delete;

private:
    bool trace_;
    bool dialog_;
};

void setzeFeldformate(const std::string& pfad) {
    const std::string text = leseEingabeDatei(pfad);
    try {
        quor::data::setzeFeldformatTabelle(
            std::make_shared<const quor::data::FeldformatTabelle>(quor::data::FeldformatTabelle::leseText(text, pfad)));
    } catch (const quor::data::FeldformatFehler& e) {
        throw EingabeFehler(e.what());
    }
}

// Checks one file and writes its result; true when the case passed. Throws EingabeFehler.
bool pruefeDatei(const std::string& datei, const CheckOptionen& optionen, const GeladenesPlugin& plugin,
                 std::ostream& aus) {
    GelesenerFall gelesen = leseFall(leseEingabeDatei(datei), datei);
    if (!optionen.ohneRegistrierung) {
        if (auto grund = registrierungsFehler(*plugin.erweiterung, gelesen.unterfallart, gelesen.zeitraum))
            throw EingabeFehler(datei + ": " + *grund + " (--ignore-registration checks it anyway)");
    }
    quor::data::PruefErgebnis pruefErgebnis;
    int code;
    try {
        code = plugin.service->validate(*gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis, 0, nullptr);
    } catch (const std::exception& e) {
        throw EingabeFehler(datei + ": the validation raised an exception: " + e.what());
    } catch (...) {
        throw EingabeFehler(datei + ": the validation raised an unknown exception");
    }
    const FallErgebnis ergebnis{datei, code, *gelesen.fall, pruefErgebnis};
    if (optionen.json)
        aus << ergebnisAlsJson(ergebnis) << '\n';
    else
        aus << ergebnisAlsText(ergebnis);
    aus.flush();
    return code == 0;
}

}  // namespace

int fuehreCheckAus(const CheckOptionen& optionen, std::ostream& aus, std::ostream& fehler) {
    try {
        if (!optionen.feldformate.empty()) setzeFeldformate(optionen.feldformate);
    } catch (const EingabeFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    const HostAusgaben hostAusgaben(optionen, fehler);
    GeladenesPlugin plugin;
    try {
        plugin = ladePlugin(optionen.plugin.empty() ? standardPluginPfad() : optionen.plugin);
    } catch (const PluginFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    bool unbrauchbar = false;
    bool alleBestanden = true;
    for (const std::string& datei : optionen.dateien) {
        try {
            if (!pruefeDatei(datei, optionen, plugin, aus)) alleBestanden = false;
        } catch (const EingabeFehler& e) {
            fehler << "pluvik: " << e.what() << '\n';
            unbrauchbar = true;
        }
    }
    return unbrauchbar ? 2 : alleBestanden ? 0 : 1;
}

}  // namespace pluvik::cli
