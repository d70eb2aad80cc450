/*
 * Carries out one check run, from parsed options to exit status. Field formats, field names and
 * the plug-in are loaded first, then the result target and the reports are opened, and only then
 * does the batch runner take jobs from a source and hand finished ones to Ausgabe. Results pass
 * through a buffer to the target's descriptor, while messages share one error channel. The totals
 * kept in Ausgabe feed the summary, the reports and the exit status. The objects involved are
 * locals of one function that refer to each other, so the order of their declarations matters.
 */
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/anhalte_signale.h"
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
#include "io/systemfehler.h"
#include "laden/plugin_lader.h"
#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"
#include "stapel/anhalten.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/auftrags_quelle.h"
#include "stapel/fortsetzung.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::cli {

namespace {

// With trace on, a line sink is registered under each of these names; a logger left out here gets
// none from this command.
constexpr const char* loggerNamen[] = {
    "quor.check.pluvik.PluvikPlugin", "pluvik.PluvikValidierungsService", "morvane.Morvane", "check.Vorsatz",
    "alpru42.CheckFormalePlausi",
};

// Loggers and dialog write into the caller's stream only while the command runs.
class HostAusgaben {
public:
    // The two flags are copied so that the destructor undoes just what this constructor switched
    // on.
    HostAusgaben(const CheckOptionen& optionen, FehlerKanal& kanal) : trace_(optionen.trace), dialog_(optionen.dialog) {
        // Text arrives as Latin-1 and leaves as UTF-8. The lambda holds the channel by reference,
        // so the channel must outlive every registration made with it.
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
            // The handler goes before the permission is withdrawn, the reverse of the setup. Left
            // in place, it would keep a reference to a channel that is gone once the command
            // returns.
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

// Runs from its construction. The steady clock keeps a change of the system time from bending the
// measured seconds.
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

    // The result text is written before the matching error line, and the case is counted after
    // both. If writing throws, the case is therefore missing from the totals.
    void abgeben(const stapel::Erledigt& erledigt) override {
        puffer_.schreibe(erledigt.aus.text());
        if (!erledigt.fehler.empty()) {
            // An error that is not part of the result text is counted apart, because it forces
            // exit status 2 even under exitZero. Quiet mode drops only messages the result already
            // carries, so a case without a result is still reported.
            if (!erledigt.fehlerImErgebnis) ++ohneErgebnis_;
            if (!(leise_ && erledigt.fehlerImErgebnis)) kanal_.zeile("pluvik: " + erledigt.fehler);
        }
        zusammenfassung_.zaehle(erledigt);
        if (fortschritt_) fortschritt_->fall(uhr_.sekunden(), quelle_.umfang());
    }
    void leeren() override { puffer_.leere(); }
    // A result the output of a resumed batch already holds.
    void uebernimm(const stapel::Erledigt& erledigt) { zusammenfassung_.zaehleUebernommen(erledigt); }

    Zusammenfassung& zusammenfassung() { return zusammenfassung_; }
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

// An explicit job count wins over everything: jobs 4 with trace gives 4, jobs 0 with trace gives
// 1, and jobs 0 alone gives the available cores.
unsigned parallelitaet(const CheckOptionen& optionen) {
    if (optionen.jobs > 0) return optionen.jobs;
    // Trace and dialog lines stay in case order.
    if (optionen.trace || optionen.dialog) return 1;
    // Measured to a file and to a pipe on idle cores: every core busy is fastest (bench/README.md).
    return stapel::verfuegbareKerne();
}

// Only JSON Lines input falls back to standard input: no files with jsonl gives the single entry
// "-", no files without it gives an empty list.
std::vector<std::string> eingaben(const CheckOptionen& optionen) {
    std::vector<std::string> dateien = optionen.dateien;
    if (dateien.empty() && optionen.jsonl) dateien.push_back("-");
    return dateien;
}

std::unique_ptr<stapel::AuftragsQuelle> auftraege(const CheckOptionen& optionen) {
    const stapel::Benennung benennung{optionen.standardEingabe, optionen.ersteZeile};
    if (!optionen.jsonl) return stapel::dateiAuftraege(optionen.dateien, benennung);
    return stapel::zeilenAuftraege(eingaben(optionen), benennung, optionen.maxZeile, optionen.maxStapel);
}

// Where the results go: standard output, or the file of -o, made new or (resuming) kept to be
// appended to. Closed at the end.
class ErgebnisZiel {
public:
    // The descriptor passed in stays the caller's: eigenes_ is false, so neither the destructor
    // nor schliesse() closes it.
    explicit ErgebnisZiel(int standard) : fd_(standard) {}
    ~ErgebnisZiel() {
        // Reached with eigenes_ still set only when the command leaves early; after schliesse()
        // there is nothing left to close.
        if (eigenes_) ::close(fd_);
    }
    ErgebnisZiel(const ErgebnisZiel&) = delete;
    ErgebnisZiel& operator=(const ErgebnisZiel&) = delete;

    // Throws io::EingabeFehler naming what is wrong.
    void oeffne(const CheckOptionen& optionen) {
        const std::string& pfad = optionen.ausgabe;
        if (pfad.empty() || pfad == "-") return;
        // O_TRUNC on an input would lose it before it is read.
        struct stat ziel {};
        // Device and inode are compared instead of names, so a link or another spelling of the
        // same path is caught too. A target that does not exist yet has nothing to lose and skips
        // the comparison.
        if (::stat(pfad.c_str(), &ziel) == 0)
            for (const std::string& eingabe : eingaben(optionen)) {
                struct stat info {};
                // For "-" the open descriptor is examined, which also catches an output file
                // redirected into standard input. An input that cannot be examined is passed over
                // here.
                const int ergebnis = eingabe == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(eingabe.c_str(), &info);
                if (ergebnis == 0 && info.st_dev == ziel.st_dev && info.st_ino == ziel.st_ino)
                    throw io::EingabeFehler(pfad + " ist eine der Eingaben; die Ergebnisse brauchen eine eigene Datei");
            }
        // O_APPEND puts each write at the current end of the file, which stays right after a
        // resumed file has been cut back.
        const int art = optionen.fortsetzen ? O_RDWR | O_APPEND : O_WRONLY | O_TRUNC;
        const int fd = ::open(pfad.c_str(), art | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) throw io::EingabeFehler(pfad + ": nicht schreibbar: " + io::systemFehlerText(errno));
        // Ownership is taken before the check below, so that the destructor closes the descriptor
        // if that check throws.
        fd_ = fd;
        eigenes_ = true;
        struct stat info {};
        if (optionen.fortsetzen && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)))
            throw io::EingabeFehler(pfad + ": --fortsetzen braucht eine gewöhnliche Datei");
    }
    int fd() const { return fd_; }
    bool amTerminal(bool standardAmTerminal) const { return eigenes_ ? ::isatty(fd_) == 1 : standardAmTerminal; }
    // Throws AusgabeFehler when the last writes fail only now.
    void schliesse() {
        if (!eigenes_) return;
        // Cleared before closing, so the destructor cannot close the same number again after a
        // failure, when it may already belong to another file. EINTR is not taken as a write
        // error.
        eigenes_ = false;
        if (::close(fd_) != 0 && errno != EINTR)
            throw AusgabeFehler("die Ergebnisse lassen sich nicht schreiben: " + io::systemFehlerText(errno));
    }

private:
    int fd_;
    bool eigenes_ = false;
};

// How the rest of a stopped batch is checked.
std::string fortsetzenHinweis(const CheckOptionen& optionen) {
    // Only JSON Lines batches get a hint; for plain files the text is empty and the message simply
    // ends.
    if (!optionen.jsonl) return {};
    if (optionen.fortsetzen) return " (derselbe Aufruf prüft den Rest)";
    if (!optionen.ausgabe.empty() && optionen.ausgabe != "-")
        return " (derselbe Aufruf mit --fortsetzen prüft den Rest)";
    return " (dieselben Eingaben mit -o DATEI --fortsetzen prüfen den Rest)";
}

// The first matching rule decides. A stopped batch gives 3 even if cases failed, and a missing
// result gives 2 even with exitZero. Otherwise input errors (2) outrank failed cases (1).
int ausgangsStatus(const CheckOptionen& optionen, const Ausgabe& ausgabe, const stapel::AuftragsQuelle& quelle) {
    if (quelle.vorzeitigBeendet()) return 3;
    if (ausgabe.ohneErgebnis() > 0) return 2;
    if (optionen.exitZero) return 0;
    const Zusammenfassung& z = ausgabe.zusammenfassung();
    return z.eingabeFehler() > 0 ? 2 : z.nichtBestanden() > 0 ? 1 : 0;
}

}  // namespace

