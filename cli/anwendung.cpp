#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <map>

#include "cli/befehle.h"
#include "cli/gemeinsame_optionen.h"
#include "io/naechster_name.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::cli {

namespace {

constexpr const char* beschreibung =
    "pluvik: checks trade-tax declaration cases (GewSt, case type 20, years 1999 to 2010) with the "
    "pluvik validation plug-in.";

constexpr const char* ausgang =
    "Exit status: 0 every case passed, 1 at least one case did not pass, 2 bad usage or an input "
    "that cannot be used (stderr names the file and what is wrong); 3 check durch SIGTERM oder SIGINT angehalten.";

std::string fallDatei() {
    return "Case file (JSON, UTF-8, a byte order mark allowed; every text must consist of Latin-1 characters):\n"
           "  {\"unterfallart\": 20, \"zeitraum\": 2008, \"zeitraumFormat\": \"YYYY\", \"id\": \"A-17\",\n"
           "   \"fall\": {\"vorsatzCode\": \"1\", \"finanzamtsnummer\": 2801, \"ordnungsbegriffArt\": \"S\",\n"
           "            \"teil1\": \"2801012345678\"},\n"
           "   \"felder\": {\"4000101\": \"Holzbau GmbH\", \"4003701/3\": \"100\", \"0200003/12/2\": \"abc\"}}\n"
           "  unterfallart    required; an integer code or a text\n"
           "  zeitraum        required; an integer read against zeitraumFormat (default \"YYYY\")\n"
           "  id              optional; a text or an integer, echoed in the result\n"
           "  fall            optional header data, every member optional:\n"
           "                  texts (default \"\") vorsatzCode, ordnungsbegriffArt, teil1, teil2, teil3,\n"
           "                  angabeA to angabeE, angabeG, angabeI to angabeM;\n"
           "                  integers (default 0) finanzamtsnummer, angabeF;\n"
           "                  timestamps \"YYYY-MM-DDTHH:MM:SS\" ersterZeitpunkt, zweiterZeitpunkt (default none);\n"
           "                  datenLieferant [name, street, postcode, town]; vordrucke [form names]\n"
           "  felder          \"Feldkennung[/Zeile[/Instanz]]\" (decimal; Zeile and Instanz default to 1):\n"
           "                  a text or an integer; the order is the case's field order\n"
           "  Unknown members, wrong types, malformed keys or timestamps and duplicate keys are input errors.\n"
           "  So is a document past a limit (nothing is cut): --max-input, --max-depth, --max-fields,\n"
           "  --max-value; with --jsonl also --max-line.\n"
           "\n"
           "Output: per case \"FILE: bestanden\" or \"FILE: nicht bestanden (N Meldungen)\" and a line per report\n"
           "(error number, fields as Feldkennung/Zeile/Instanz or (Erklärung) for the whole declaration, the\n"
           "German description, in brackets the values the rule read: \"(Zeile 3: 20.000)\") and per notice.\n"
           "With --json one object per case and line:\n"
           "  {\"datei\", \"id\"?, \"ergebnis\", \"registriert\"?, \"meldungen\": [{\"art\", \"fehlerart\",\n"
           "   \"fehlernummer\", \"text\", \"felder\", \"werte\": [{\"feld\", \"wert\", \"herkunft\"}]}], "
           "\"hinweise\"?,\n"
           "   \"felder\": {\"Feldkennung/Zeile/Instanz\": value}, \"fall\": {\"teil1\", \"teil2\", \"teil3\", "
           "\"angabeH\"}}\n"
           "  (members with ? only when they have something to say); a file that cannot be used gets\n"
           "  {\"datei\", \"fehler\"}.\n"
           "\n"
           "Notices: after the run, every input value that its field's format letter (bundled table or\n"
           "--feldformate) cannot read gets a notice (\"hinweise\"; a \"Hinweis\" line in text). Letters\n"
           "G M N O U: a whole number (sign and digits, surrounding blanks allowed; not \"60 000\",\n"
           "\"60.000,00\", \"1e5\"); % F P R S V: a decimal number (at most one \",\" or \".\" followed by\n"
           "digits); any other letter: any text; the empty text fits every letter. Notices do not change\n"
           "the plug-in's result; with --streng a case with notices counts as not passed.\n"
           "\n"
           "Batches: --jsonl reads JSON Lines (one case document per line; no FILE reads standard input) and\n"
           "writes one JSON line per case in input order, with \"quelle\": \"FILE:LINE\" in place of \"datei\".\n"
           "Blank lines are skipped (but counted). A line that cannot be used gets the result line\n"
           "  {\"quelle\": \"FILE:LINE\", \"fehler\": \"FILE:LINE[:COLUMN]: what is wrong\"}\n"
           "and the same text on stderr; every other line is still checked. Input is read line by line and\n"
           "at most " +
           std::to_string(stapel::auftraegeImFlug(1)) +
           " x N cases are in flight, so memory stays bounded. Results are written in blocks of\n"
           "about 1 MiB, and all of them before the command waits for input that has not arrived. No state\n"
           "passes between lines: the mode is a filter from standard input to standard output, to be spread\n"
           "over processes or hosts. --felder geaendert or keine leaves out the fields the run did not touch.\n"
           "-j N checks N cases at once on N threads; results and their order are the same for every N.\n"
           "On a terminal (stderr, with stdout elsewhere) a batch shows a progress line; at its end a summary\n"
           "goes to stderr when stderr is a terminal, or always with --summary. Neither with --quiet.\n"
           "--html FILE and --csv FILE write reports of the run beside the results.\n"
           "  pluvik check --jsonl faelle.jsonl > ergebnisse.jsonl\n"
           "  cat faelle.jsonl | pluvik check --jsonl -j 8 - > ergebnisse.jsonl\n"
           "  pluvik check --html bericht.html --csv befunde.csv examples/*.json\n"
           "\n"
           "Speicher eines Stapels: höchstens " +
           std::to_string(stapel::auftraegeImFlug(1)) + " x N Fälle mit " +
           std::to_string(stapel::zeilenBytesImFlug(1) >> 20) +
           " x N MiB Zeilen sind gelesen, aber noch nicht geschrieben,\n"
           "Zeilen über " +
           std::to_string(stapel::behaltenerPlatz >> 10) + " KiB zusammen höchstens " +
           std::to_string(stapel::langeZeilenImFlug >> 20) +
           " MiB (eine längere allein); von einer Zeile über --max-line\n"
           "wird nur bis zur Grenze gehalten, der Rest beim Lesen übersprungen. --max-batch begrenzt alle\n"
           "Eingaben zusammen.\n"
           "SIGTERM oder SIGINT: pluvik liest nicht weiter, prüft und schreibt die gelesenen Fälle, zeigt die\n"
           "Zusammenfassung und endet mit Status 3; jede Ausgabe endet mit einer ganzen Zeile, nach SIGKILL\n"
           "ist höchstens die letzte angefangen. Ein zweites Signal beendet sofort. Fortsetzen:\n"
           "  pluvik check --jsonl faelle.jsonl -o ergebnisse.jsonl --fortsetzen\n"
           "übernimmt die ganzen Ergebniszeilen, prüft nur die übrigen Zeilen und hängt sie an; danach ist\n"
           "die Datei Byte für Byte die eines ganzen Laufs. Zusammenfassung und Status zählen den ganzen Stapel.\n";
}

constexpr const char* ausgangStapel =
    "Exit status: 0 every case passed, 1 at least one case did not pass, 2 bad usage, a plug-in or\n"
    "field-format table that cannot be used, an input (file or line) that cannot be used, or a report\n"
    "that cannot be written.\n"
    "With --exit-zero: 0 whenever every input got its result line (2 still for bad usage, the plug-in,\n"
    "the field-format table, the reports, and inputs without a result line, such as unreadable files).\n"
    "3: durch SIGTERM oder SIGINT angehalten, bevor die Eingaben zu Ende gelesen waren (auch mit --exit-zero).";

void checkOptionen(CLI::App& befehl, CheckOptionen& check) {
    befehl.add_option("FILE", check.dateien,
                      "Case files, checked in order; - reads standard input. With --jsonl: JSON Lines "
                      "inputs (default: standard input)");
    befehl.add_flag("--json", check.json, "One JSON result object per case and line instead of text");
    befehl.add_flag("--jsonl", check.jsonl,
                    "Inputs are JSON Lines, one case per line; one JSON result line per case (implies JSON output)");
    befehl
        .add_option("--felder", check.felder,
                    "The fields a JSON result echoes under \"felder\": alle (every field of the case after the run), "
                    "geaendert (only those the run added or whose value it changed), keine (an empty object); "
                    "the findings, the summary and the exit status are the same (default: alle)")
        ->type_name("alle|geaendert|keine")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, io::FelderAuswahl>{{"alle", io::FelderAuswahl::alle},
                                                     {"geaendert", io::FelderAuswahl::geaendert},
                                                     {"keine", io::FelderAuswahl::keine}}));
    befehl
        .add_option("-j,--jobs", check.jobs,
                    "Check N cases at once on N threads (default: the number of cores; 1 with --trace or --dialog)")
        ->type_name("N")
        ->check(ganzzahl(1, 4096));
    befehl.add_flag("-q,--quiet", check.quiet,
                    "No progress line, no summary, and no stderr line for a bad input that has its result line");
    befehl.add_flag("--summary", check.summary,
                    "Print the summary (cases, passed, not passed, with notices, input errors, the error numbers "
                    "of most cases) to stderr at the end, also when stderr is not a terminal");
    befehl.add_flag("--exit-zero", check.exitZero,
                    "Exit 0 also when cases did not pass or inputs were bad, as long as every input got a result "
                    "line (for pipelines that treat any other status as failure)");
    befehl.add_flag("--streng", check.streng,
                    "A case with notices (input values their field's format cannot read) counts as not passed");
    befehl
        .add_option("--html", check.berichte.html,
                    "Write an HTML report of the run (summary, each case's findings, values and notices)")
        ->type_name("FILE");
    befehl
        .add_option("--html-max", check.berichte.htmlMax,
                    "With --html: the details of at most N cases; the summary counts every case")
        ->type_name("N")
        ->check(ganzzahl(0, SIZE_MAX))
        ->capture_default_str();
    befehl
        .add_option("--csv", check.berichte.csv,
                    "Write a CSV report: a line per report and notice, ';'-separated, UTF-8 with BOM")
        ->type_name("FILE");
    befehl.add_option("--stdin-name", check.standardEingabe, "The name results give standard input")
        ->type_name("NAME")
        ->capture_default_str();
    befehl
        .add_option("--first-line", check.ersteZeile,
                    "With --jsonl: the number of each input's first line in \"quelle\", for a chunk cut out of "
                    "a larger file")
        ->type_name("N")
        ->check(ganzzahl(1, std::size_t{1} << 48))
        ->capture_default_str();
    befehl
        .add_option("--max-line", check.maxZeile,
                    "Mit --jsonl: die längste Zeile in Bytes; eine längere ist ein Eingabefehler dieser Zeile, "
                    "von ihr wird nur gehalten, was bis zur Grenze kommt, der Rest wird beim Lesen übersprungen")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX))
        ->capture_default_str();
    befehl
        .add_option("--max-batch", check.maxStapel,
                    "Mit --jsonl: was alle Eingaben zusammen höchstens enthalten, in Bytes; die Zeile, die "
                    "darüber hinausgeht, ist ein Eingabefehler, und keine Eingabe wird weiter gelesen")
        ->type_name("BYTES")
        ->check(ganzzahl(1, UINT64_MAX))
        ->capture_default_str();
    befehl
        .add_option("-o,--ausgabe", check.ausgabe,
                    "Schreibt die Ergebnisse in DATEI statt auf die Standardausgabe (- ist die Standardausgabe)")
        ->type_name("DATEI");
    befehl.add_flag("--fortsetzen", check.fortsetzen,
                    "Mit --jsonl und -o DATEI: setzt einen abgebrochenen Lauf über dieselben Eingaben fort; die "
                    "ganzen Ergebniszeilen in DATEI bleiben, eine angefangene letzte Zeile fällt weg, nur die "
                    "übrigen Zeilen werden geprüft und angehängt (mit --csv ebenso der CSV-Bericht)");
    grenzOptionen(befehl, check.grenzen);
    befehl
        .add_option("--feldformate", check.feldformate,
                    "Field-format table replacing the bundled one: lines Feldkennung<TAB>letter<TAB>0|1 "
                    "(keeps leading zeros); blank lines and lines starting with # are skipped")
        ->type_name("FILE");
    feldnamenOption(befehl, check.feldnamen);
    befehl.add_flag("--trace", check.trace, "Print the plug-in's trace lines to stderr");
    befehl.add_flag("--dialog", check.dialog, "Enable the progress dialog; its status lines go to stderr");
    befehl.add_flag("--ignore-registration", check.ohneRegistrierung,
                    "Check cases whose case type or year the plug-in did not register (they are marked)");
    pluginOption(befehl, check.plugin);
    befehl.footer(fallDatei() + "\n" + ausgangStapel);
}

