#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "cli/befehle.h"

namespace pluvik::cli {

namespace {

constexpr const char* beschreibung =
    "pluvik: checks trade-tax declaration cases (GewSt, case type 20, years 1999 to 2010) with the "
    "pluvik validation plug-in.";

constexpr const char* ausgang =
    "Exit status: 0 every case passed, 1 at least one case did not pass, 2 bad usage or an input "
    "that cannot be used (stderr names the file and what is wrong).";

constexpr const char* fallDatei =
    "Case file (JSON, UTF-8; every text must consist of Latin-1 characters):\n"
    "  {\"unterfallart\": 20, \"zeitraum\": 2008, \"zeitraumFormat\": \"YYYY\",\n"
    "   \"fall\": {\"vorsatzCode\": \"1\", \"finanzamtsnummer\": 2801, \"ordnungsbegriffArt\": \"S\",\n"
    "            \"teil1\": \"2801012345678\"},\n"
    "   \"felder\": {\"4000101\": \"Holzbau GmbH\", \"4003701/3\": \"100\", \"0200003/12/2\": \"abc\"}}\n"
    "  unterfallart    required; an integer code or a text\n"
    "  zeitraum        required; an integer read against zeitraumFormat (default \"YYYY\")\n"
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
    "(error number, fields as Feldkennung/Zeile/Instanz, a short description). With --json one object\n"
    "per case and line:\n"
    "  {\"datei\", \"ergebnis\", \"meldungen\": [{\"art\", \"fehlerart\", \"fehlernummer\", \"text\", \"felder\"}],\n"
    "   \"felder\": {\"Feldkennung/Zeile/Instanz\": value}, \"fall\": {\"teil1\", \"teil2\", \"teil3\", \"angabeH\"}}\n"
    "\n"
    "Batches: --jsonl reads JSON Lines (one case document per line; no FILE reads standard input) and\n"
    "writes one JSON line per case in input order, with \"quelle\": \"FILE:LINE\" in place of \"datei\".\n"
    "Blank lines are skipped (but counted). A line that cannot be used gets the result line\n"
    "  {\"quelle\": \"FILE:LINE\", \"fehler\": \"FILE:LINE[:COLUMN]: what is wrong\"}\n"
    "and the same text on stderr; every other line is still checked. Input is read line by line and\n"
    "at most 64 x N cases are in flight, so memory stays bounded. Results are written in blocks of\n"
    "about 1 MiB, and all of them before the command waits for input that has not arrived. No state\n"
    "passes between lines: the mode is a filter from standard input to standard output, to be spread\n"
    "over processes or hosts. --felder geaendert or keine leaves out the fields the run did not touch.\n"
    "-j N checks N cases at once on N threads; results and their order are the same for every N.\n"
    "On a terminal (stderr, with stdout elsewhere) a batch shows a progress line; at its end a summary\n"
    "goes to stderr when stderr is a terminal, or always with --summary. Neither with --quiet.\n"
    "  pluvik check --jsonl faelle.jsonl > ergebnisse.jsonl\n"
    "  cat faelle.jsonl | pluvik check --jsonl -j 8 - > ergebnisse.jsonl\n";

constexpr const char* ausgangStapel =
    "Exit status: 0 every case passed, 1 at least one case did not pass, 2 bad usage, a plug-in or\n"
    "field-format table that cannot be used, or an input (file or line) that cannot be used.\n"
    "With --exit-zero: 0 whenever every input got its result line (2 still for bad usage, the plug-in,\n"
    "the field-format table, and inputs without a result line, such as unreadable files).";

void pluginOption(CLI::App& befehl, std::string& ziel) {
    befehl.add_option("--plugin", ziel, "The plug-in library to load (default: ../lib/libpluvik.so next to pluvik)")
        ->type_name("PATH");
}

// Every limit is a setting with a generous default; past one a document is an input error.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen) {
    befehl.add_option("--max-input", grenzen.maxEingabe,
                      "The largest case file (or field-format table) in bytes; a larger one is an input error, "
                      "read no further (default: 67108864)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    befehl.add_option("--max-depth", grenzen.maxTiefe,
                      "How deep arrays and objects may nest in a case document (default: 64)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, io::hoechsteTiefe));
    befehl.add_option("--max-fields", grenzen.maxFelder,
                      "The most fields of a case; the document may hold 10000 JSON values besides them "
                      "(default: 100000)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 40));
    befehl.add_option("--max-value", grenzen.maxWert,
                      "The longest text, field key, member name or number of a case document, in bytes "
                      "(default: 1048576)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
}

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
    befehl.add_option("-j,--jobs", check.jobs,
                      "Check N cases at once on N threads (default: the number of cores; 1 with --trace or --dialog)")
        ->type_name("N")
        ->check(CLI::Range(1u, 4096u));
    befehl.add_flag("-q,--quiet", check.quiet,
                    "No progress line, no summary, and no stderr line for a bad line of JSON Lines (its result "
                    "line says it)");
    befehl.add_flag("--summary", check.summary,
                    "Print the summary (cases, passed, not passed, input errors, most frequent error numbers) to "
                    "stderr at the end, also when stderr is not a terminal");
    befehl.add_flag("--exit-zero", check.exitZero,
                    "Exit 0 also when cases did not pass or inputs were bad, as long as every input got a result "
                    "line (for pipelines that treat any other status as failure)");
    befehl.add_option("--stdin-name", check.standardEingabe, "The name results give standard input (default: -)")
        ->type_name("NAME");
    befehl.add_option("--first-line", check.ersteZeile,
                      "With --jsonl: the number of each input's first line in \"quelle\" (default: 1), for a chunk "
                      "cut out of a larger file")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 48));
    befehl.add_option("--max-line", check.maxZeile,
                      "With --jsonl: the longest line in bytes; a longer one is an input error, skipped without "
                      "being held in memory (default: 67108864)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    grenzOptionen(befehl, check.grenzen);
    befehl
        .add_option("--feldformate", check.feldformate,
                    "Field-format table replacing the bundled one: lines Feldkennung<TAB>letter<TAB>0|1 "
                    "(keeps leading zeros); blank lines and lines starting with # are skipped")
        ->type_name("FILE");
    befehl.add_flag("--trace", check.trace, "Print the plug-in's trace lines to stderr");
    befehl.add_flag("--dialog", check.dialog, "Enable the progress dialog; its status lines go to stderr");
    befehl.add_flag("--ignore-registration", check.ohneRegistrierung,
                    "Check cases whose case type or year the plug-in did not register");
    pluginOption(befehl, check.plugin);
    befehl.footer(std::string(fallDatei) + "\n" + ausgangStapel);
}

}  // namespace

int pluvikHaupt(int argc, char** argv) {
    CLI::App app(beschreibung, "pluvik");
    app.footer(std::string(ausgang) +
               "\n\nExamples:\n"
               "  pluvik check examples/*.json\n"
               "  pluvik check --jsonl -j 8 faelle.jsonl > ergebnisse.jsonl\n"
               "  pluvik info\n"
               "Each subcommand's --help lists its options, the case format and the output.");
    app.require_subcommand(1);

    CheckOptionen check;
    CLI::App* checkBefehl =
        app.add_subcommand("check", "Check case files or JSON Lines batches and report every finding");
    checkOptionen(*checkBefehl, check);

    InfoOptionen info;
    CLI::App* infoBefehl = app.add_subcommand(
        "info", "Show what the plug-in registered: versions, extension types, case types with their periods, "
                "preconditions, service factory");
    pluginOption(*infoBefehl, info.plugin);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (checkBefehl->parsed()) {
        if (check.dateien.empty() && !check.jsonl) {
            std::cerr << "pluvik check: FILE is required (--jsonl reads standard input without one)\n"
                      << "Run with --help for more information.\n";
            return 2;
        }
        const Anschluss anschluss{::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, STDOUT_FILENO};
        return fuehreCheckAus(check, std::cout, std::cerr, anschluss);
    }
    return fuehreInfoAus(info, std::cout, std::cerr);
}

}  // namespace pluvik::cli
