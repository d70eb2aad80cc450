#include <unistd.h>

#include <CLI/CLI.hpp>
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

constexpr const char* endpunkte =
    "Endpoints:\n"
    "  POST /v1/check[/NAME][?name=NAME]  one case document (Content-Type: application/json): 200 and the\n"
    "                                     result object of `pluvik check --json` (\"datei\": NAME, default -);\n"
    "                                     400 {\"fehler\", \"art\", \"zeile\", \"spalte\"} for an unusable document,\n"
    "                                     413 past --max-input, 415 another content type, 422 an unregistered\n"
    "                                     case type or year; with ?format=html or Accept: text/html the\n"
    "                                     HTML report of the case (same status)\n"
    "  POST /v1/batch[/NAME][?name=NAME]  JSON Lines (application/x-ndjson): the result lines of\n"
    "                                     `pluvik check --jsonl`, streamed (chunked), \"quelle\": \"NAME:LINE\"\n"
    "  ?felder=alle|geaendert|keine       check and batch: the fields a JSON result echoes, as --felder of check\n"
    "  GET  /v1/explain/NUMBER            the object of `pluvik explain --json NUMBER` (404 for an unknown one)\n"
    "  GET  /v1/health                    status, versions, uptime\n"
    "  GET  /metrics                      Prometheus text format\n"
    "  GET  /                             a page to paste, upload or pick a case and read its report\n"
    "With --token-file every /v1/ request and /metrics needs \"Authorization: Bearer TOKEN\" (else 401).\n"
    "Past --max-in-flight or --max-body-memory a check or batch gets 503 with Retry-After; a client too\n"
    "slow for --header-timeout, --body-timeout or --min-body-rate gets 408. SIGTERM or SIGINT: accept\n"
    "nothing more, finish the requests in flight (up to --drain-timeout), exit 0. One access line per\n"
    "request on stderr.\n"
    "  pluvik serve --listen 127.0.0.1:8080\n"
    "  curl --data-binary @examples/holzbau-2008.json -H 'Content-Type: application/json' \\\n"
    "       'http://127.0.0.1:8080/v1/check?name=holzbau-2008.json'\n"
    "Exit status: 0 after SIGTERM/SIGINT, 2 when the service cannot start (plug-in, field-format table,\n"
    "field labels, token file, address) or for bad usage.";