// Every name an option of the command can be given by: "--json", "-j".
std::vector<std::string> optionsNamen(const CLI::App& befehl) {
    std::vector<std::string> namen;
    for (const CLI::Option* option : befehl.get_options()) {
        for (const std::string& name : option->get_lnames()) namen.push_back("--" + name);
        for (const std::string& name : option->get_snames()) namen.push_back("-" + name);
    }
    return namen;
}

std::string meinten(std::string_view eingabe, const std::vector<std::string>& bekannte) {
    const std::vector<std::string_view> namen(bekannte.begin(), bekannte.end());
    const std::optional<std::string> naechster = io::naechsterName(eingabe, namen);
    return naechster ? "; meinten Sie " + *naechster + "?" : "";
}

// The subcommands' names, in the order they were added.
std::vector<std::string> befehlsNamen(const CLI::App& app) {
    std::vector<std::string> befehle;
    for (const CLI::App* sub : app.get_subcommands({})) befehle.push_back(sub->get_name());
    return befehle;
}

// "check, explain oder info": the names, the last after letzter.
std::string aufgezaehlt(const std::vector<std::string>& namen, const std::string& letzter) {
    std::string text;
    for (std::size_t i = 0; i < namen.size(); ++i)
        text += (i == 0 ? "" : i + 1 == namen.size() ? letzter : ", ") + namen[i];
    return text;
}

