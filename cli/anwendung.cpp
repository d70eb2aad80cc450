#include <CLI/CLI.hpp>
#include <iostream>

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
    "\n"
    "Output: per case \"FILE: bestanden\" or \"FILE: nicht bestanden (N Meldungen)\" and a line per report\n"
    "(error number and fields as Feldkennung/Zeile/Instanz). With --json one object per case and line:\n"
    "  {\"datei\", \"ergebnis\", \"meldungen\": [{\"art\", \"fehlerart\", \"fehlernummer\", \"felder\"}],\n"
    "   \"felder\": {\"Feldkennung/Zeile/Instanz\": value}, \"fall\": {\"teil1\", \"teil2\", \"teil3\", \"angabeH\"}}\n";

void pluginOption(CLI::App& befehl, std::string& ziel) {
    befehl.add_option("--plugin", ziel, "The plug-in library to load (default: ../lib/libpluvik.so next to pluvik)")
        ->type_name("PATH");
}

}  // namespace

int pluvikHaupt(int argc, char** argv) {
    CLI::App app(beschreibung, "pluvik");
    app.footer(ausgang);
    app.require_subcommand(1);

    CheckOptionen check;
    CLI::App* checkBefehl = app.add_subcommand("check", "Check case files and report every finding");
    checkBefehl->add_option("FILE", check.dateien, "Case files, checked in order; - reads standard input")
        ->required();
    checkBefehl->add_flag("--json", check.json, "One JSON result object per case and line instead of text");
    checkBefehl
        ->add_option("--feldformate", check.feldformate,
                     "Field-format table replacing the bundled one: lines Feldkennung<TAB>letter<TAB>0|1 "
                     "(keeps leading zeros); blank lines and lines starting with # are skipped")
        ->type_name("FILE");
    checkBefehl->add_flag("--trace", check.trace, "Print the plug-in's trace lines to stderr");
    checkBefehl->add_flag("--dialog", check.dialog, "Enable the progress dialog; its status lines go to stderr");
    checkBefehl->add_flag("--ignore-registration", check.ohneRegistrierung,
                          "Check cases whose case type or year the plug-in did not register");
    pluginOption(*checkBefehl, check.plugin);
    checkBefehl->footer(std::string(fallDatei) + "\n" + ausgang);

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
    if (checkBefehl->parsed()) return fuehreCheckAus(check, std::cout, std::cerr);
    return fuehreInfoAus(info, std::cout, std::cerr);
}

}  // namespace pluvik::cli
