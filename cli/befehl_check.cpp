#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/befehle.h"
#include "cli/berichte.h"
#include "cli/ergebnis_puffer.h"
#include "cli/fehler_kanal.h"
#include "cli/feldformate_laden.h"
#include "cli/fortschritt.h"
#include "cli/zusammenfassung.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/feldnamen.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"
#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/auftrags_quelle.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::cli {

namespace {

constexpr const char* loggerNamen[] = {
    "quor.check.pluvik.PluvikPlugin", "pluvik.PluvikValidierungsService", "morvane.Morvane", "check.Vorsatz",
    "alpru42.CheckFormalePlausi",
};

// Loggers and dialog write into the caller's stream only while the command runs.
class HostAusgaben {
public:
    HostAusgaben(const CheckOptionen& optionen, FehlerKanal& kanal) : trace_(optionen.trace), dialog_(optionen.dialog) {
        const auto zeile = [&kanal](const std::string& text) { kanal.zeile(io::latin1NachUtf8(text)); };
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

class Stoppuhr {
public:
    double sekunden() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Passes each result on as it comes, in input order, and keeps the totals.
class Ausgabe : public stapel::Abgabe {
public:
    Ausgabe(ErgebnisPuffer& puffer, FehlerKanal& kanal, bool leise, const stapel::AuftragsQuelle& quelle,
            Fortschritt* fortschritt, const Stoppuhr& uhr)
        : puffer_(puffer), kanal_(kanal), leise_(leise), quelle_(quelle), fortschritt_(fortschritt), uhr_(uhr) {}

    void abgeben(const stapel::Erledigt& erledigt) override {
        puffer_.schreibe(erledigt.aus);
        if (!erledigt.fehler.empty()) {
            if (!erledigt.fehlerImErgebnis) ++ohneErgebnis_;
            if (!(leise_ && erledigt.fehlerImErgebnis)) kanal_.zeile("pluvik: " + erledigt.fehler);
        }
        zusammenfassung_.zaehle(erledigt);
        if (fortschritt_) fortschritt_->fall(uhr_.sekunden(), quelle_.umfang());
    }
    void leeren() override { puffer_.leere(); }

    const Zusammenfassung& zusammenfassung() const { return zusammenfassung_; }
    std::size_t ohneErgebnis() const { return ohneErgebnis_; }

private:
    ErgebnisPuffer& puffer_;
    FehlerKanal& kanal_;
    bool leise_;
    const stapel::AuftragsQuelle& quelle_;
    Fortschritt* fortschritt_;
    const Stoppuhr& uhr_;
    Zusammenfassung zusammenfassung_;
    std::size_t ohneErgebnis_ = 0;
};

unsigned parallelitaet(const CheckOptionen& optionen) {
    if (optionen.jobs > 0) return optionen.jobs;
    // Trace and dialog lines stay in case order.
    if (optionen.trace || optionen.dialog) return 1;
    // Measured to a file and to a pipe on idle cores: every core busy is fastest (bench/README.md).
    return stapel::verfuegbareKerne();
}

std::unique_ptr<stapel::AuftragsQuelle> auftraege(const CheckOptionen& optionen) {
    const stapel::Benennung benennung{optionen.standardEingabe, optionen.ersteZeile};
    if (!optionen.jsonl) return stapel::dateiAuftraege(optionen.dateien, benennung);
    std::vector<std::string> dateien = optionen.dateien;
    if (dateien.empty()) dateien.push_back("-");
    return stapel::zeilenAuftraege(std::move(dateien), benennung, optionen.maxZeile);
}

int ausgangsStatus(const CheckOptionen& optionen, const Ausgabe& ausgabe) {
    if (ausgabe.ohneErgebnis() > 0) return 2;
    if (optionen.exitZero) return 0;
    const Zusammenfassung& z = ausgabe.zusammenfassung();
    return z.eingabeFehler() > 0 ? 2 : z.nichtBestanden() > 0 ? 1 : 0;
}

}  // namespace

int fuehreCheckAus(const CheckOptionen& optionen, std::ostream& aus, std::ostream& fehler, Anschluss anschluss) {
    const std::string beginn = io::zeitpunktJetzt();
    std::optional<io::Feldformate> feldformate;
    try {
        feldformate = setzeFeldformate(optionen.feldformate, optionen.grenzen.maxEingabe);
    } catch (const io::EingabeFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    std::optional<io::Feldnamen> feldnamen;
    try {
        if (!optionen.feldnamen.empty()) feldnamen = io::leseFeldnamen(optionen.feldnamen, optionen.grenzen.maxEingabe);
    } catch (const io::EingabeFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    FehlerKanal kanal(fehler);
    const HostAusgaben hostAusgaben(optionen, kanal);
    laden::GeladenesPlugin plugin;
    try {
        plugin = laden::ladePlugin(optionen.plugin.empty() ? laden::standardPluginPfad() : optionen.plugin);
    } catch (const laden::PluginFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }

    const bool stapel = optionen.jsonl || optionen.dateien.size() > 1;
    // Results scrolling by on the same terminal are progress enough.
    const bool zeigeFortschritt = stapel && !optionen.quiet && anschluss.fehlerAmTerminal && !anschluss.ausAmTerminal;
    const bool zeigeZusammenfassung = optionen.summary || (stapel && !optionen.quiet && anschluss.fehlerAmTerminal);

    std::optional<Berichte> berichte;
    try {
        berichte.emplace(optionen.berichte);
    } catch (const io::BerichtsFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }

    const Stoppuhr uhr;
    const std::unique_ptr<stapel::AuftragsQuelle> quelle = auftraege(optionen);
    std::optional<Fortschritt> fortschritt;
    if (zeigeFortschritt) fortschritt.emplace(kanal);
    // Results on a terminal, or next to trace and dialog lines on stderr, go out one by one.
    ErgebnisPuffer puffer(anschluss.ausFd, aus, anschluss.ausAmTerminal || optionen.trace || optionen.dialog);
    Ausgabe ausgabe(puffer, kanal, optionen.quiet, *quelle, fortschritt ? &*fortschritt : nullptr, uhr);
    stapel::PruefRahmen rahmen{plugin, optionen.json, optionen.ohneRegistrierung, optionen.grenzen};
    rahmen.feldformate = feldformate ? &*feldformate : nullptr;
    rahmen.streng = optionen.streng;
    rahmen.html = berichte->html();
    rahmen.csv = berichte->csv();
    rahmen.felder = optionen.felder;
    rahmen.feldnamen = feldnamen ? &*feldnamen : nullptr;
    AbgabeMitBerichten mitBerichten(ausgabe, *berichte);
    stapel::Abgabe& abgabe = rahmen.html || rahmen.csv ? static_cast<stapel::Abgabe&>(mitBerichten) : ausgabe;
    try {
        stapel::fuehreStapelAus(
            *quelle, parallelitaet(optionen), optionen.jsonl ? stapel::zeilenJeBlock : 1,
            [&rahmen](const stapel::Auftrag& a, stapel::Erledigt& e) { stapel::pruefeAuftrag(a, rahmen, e); }, abgabe);
    } catch (const AusgabeFehler& e) {
        if (fortschritt) fortschritt->ende();
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    if (fortschritt) fortschritt->ende();
    if (zeigeZusammenfassung)
        for (const std::string& zeile : ausgabe.zusammenfassung().zeilen(uhr.sekunden())) kanal.zeile(zeile);
    try {
        berichte->abschliessen(
            berichtsLauf(optionen.dateien, optionen.standardEingabe, optionen.streng, plugin, beginn),
            ausgabe.zusammenfassung(), uhr.sekunden());
    } catch (const io::BerichtsFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    return ausgangsStatus(optionen, ausgabe);
}

}  // namespace pluvik::cli