// What is left over after parsing: an unknown option or subcommand, or an argument out of place.
std::string uebrigesArgument(const CLI::App& befehl, const std::string& arg, std::string_view befehlsName) {
    if (arg.size() > 1 && arg[0] == '-') {
        const std::string name = arg.substr(0, arg.find('='));
        return "unbekannte Option " + name + meinten(name, optionsNamen(befehl));
    }
    if (befehlsName.empty()) {
        const std::vector<std::string> befehle = befehlsNamen(befehl);
        return "unbekannter Befehl \"" + arg + "\"" + meinten(arg, befehle) +
               " (Befehle: " + aufgezaehlt(befehle, ", ") + ")";
    }
    return std::string(befehlsName) + " erwartet kein Argument \"" + arg + "\"";
}

int benutzungsFehler(const std::string& grund, std::string_view hilfe) {
    std::cerr << "pluvik: " << grund << '\n' << "Alle Optionen: pluvik " << hilfe << "--help\n";
    return 2;
}

// CLI11's own words for a malformed value, in German.
std::string parseFehler(const CLI::ParseError& e) {
    const std::string text = e.what();
    const std::string option = text.substr(0, text.find(':'));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return option + " braucht einen Wert";
    if (dynamic_cast<const CLI::ValidationError*>(&e)) return text;
    if (dynamic_cast<const CLI::ConversionError*>(&e)) return "ungültiger Wert (" + text + ")";
    return text;
}

