/*
 * Declares the command line of the HTTP service and starts the service from it. The first public
 * function ties each option to a field of the caller's ServeOptionen, which must therefore stay
 * alive until parsing is over. The second works on a copy, loads field formats, field names,
 * tokens and the plug-in, and passes them to http::Dienst, which then runs until it ends. The
 * service is given pointers and callbacks into these locals, so they are declared before it and
 * destroyed after it. A load step that fails with its own error type writes one line to standard
 * error and returns 2.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/befehle.h"
#include "cli/feldformate_laden.h"
#include "cli/gemeinsame_optionen.h"
#include "cli/zeilen_ausgabe.h"
#include "http/dienst.h"
#include "io/eingabe_fehler.h"
#include "io/feldnamen.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"

namespace pluvik::cli {

namespace {

// Footer of the command's help. Routes, limits and status codes are plain text here, tied to
// nothing in the service, so a change in behaviour has to be repeated by hand.
constexpr const char* endpunkte =
    "Endpunkte:\n"
    "  POST /v1/check[/NAME][?name=NAME]  ein Fall-Dokument (Content-Type: application/json): 200 und das\n"
    "                                     Ergebnisobjekt von `pluvik check --json` (\"datei\": NAME, Standard -);\n"
    "                                     ein Dokument, das sich nicht prüfen lässt: das Fehlerobjekt {\"fehler\",\n"
    "                                     \"art\", \"datei\", \"zeile\", \"spalte\", \"mitglied\", \"grund\", "
    "\"abhilfe\"}\n"
    "                                     mit 400, 413 über --max-input, 422 für eine nicht registrierte\n"
    "                                     Unterfallart oder ein solches Jahr; 415 ein anderer Content-Type; mit\n"
    "                                     ?format=html oder Accept: text/html der HTML-Bericht des Falls\n"
    "                                     (derselbe Status)\n"
    "  POST /v1/batch[/NAME][?name=NAME]  JSON Lines (application/x-ndjson): die Ergebniszeilen von\n"
    "                                     `pluvik check --jsonl`, gestreamt (chunked), \"quelle\": \"NAME:ZEILE\"\n"
    "  ?felder=alle|geaendert|keine       check und batch: die Felder, die ein JSON-Ergebnis wiedergibt, wie\n"
    "                                     --felder von check\n"
    "  GET  /v1/explain/NUMMER            das Objekt von `pluvik explain --json NUMMER` (404 für eine unbekannte)\n"
    "  GET  /v1/health                    Status, Versionen, Laufzeit (ohne Token)\n"
    "  GET  /metrics                      Prometheus-Textformat\n"
    "  GET  /                             eine Seite, um einen Fall einzufügen, hochzuladen oder auszuwählen und\n"
    "                                     seinen Bericht zu lesen\n"
    "Mit --token-file braucht jede Anfrage an /v1/ außer /v1/health und an /metrics \"Authorization: Bearer\n"
    "TOKEN\" (sonst 401). Über --max-in-flight oder --max-body-memory bekommt eine Prüfung oder ein Stapel\n"
    "503 mit Retry-After; ein Client, zu langsam für --header-timeout, --body-timeout oder --min-body-rate,\n"
    "bekommt 408. SIGTERM oder SIGINT: nichts Neues mehr annehmen, die laufenden Anfragen beenden (bis\n"
    "--drain-timeout), Rückgabewert 0. Eine Zugriffszeile je Anfrage auf stderr.\n"
    "  pluvik serve --listen 127.0.0.1:8080\n"
    "  curl --data-binary @examples/holzbau-2008.json -H 'Content-Type: application/json' \\\n"
    "       'http://127.0.0.1:8080/v1/check?name=holzbau-2008.json'\n"
    "Rückgabewert: 0 nach SIGTERM/SIGINT, 2, wenn der Dienst nicht starten kann (Plug-in, Feldformat-Tabelle,\n"
    "Feldnamen, Token-Datei, Adresse), oder bei falscher Benutzung.";

// One range for all time limits, from a millisecond to a day (86400 seconds). Zero lies outside
// it, so 0 cannot be used to switch a limit off.
void zeitOption(CLI::App& befehl, const char* name, double& ziel, const char* text) {
    befehl.add_option(name, ziel, text)->type_name("SEKUNDEN")->check(kommazahl(0.001, 86400.0));
}

// Chooses the one start line about access. Any token count above zero settles it, whatever the
// addresses are; without tokens, a single address beyond loopback is enough for the warning.
std::string zugangsZeile(const ServeOptionen& o, std::size_t tokens, const std::vector<http::LauschAdresse>& adressen) {
    if (tokens > 0)
        return "pluvik serve: Zugang nur mit Token (--token-file " + o.dienst.tokenDatei + ", " +
               std::to_string(tokens) + (tokens == 1 ? " Token)" : " Tokens)");
    for (const http::LauschAdresse& a : adressen)
        if (!a.loopback)
            return "pluvik serve: Warnung: ohne --token-file kann jeder prüfen, der " + a.text() +
                   " erreicht; --token-file verlangt ein Token";
    return "pluvik serve: ohne --token-file kein Zugangsschutz; nur über Loopback erreichbar";
}

}  // namespace

CLI::App* serveOptionen(CLI::App& app, ServeOptionen& o) {
    CLI::App* befehl = app.add_subcommand(
        "serve", "Fälle über HTTP prüfen: POST /v1/check, POST /v1/batch, eine Seite unter /, Status, Metriken");
    // Most options write straight into the service's own options; log form, field formats, field
    // names and plug-in path stay in o, because fuehreServeAus has to convert or load them first.
    http::DienstOptionen& d = o.dienst;
    // An option not given leaves its field as it was. The defaults quoted in these help texts are
    // literals, so they must be kept in step with the initial values of the fields.
    befehl
        ->add_option("--listen", d.lauschen,
                     "Adresse und Port, auf denen der Dienst hört, IPV4:PORT oder [IPV6]:PORT, mehrfach möglich; "
                     "Port 0 lässt das System wählen (Standard: 127.0.0.1:8080)")
        ->type_name("ADRESSE:PORT");
    befehl
        ->add_option("--threads", d.threads,
                     "Threads, die Anfragen bedienen und Fälle prüfen (Standard: die Zahl der Kerne)")
        ->type_name("N")
        ->check(ganzzahl(1, 4096));
    befehl
        ->add_option("--token-file", d.tokenDatei,
                     "Bearer-Tokens, eines je Zeile (# für Kommentare), je mindestens 16 Zeichen: jede Anfrage an /v1/ "
                     "außer /v1/health und an /metrics muss eines tragen")
        ->type_name("DATEI");
    befehl->add_flag("--ignore-registration", d.ohneRegistrierung,
                     "Auch Fälle prüfen, deren Unterfallart oder Jahr das Plug-in nicht registriert hat (sonst 422)");
    // The maxEingabe set among these limits also bounds the reading of the field format table and
    // the field names at start.
    grenzOptionen(*befehl, d.grenzen);
    // The quoted default is 64 MiB (64 * 1048576 = 67108864).
    befehl
        ->add_option("--max-line", d.maxZeile,
                     "Die längste Zeile eines Stapels in Bytes; eine längere bekommt ihre Fehlerzeile (Standard: "
                     "67108864)")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX));
    // The quoted default is 16 GiB, room for 256 lines of the default maximum length.
    befehl->add_option("--max-batch", d.maxStapel, "Der größte Körper eines Stapels in Bytes (Standard: 17179869184)")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX));
    // The upper bound is 16 MiB (16 << 20 = 16777216); the lower one keeps room for an ordinary
    // request line with a few fields.
    befehl
        ->add_option("--max-header", d.maxKopf,
                     "Anfragezeile und Kopffelder zusammen höchstens so viele Bytes; darüber 431 (Standard: 65536)")
        ->type_name("BYTES")
        ->check(ganzzahl(1024, std::size_t{16} << 20));
    zeitOption(*befehl, "--header-timeout", d.kopfZeit,
               "Sekunden vom ersten Byte einer Anfrage (bei einer neuen Verbindung: von ihrer Annahme) bis zum Ende "
               "ihres Kopfes; ein langsamerer Sender wird getrennt (Standard: 10)");
    zeitOption(*befehl, "--body-timeout", d.koerperZeit,
               "Sekunden für den ganzen Körper einer Prüfung, für jede Strecke des Körpers eines Stapels (siehe "
               "--min-body-rate) und für jedes Stück einer Antwort, bis es abgenommen ist; ein langsamerer Client "
               "bekommt 408 (Standard: 60)");
    // Works together with --body-timeout: at the quoted defaults a batch body must bring 1024 * 60
    // = 61440 bytes in each waiting period. Raising the timeout alone thus also raises the amount
    // due per period.
    befehl
        ->add_option("--min-body-rate", d.minKoerperRate,
                     "Bytes je Sekunde, die der Körper eines Stapels über jede Wartezeit von --body-timeout "
                     "mindestens bringen muss; ein langsamerer Sender wird getrennt (Standard: 1024)")
        ->type_name("BYTES")
        ->check(ganzzahl(1, std::uint64_t{1} << 30));
    zeitOption(*befehl, "--idle-timeout", d.leerlaufZeit,
               "Sekunden, die eine offen gehaltene Verbindung auf ihre nächste Anfrage warten darf (Standard: 30)");
    zeitOption(*befehl, "--drain-timeout", d.abschlussZeit,
               "Sekunden nach SIGTERM/SIGINT, in denen die laufenden Anfragen fertig werden (Standard: 30)");
    befehl
        ->add_option("--max-connections", d.maxVerbindungen,
                     "Höchstens so viele offene Verbindungen; eine weitere bekommt 503 und wird geschlossen "
                     "(Standard: 4096)")
        ->type_name("N")
        ->check(ganzzahl(1, 1000000));
    befehl
        ->add_option("--max-in-flight", d.maxImFlug,
                     "Höchstens so viele Fälle, die gerade geprüft werden (eine Prüfung, ein Stück eines Stapels; "
                     "nicht, während ihre Körper ankommen); darüber 503 mit Retry-After (Standard: 1024)")
        ->type_name("N")
        ->check(ganzzahl(1, 1000000));
    // The range check sees this value alone, so the relation to --max-input and --max-line named
    // in the help is not tested at this point. The quoted default of 256 MiB holds four lines of
    // the default maximum length.
    befehl
        ->add_option("--max-body-memory", d.maxKoerperSpeicher,
                     "So viele Bytes dürfen Anfragekörper über alle Verbindungen zusammen im Speicher halten; "
                     "darüber bekommt ein neuer Upload 503 mit Retry-After; mindestens --max-input und --max-line "
                     "(Standard: 268435456)")
        ->type_name("BYTES")
        ->check(ganzzahl(1, UINT64_MAX));
    // These words must match the comparisons in fuehreServeAus, where anything other than json and
    // none becomes text.
    befehl
        ->add_option("--log", o.protokoll,
                     "Zugriffszeilen auf stderr: text, json (ein JSON-Objekt je Zeile) oder none (Standard: text)")
        ->type_name("text|json|none")
        ->check(auswahl({"text", "json", "none"}));
    befehl
        ->add_option("--feldformate", o.feldformate,
                     "Feldformat-Tabelle statt der mitgelieferten (wie bei pluvik check)")
        ->type_name("DATEI");
    feldnamenOption(*befehl, o.feldnamen);
    pluginOption(*befehl, o.plugin);
    befehl->footer(endpunkte);
    return befehl;
}

int fuehreServeAus(const ServeOptionen& serve) {
    // The copy is needed because the log form and the pointers to the loaded tables are filled in
    // below, while the caller's options are const.
    ServeOptionen o = serve;
    o.dienst.protokoll = o.protokoll == "json"   ? http::ProtokollForm::json
                         : o.protokoll == "none" ? http::ProtokollForm::aus
                                                 : http::ProtokollForm::text;
    // Declared ahead of the service, since the callbacks given to it hold this object by
    // reference.
    ZeilenAusgabe kanal(STDERR_FILENO);
    std::optional<io::Feldformate> feldformate;
    try {
        feldformate = setzeFeldformate(o.feldformate, o.dienst.grenzen.maxEingabe);
        // Points into the local optional, which must not be reassigned or destroyed while the
        // service runs. A null pointer stands for no table of its own.
        o.dienst.feldformate = feldformate ? &*feldformate : nullptr;
    } catch (const io::EingabeFehler& e) {
        kanal.hinweis(std::string("pluvik: ") + e.what());
        return 2;
    }
    std::optional<io::Feldnamen> feldnamen;
    try {
        // Read only when a path was given; otherwise the optional stays empty and the service
        // receives a null pointer.
        if (!o.feldnamen.empty()) feldnamen = io::leseFeldnamen(o.feldnamen, o.dienst.grenzen.maxEingabe);
        o.dienst.feldnamen = feldnamen ? &*feldnamen : nullptr;
    } catch (const io::EingabeFehler& e) {
        kanal.hinweis(std::string("pluvik: ") + e.what());
        return 2;
    }
    // Stays empty without a token file, which is how the service is told that there are no tokens.
    // An unreadable file ends the start instead of opening the service without them.
    std::optional<http::Zugang> zugang;
    if (!o.dienst.tokenDatei.empty()) {
        try {
            zugang = http::Zugang::leseDatei(o.dienst.tokenDatei);
        } catch (const http::ZugangsFehler& e) {
            kanal.hinweis(std::string("pluvik serve: --token-file ") + e.what());
            return 2;
        }
    }
    laden::GeladenesPlugin plugin;
    try {
        plugin = laden::ladePlugin(o.plugin.empty() ? laden::standardPluginPfad() : o.plugin);
    } catch (const laden::PluginFehler& e) {
        kanal.hinweis(std::string("pluvik: ") + e.what());
        return 2;
    }
    // Counted now because zugang is moved into the service below and must not be asked afterwards.
    const std::size_t tokens = zugang ? zugang->anzahl() : 0;
    try {
        // Two separate callbacks: notices about the service itself, and access lines. Both end in
        // the same standard error channel.
        http::Dienst dienst(o.dienst, plugin, std::move(zugang),
                            http::DienstAusgabe{[&kanal](std::string_view z) { kanal.hinweis(z); },
                                                [&kanal](std::string_view z) { kanal.zugriff(z); }});
        const std::vector<http::LauschAdresse> adressen = dienst.adressen();
        for (const http::LauschAdresse& a : adressen) kanal.hinweis("pluvik serve: hört auf http://" + a.text() + "/");
        kanal.hinweis("pluvik serve: " + std::to_string(dienst.threads()) + " Threads, Plug-in " +
                      io::latin1NachUtf8(plugin.produktVersion) + " (" + plugin.pfad + ")");
        kanal.hinweis(zugangsZeile(o, tokens, adressen));
        // Returns only when the service has ended, so the lines about addresses and access must
        // come before it and the closing line after it.
        dienst.laufe(true);
        kanal.hinweis("pluvik serve: beendet");
        return 0;
    } catch (const http::DienstFehler& e) {
        // Covers both construction and running, so a DienstFehler from either gives one line and
        // status 2.
        kanal.hinweis(std::string("pluvik serve: ") + e.what());
        return 2;
    }
}

}  // namespace pluvik::cli