int fuehreCheckAus(const CheckOptionen& optionen, std::ostream& aus, std::ostream& fehler, Anschluss anschluss) {
    const std::string beginn = io::zeitpunktJetzt();
    // From the start, so that a stop before the batch still ends it in order.
    std::optional<AnhalteSignale> anhalteSignale;
    try {
        anhalteSignale.emplace();
    } catch (const std::system_error& e) {
        fehler << "pluvik: " << io::systemFehlerText(e.code().value()) << '\n';
        return 2;
    }
    // Lives until the function returns, because rahmen later holds a plain pointer to its content.
    // The same goes for feldnamen.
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
    // Stands between channel and plug-in on purpose: lines written while the plug-in loads already
    // have their sinks, and on return these are removed after plugin is destroyed but before kanal
    // is.
    const HostAusgaben hostAusgaben(optionen, kanal);
    laden::GeladenesPlugin plugin;
    try {
        plugin = laden::ladePlugin(optionen.plugin.empty() ? laden::standardPluginPfad() : optionen.plugin);
    } catch (const laden::PluginFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    // Opened only after the plug-in has loaded, since opening may truncate: a failed load leaves
    // an existing result file as it was.
    ErgebnisZiel ziel(anschluss.ausFd);
    try {
        ziel.oeffne(optionen);
    } catch (const io::EingabeFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    const bool ausAmTerminal = ziel.amTerminal(anschluss.ausAmTerminal);

    const bool stapel = optionen.jsonl || optionen.dateien.size() > 1;
    // Results scrolling by on the same terminal are progress enough.
    const bool zeigeFortschritt = stapel && !optionen.quiet && anschluss.fehlerAmTerminal && !ausAmTerminal;
    // Three files with stderr on a terminal get a summary unasked; a single file gets one only
    // with the summary option.
    const bool zeigeZusammenfassung = optionen.summary || (stapel && !optionen.quiet && anschluss.fehlerAmTerminal);

    std::optional<Berichte> berichte;
    try {
        BerichtsOptionen berichtsOptionen = optionen.berichte;
        berichtsOptionen.csvAnhaengen = optionen.fortsetzen;
        berichte.emplace(berichtsOptionen);
    } catch (const io::BerichtsFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }

    // Started after the setup, so the reported seconds leave out the loading of the plug-in.
    const Stoppuhr uhr;
    std::unique_ptr<stapel::AuftragsQuelle> quelle = auftraege(optionen);
    std::optional<Fortschritt> fortschritt;
    if (zeigeFortschritt) fortschritt.emplace(kanal);
    // Results on a terminal, or next to trace and dialog lines on stderr, go out one by one.
    ErgebnisPuffer puffer(ziel.fd(), aus, ausAmTerminal || optionen.trace || optionen.dialog);
    Ausgabe ausgabe(puffer, kanal, optionen.quiet, *quelle, fortschritt ? &*fortschritt : nullptr, uhr);
    if (optionen.fortsetzen) {
        ausgabe.zusammenfassung().fortgesetzt();
        try {
            // Results found in the earlier output are only counted through this callback, not
            // written again, so the totals cover the whole batch.
            stapel::Fortsetzung fortsetzung{optionen.ausgabe, optionen.berichte.csv, optionen.streng,
                                            [&ausgabe](const stapel::Erledigt& e) { ausgabe.uebernimm(e); }};
            // ausgabe was bound to the source before it is wrapped here and goes on reading
            // umfang() from that inner object, so the wrapper has to keep it alive.
            quelle = stapel::fortgesetzteAuftraege(std::move(quelle), std::move(fortsetzung));
        } catch (const io::EingabeFehler& e) {
            kanal.zeile(std::string("pluvik: ") + e.what());
            return 2;
        } catch (const stapel::FortsetzungsFehler& e) {
            kanal.zeile(std::string("pluvik: ") + e.what());
            return 2;
        }
    }
    stapel::PruefRahmen rahmen{plugin, optionen.json, optionen.ohneRegistrierung, optionen.grenzen};
    rahmen.feldformate = feldformate ? &*feldformate : nullptr;
    rahmen.streng = optionen.streng;
    rahmen.html = berichte->html();
    rahmen.csv = berichte->csv();
    rahmen.felder = optionen.felder;
    rahmen.feldnamen = feldnamen ? &*feldnamen : nullptr;
    AbgabeMitBerichten mitBerichten(ausgabe, *berichte);
    // The report wrapper takes part only when an HTML or CSV report is wanted. The cast gives both
    // branches the common base type.
    stapel::Abgabe& abgabe = rahmen.html || rahmen.csv ? static_cast<stapel::Abgabe&>(mitBerichten) : ausgabe;
    try {
        // Lines are handed out in blocks, files one at a time. Every call of the lambda uses the
        // same rahmen by reference, so it must not change once the run has begun.
        stapel::fuehreStapelAus(
            *quelle, parallelitaet(optionen), optionen.jsonl ? stapel::zeilenJeBlock : 1,
            [&rahmen](const stapel::Auftrag& a, stapel::Erledigt& e) { stapel::pruefeAuftrag(a, rahmen, e); }, abgabe);
        // Closed inside the try block, so that a write error surfacing at close still ends with
        // status 2 instead of a normal summary.
        ziel.schliesse();
    } catch (const AusgabeFehler& e) {
        if (fortschritt) fortschritt->ende();
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    } catch (const stapel::FortsetzungsFehler& e) {
        if (fortschritt) fortschritt->ende();
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    } catch (const io::EingabeFehler& e) {
        // The output or the CSV report of a resumed batch could not be read or cut back.
        if (fortschritt) fortschritt->ende();
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    if (fortschritt) fortschritt->ende();
    // Being stopped is not an error path: summary and reports still follow, and ausgangsStatus
    // turns it into 3.
    if (quelle->vorzeitigBeendet())
        kanal.zeile("pluvik: durch " + signalName(stapel::angehalten()) +
                    " angehalten: jeder gelesene Fall hat sein Ergebnis, die Eingaben sind nicht zu Ende gelesen" +
                    fortsetzenHinweis(optionen));
    if (zeigeZusammenfassung)
        for (const std::string& zeile : ausgabe.zusammenfassung().zeilen(uhr.sekunden())) kanal.zeile(zeile);
    try {
        // Comes last because the reports take the final totals. A failure here returns 2, whatever
        // status the cases would have given.
        berichte->abschliessen(
            berichtsLauf(optionen.dateien, optionen.standardEingabe, optionen.streng, plugin, beginn),
            ausgabe.zusammenfassung(), uhr.sekunden());
    } catch (const io::BerichtsFehler& e) {
        kanal.zeile(std::string("pluvik: ") + e.what());
        return 2;
    }
    return ausgangsStatus(optionen, ausgabe, *quelle);
}

}  // namespace pluvik::cli