// Options that only mean something with another, and those that exclude each other.
std::string widerspruch(const CLI::App& befehl, const CheckOptionen& check) {
    const auto gegeben = [&befehl](const char* name) { return befehl.count(name) > 0; };
    if (check.json && check.jsonl) return "--json und --jsonl schließen sich aus (--jsonl schreibt schon JSON)";
    if (gegeben("--first-line") && !check.jsonl) return "--first-line gilt nur mit --jsonl";
    if (gegeben("--max-line") && !check.jsonl) return "--max-line gilt nur mit --jsonl";
    if (gegeben("--max-batch") && !check.jsonl) return "--max-batch gilt nur mit --jsonl";
    const bool inDatei = !check.ausgabe.empty() && check.ausgabe != "-";
    if (check.fortsetzen && (!check.jsonl || !inDatei))
        return "--fortsetzen gilt nur mit --jsonl und -o/--ausgabe DATEI (die Datei des abgebrochenen Laufs)";
    if (check.fortsetzen && !check.berichte.html.empty())
        return "--fortsetzen und --html schließen sich aus: der HTML-Bericht fasst einen ganzen Lauf zusammen";
    if (inDatei && (check.ausgabe == check.berichte.html || check.ausgabe == check.berichte.csv))
        return "-o/--ausgabe, --html und --csv brauchen verschiedene Dateien";
    // A CSV report's records are matched with their inputs by the source they name.
    if (check.fortsetzen && !check.berichte.csv.empty())
        for (std::size_t i = 0; i < check.dateien.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (check.dateien[i] == check.dateien[j])
                    return "--fortsetzen mit --csv braucht jede Eingabe einmal: " + check.dateien[i] +
                           " ist zweimal genannt";
    if (gegeben("--html-max") && check.berichte.html.empty()) return "--html-max gilt nur mit --html";
    if (check.berichte.html == "-" || check.berichte.csv == "-")
        return "--html und --csv brauchen eine Datei; die Standardausgabe trägt die Ergebnisse";
    if (!check.berichte.html.empty() && check.berichte.html == check.berichte.csv)
        return "--html und --csv brauchen verschiedene Dateien";
    if (check.dateien.empty() && !check.jsonl)
        return "check braucht eine Datei (FILE; mit --jsonl liest es ohne Datei die Standardeingabe)";
    return {};
}

}  // namespace