void zeitOption(CLI::App& befehl, const char* name, double& ziel, const char* text) {
    befehl.add_option(name, ziel, text)->type_name("SECONDS")->check(CLI::Range(0.001, 86400.0));
}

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
        "serve", "Check cases over HTTP: POST /v1/check, POST /v1/batch, a page at /, health, metrics");
    http::DienstOptionen& d = o.dienst;
    befehl
        ->add_option("--listen", d.lauschen,
                     "Address and port to listen on, IPV4:PORT or [IPV6]:PORT, repeatable; port 0 lets the "
                     "system choose (default: 127.0.0.1:8080)")
        ->type_name("ADDR:PORT");
    befehl->add_option("--threads", d.threads, "Threads that serve requests and check cases (default: the cores)")
        ->type_name("N")
        ->check(CLI::Range(1u, 4096u));
    befehl
        ->add_option("--token-file", d.tokenDatei,
                     "Bearer tokens, one a line (# comments), at least 16 characters each: every /v1/ request and "
                     "/metrics must carry one")
        ->type_name("FILE");
    befehl->add_flag("--ignore-registration", d.ohneRegistrierung,
                     "Check cases whose case type or year the plug-in did not register (else 422)");
    grenzOptionen(*befehl, d.grenzen);
    befehl
        ->add_option("--max-line", d.maxZeile,
                     "The longest line of a batch in bytes; a longer one gets its error line (default: 67108864)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    befehl->add_option("--max-batch", d.maxStapel, "The largest batch body in bytes (default: 17179869184)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    befehl
        ->add_option("--max-header", d.maxKopf,
                     "The longest request line and header fields together, in bytes; past it 431 (default: 65536)")
        ->type_name("BYTES")
        ->check(CLI::Range(std::size_t{1024}, std::size_t{16} << 20));
    zeitOption(*befehl, "--header-timeout", d.kopfZeit,
               "Seconds from a request's first byte (a new connection: from its accept) to the end of its header; "
               "a slower sender is cut off (default: 10)");
    zeitOption(*befehl, "--body-timeout", d.koerperZeit,
               "Seconds for the whole body of a check, for each stretch of a batch's body (see --min-body-rate), "
               "and for each piece of an answer to be taken; a slower client gets 408 (default: 60)");
    befehl
        ->add_option("--min-body-rate", d.minKoerperRate,
                     "Bytes per second a batch's body must bring over each --body-timeout spent waiting for it; a "
                     "slower sender is cut off (default: 1024)")
        ->type_name("BYTES")
        ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 30));
    zeitOption(*befehl, "--idle-timeout", d.leerlaufZeit,
               "Seconds a kept-alive connection may wait for its next request (default: 30)");
    zeitOption(*befehl, "--drain-timeout", d.abschlussZeit,
               "Seconds after SIGTERM/SIGINT for the requests in flight to finish (default: 30)");
    befehl
        ->add_option("--max-connections", d.maxVerbindungen,
                     "Open connections at most; one more gets 503 and is closed (default: 4096)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1000000}));
    befehl
        ->add_option("--max-in-flight", d.maxImFlug,
                     "Cases being checked at once at most (a check, a piece of a batch; not while their bodies "
                     "arrive); past it 503 with Retry-After (default: 1024)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1000000}));
    befehl
        ->add_option("--max-body-memory", d.maxKoerperSpeicher,
                     "Bytes that request bodies may hold in memory at once, across all connections; past it a new "
                     "upload gets 503 with Retry-After; at least --max-input and --max-line (default: 268435456)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    befehl
        ->add_option("--log", o.protokoll,
                     "Access lines on stderr: text, json (one JSON object a line) or none (default: text)")
        ->type_name("FORM")
        ->check(CLI::IsMember({"text", "json", "none"}));
    befehl
        ->add_option("--feldformate", o.feldformate,
                     "Field-format table replacing the bundled one (as for pluvik check)")
        ->type_name("FILE");
    feldnamenOption(*befehl, o.feldnamen);
    pluginOption(*befehl, o.plugin);
    befehl->footer(endpunkte);
    return befehl;
}

int fuehreServeAus(const ServeOptionen& serve) {
    ServeOptionen o = serve;
    o.dienst.protokoll = o.protokoll == "json"   ? http::ProtokollForm::json
                         : o.protokoll == "none" ? http::ProtokollForm::aus
                                                 : http::ProtokollForm::text;
    ZeilenAusgabe kanal(STDERR_FILENO);
    std::optional<io::Feldformate> feldformate;
    try {
        feldformate = setzeFeldformate(o.feldformate, o.dienst.grenzen.maxEingabe);
        o.dienst.feldformate = feldformate ? &*feldformate : nullptr;
    } catch (const io::EingabeFehler& e) {
        kanal.hinweis(std::string("pluvik: ") + e.what());
        return 2;
    }
    std::optional<io::Feldnamen> feldnamen;
    try {
        if (!o.feldnamen.empty()) feldnamen = io::leseFeldnamen(o.feldnamen, o.dienst.grenzen.maxEingabe);
        o.dienst.feldnamen = feldnamen ? &*feldnamen : nullptr;
    } catch (const io::EingabeFehler& e) {
        kanal.hinweis(std::string("pluvik: ") + e.what());
        return 2;
    }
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
    const std::size_t tokens = zugang ? zugang->anzahl() : 0;
    try {
        http::Dienst dienst(o.dienst, plugin, std::move(zugang),
                            http::DienstAusgabe{[&kanal](std::string_view z) { kanal.hinweis(z); },
                                                [&kanal](std::string_view z) { kanal.zugriff(z); }});
        const std::vector<http::LauschAdresse> adressen = dienst.adressen();
        for (const http::LauschAdresse& a : adressen) kanal.hinweis("pluvik serve: hört auf http://" + a.text() + "/");
        kanal.hinweis("pluvik serve: " + std::to_string(dienst.threads()) + " Threads, Plug-in " +
                      io::latin1NachUtf8(plugin.produktVersion) + " (" + plugin.pfad + ")");
        kanal.hinweis(zugangsZeile(o, tokens, adressen));
        dienst.laufe(true);
        kanal.hinweis("pluvik serve: beendet");
        return 0;
    } catch (const http::DienstFehler& e) {
        kanal.hinweis(std::string("pluvik serve: ") + e.what());
        return 2;
    }
}

}  // namespace pluvik::cli