int pluvikHaupt(int argc, char** argv) {
    CLI::App app(beschreibung, "pluvik");
    app.footer(std::string(ausgang) + "\n\nExamples:\n"
                                      "  pluvik check examples/*.json\n"
                                      "  pluvik check --jsonl -j 8 faelle.jsonl > ergebnisse.jsonl\n"
                                      "  pluvik explain 40191 40379\n"
                                      "  pluvik info\n"
                                      "  pluvik --version\n"
                                      "Each subcommand's --help lists its options, the case format and the output.");
    // Left-over arguments are answered below, in German and with the closest known name.
    app.allow_extras();
    bool version = false;
    app.add_flag("--version", version, "Print pluvik's version and the plug-in's");

    CheckOptionen check;
    CLI::App* checkBefehl =
        app.add_subcommand("check", "Check case files or JSON Lines batches and report every finding");
    checkBefehl->allow_extras();
    checkOptionen(*checkBefehl, check);

    ExplainOptionen explain;
    CLI::App* explainBefehl = app.add_subcommand(
        "explain", "Explain error numbers: text, the years each rule applies in, the fields it reads and "
                   "reports at, its codes");
    explainBefehl->allow_extras();
    explainBefehl->add_option("NUMBER", explain.nummern, "Error numbers of the catalogue (also the header check's)");
    explainBefehl->add_flag("--json", explain.json,
                            "One JSON object per number and line: {\"fehlernummer\", \"text\", \"bereich\", "
                            "\"regeln\": [{\"jahre\", \"von\", \"bis\", \"ausser\", \"art\", \"meldet\", "
                            "\"liest\", \"schluessel\"?, \"unterfallarten\"?, \"ursache\"?}]}");
    ServeOptionen serve;
    CLI::App* serveBefehl = serveOptionen(app, serve);
    serveBefehl->allow_extras();

    InfoOptionen info;
    CLI::App* infoBefehl = app.add_subcommand(
        "info", "Show what the plug-in registered: versions, extension types, case types with their periods, "
                "preconditions, service factory");
    infoBefehl->allow_extras();
    pluginOption(*infoBefehl, info.plugin);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return benutzungsFehler(parseFehler(e), checkBefehl->parsed()     ? "check "
                                                : explainBefehl->parsed() ? "explain "
                                                : serveBefehl->parsed()   ? "serve "
                                                : infoBefehl->parsed()    ? "info "
                                                                          : "");
    }
    if (!app.remaining().empty()) return benutzungsFehler(uebrigesArgument(app, app.remaining().front(), ""), "");
    for (CLI::App* befehl : {checkBefehl, explainBefehl, serveBefehl, infoBefehl})
        if (befehl->parsed() && !befehl->remaining().empty())
            return benutzungsFehler(uebrigesArgument(*befehl, befehl->remaining().front(), befehl->get_name()),
                                    befehl->get_name() + " ");
    if (version) return zeigeVersion(check.plugin.empty() ? info.plugin : check.plugin, std::cout, std::cerr);
    if (checkBefehl->parsed()) {
        if (const std::string grund = widerspruch(*checkBefehl, check); !grund.empty())
            return benutzungsFehler(grund, "check ");
        const Anschluss anschluss{::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, STDOUT_FILENO};
        return fuehreCheckAus(check, std::cout, std::cerr, anschluss);
    }
    if (explainBefehl->parsed()) {
        if (explain.nummern.empty())
            return benutzungsFehler("explain braucht eine Fehlernummer, etwa 40191", "explain ");
        return fuehreExplainAus(explain, std::cout, std::cerr);
    }
    if (serveBefehl->parsed()) return fuehreServeAus(serve);
    if (infoBefehl->parsed()) return fuehreInfoAus(info, std::cout, std::cerr);
    return benutzungsFehler("ein Befehl fehlt: " + aufgezaehlt(befehlsNamen(app), " oder "), "");
}

}  // namespace pluvik::cli
