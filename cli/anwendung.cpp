/*
 * Defines the command line and dispatches it. pluvikHaupt registers the subcommands with CLI11,
 * which writes the arguments into option structs, then looks for left-over arguments and
 * contradictions and calls the function that carries out the chosen command. Subcommands accept
 * unknown arguments during parsing so that the answer can be given here, with the closest known
 * name. Misuse found here ends in benutzungsFehler, which writes to stderr and gives status 2.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "cli/befehle.h"
#include "cli/befehlszeile_deutsch.h"
#include "cli/gemeinsame_optionen.h"
#include "io/naechster_name.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::cli {

namespace {

constexpr const char* beschreibung =
    "pluvik: prüft Gewerbesteuererklärungen (GewSt, Unterfallart 20, Jahre 1999 bis 2010) mit dem "
    "Prüf-Plug-in pluvik.";

constexpr const char* ausgang =
    "Rückgabewert: 0 jeder Fall hat bestanden, 1 mindestens ein Fall hat nicht bestanden, 2 falsche Benutzung "
    "oder eine Eingabe, die sich nicht prüfen lässt (stderr nennt die Datei und was falsch ist), 3 ein check, "
    "den SIGTERM oder SIGINT angehalten hat.";

// A function and not a constant, because the batch limits are put in from the stapel constants and
// so follow them when they change. The shifts turn bytes into KiB (>> 10) and MiB (>> 20) and
// round down: 1572864 >> 20 shows as 1.
std::string fallDatei() {
    return "Fall-Datei (JSON in UTF-8, eine Byte-Order-Mark ist erlaubt; jeder Text besteht aus Zeichen von "
           "Latin-1):\n"
           "  {\"unterfallart\": 20, \"zeitraum\": 2008, \"zeitraumFormat\": \"YYYY\", \"id\": \"A-17\",\n"
           "   \"fall\": {\"vorsatzCode\": \"1\", \"finanzamtsnummer\": 2801, \"ordnungsbegriffArt\": \"S\",\n"
           "            \"teil1\": \"2801012345678\"},\n"
           "   \"felder\": {\"4000101\": \"Holzbau GmbH\", \"4003701/3\": \"100\", \"0200003/12/2\": \"abc\"}}\n"
           "  unterfallart    Pflicht; eine ganze Zahl (Code) oder ein Text\n"
           "  zeitraum        Pflicht; eine ganze Zahl, gelesen nach zeitraumFormat (Standard \"YYYY\")\n"
           "  id              frei; ein Text oder eine ganze Zahl, im Ergebnis wiedergegeben\n"
           "  fall            frei; die Kopfdaten, jedes Mitglied frei:\n"
           "                  Texte (Standard \"\") vorsatzCode, ordnungsbegriffArt, teil1, teil2, teil3,\n"
           "                  angabeA bis angabeE, angabeG, angabeI bis angabeM;\n"
           "                  ganze Zahlen (Standard 0) finanzamtsnummer, angabeF;\n"
           "                  Zeitpunkte \"YYYY-MM-DDTHH:MM:SS\" ersterZeitpunkt, zweiterZeitpunkt (Standard: "
           "keiner);\n"
           "                  datenLieferant [Name, Straße, Postleitzahl, Ort]; vordrucke [Vordrucknamen]\n"
           "  felder          \"Feldkennung[/Zeile[/Instanz]]\" (Dezimalziffern; Zeile und Instanz sind sonst 1):\n"
           "                  ein Text oder eine ganze Zahl; die Reihenfolge ist die Feldreihenfolge des Falls\n"
           "  Unbekannte Mitglieder, falsche Typen, falsche Schlüssel oder Zeitpunkte und doppelte Schlüssel sind\n"
           "  Eingabefehler, ebenso ein Dokument über einer Grenze (nichts wird abgeschnitten): --max-input,\n"
           "  --max-depth, --max-fields, --max-value; mit --jsonl auch --max-line.\n"
           "\n"
           "Ausgabe: je Fall \"DATEI: bestanden\" oder \"DATEI: nicht bestanden (N Meldungen, M Hinweise)\" und eine\n"
           "Zeile je Meldung (Fehlernummer, Felder wie \"4003701 Zeile 03\": die Zeile, wo sie nicht 01 ist oder die\n"
           "Regeln das Feld über Zeilen lesen, \"Instanz 2\", wo die Instanz nicht 1 ist, (Erklärung) für die ganze\n"
           "Erklärung; der Text der Meldung, in Klammern die Werte, die die Regel las und der Text nicht nennt:\n"
           "\"(Zeile 03: 20.000)\") und je Hinweis.\n"
           "Mit --json ein Objekt je Fall und Zeile:\n"
           "  {\"datei\", \"id\"?, \"ergebnis\", \"registriert\"?, \"meldungen\": [{\"art\", \"fehlerart\",\n"
           "   \"fehlernummer\", \"text\", \"felder\", \"werte\": [{\"feld\", \"wert\", \"herkunft\"}]}], "
           "\"hinweise\"?,\n"
           "   \"felder\": {\"Feldkennung/Zeile/Instanz\": Wert}, \"fall\": {\"teil1\", \"teil2\", \"teil3\", "
           "\"angabeH\"}}\n"
           "  (Mitglieder mit ? nur, wenn sie etwas zu sagen haben); eine Datei, die sich nicht prüfen lässt,\n"
           "  bekommt das Fehlerobjekt {\"datei\", \"fehler\", \"art\", \"zeile\", \"spalte\", \"mitglied\", "
           "\"grund\",\n"
           "  \"abhilfe\"}.\n"
           "\n"
           "Hinweise: nach der Prüfung bekommt jeder eingegebene Wert einen Hinweis (\"hinweise\"; eine Zeile\n"
           "\"Hinweis\" im Text), den der Formatbuchstabe seines Feldes (mitgelieferte Tabelle oder --feldformate)\n"
           "nicht lesen kann. Buchstaben G M N O U: eine ganze Zahl (Vorzeichen und Ziffern, Leerzeichen davor und\n"
           "danach erlaubt; nicht \"60 000\", \"60.000,00\", \"1e5\"); % F P R S V: eine Dezimalzahl (höchstens ein\n"
           "\",\" oder \".\" und danach Ziffern); jeder andere Buchstabe: jeder Text; der leere Text passt zu jedem\n"
           "Buchstaben. Hinweise ändern das Ergebnis des Plug-ins nicht; mit --streng zählt ein Fall mit Hinweisen\n"
           "als nicht bestanden.\n"
           "\n"
           "Stapel: --jsonl liest JSON Lines (ein Fall-Dokument je Zeile; ohne DATEI die Standardeingabe) und\n"
           "schreibt je Fall eine JSON-Zeile in der Reihenfolge der Eingabe, mit \"quelle\": \"DATEI:ZEILE\" statt\n"
           "\"datei\". Leere Zeilen werden übersprungen (aber gezählt). Eine Zeile, die sich nicht prüfen lässt,\n"
           "bekommt als Ergebniszeile das Fehlerobjekt\n"
           "  {\"quelle\": \"DATEI:ZEILE\", \"fehler\": \"DATEI:ZEILE[:SPALTE]: was falsch ist\", \"art\", ...}\n"
           "und denselben Text auf stderr; jede andere Zeile wird trotzdem geprüft. Die Eingabe wird Zeile für\n"
           "Zeile gelesen, höchstens " +
           std::to_string(stapel::auftraegeImFlug(1)) +
           " x N Fälle sind unterwegs, so bleibt der Speicher begrenzt. Ergebnisse gehen in Blöcken\n"
           "von etwa 1 MiB hinaus, und alle, bevor der Befehl auf Eingabe wartet, die noch nicht da ist. Von Zeile\n"
           "zu Zeile bleibt nichts zurück: der Modus ist ein Filter von der Standardeingabe zur Standardausgabe,\n"
           "auf Prozesse oder Rechner zu verteilen. --felder geaendert oder keine lässt die Felder weg, die die\n"
           "Prüfung nicht berührt hat. -j N prüft N Fälle auf einmal auf N Threads; Ergebnisse und ihre\n"
           "Reihenfolge sind für jedes N dieselben. An einem Terminal (stderr, stdout woanders) zeigt ein Stapel\n"
           "eine Fortschrittszeile; an seinem Ende geht eine Zusammenfassung nach stderr, wenn stderr ein Terminal\n"
           "ist, oder immer mit --summary. Beides nicht mit --quiet. --html DATEI und --csv DATEI schreiben\n"
           "Berichte des Laufs neben die Ergebnisse.\n"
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

// The full version for the help of check, including --exit-zero; the short one in ausgang stands
// in the help of the program itself. A change of the return codes has to be made in both.
constexpr const char* ausgangStapel =
    "Rückgabewert: 0 jeder Fall hat bestanden, 1 mindestens ein Fall hat nicht bestanden, 2 falsche\n"
    "Benutzung, ein Plug-in oder eine Feldformat-Tabelle, die sich nicht nutzen lässt, eine Eingabe (Datei\n"
    "oder Zeile), die sich nicht prüfen lässt, oder ein Bericht, der sich nicht schreiben lässt.\n"
    "Mit --exit-zero: 0, sobald jede Eingabe ihre Ergebniszeile hat (2 weiterhin für falsche Benutzung, das\n"
    "Plug-in, die Feldformat-Tabelle, die Berichte und Eingaben ohne Ergebniszeile wie unlesbare Dateien).\n"
    "3: durch SIGTERM oder SIGINT angehalten, bevor die Eingaben zu Ende gelesen waren (auch mit --exit-zero).";

// Binds each option to a field of check. CLI11 keeps references to these fields and writes them
// during the parse, so check must outlive it. A field whose option is not given keeps the value
// that CheckOptionen starts with, and capture_default_str shows that value in the help.
void checkOptionen(CLI::App& befehl, CheckOptionen& check) {
    // A name without dashes makes this a positional argument. It is not marked as required, since
    // with --jsonl an empty list stands for the standard input; widerspruch refuses the empty list
    // otherwise.
    befehl
        .add_option("DATEI", check.dateien,
                    "Fall-Dateien, der Reihe nach geprüft; - liest die Standardeingabe. Mit --jsonl: Eingaben in "
                    "JSON Lines (Standard: die Standardeingabe)")
        ->type_name("");
    befehl.add_flag("--json", check.json, "Ein JSON-Ergebnisobjekt je Fall und Zeile statt Text");
    befehl.add_flag("--jsonl", check.jsonl,
                    "Die Eingaben sind JSON Lines, ein Fall je Zeile; eine JSON-Ergebniszeile je Fall (schreibt also "
                    "JSON)");
    befehl
        .add_option("--felder", check.felder,
                    "Die Felder, die ein JSON-Ergebnis unter \"felder\" wiedergibt: alle (jedes Feld des Falls nach "
                    "der Prüfung), geaendert (nur die, die die Prüfung hinzugefügt oder deren Wert sie geändert hat), "
                    "keine (ein leeres Objekt); Meldungen, Zusammenfassung und Rückgabewert bleiben dieselben "
                    "(Standard: alle)")
        ->type_name("alle|geaendert|keine")
        ->transform(auswahl({"alle", "geaendert", "keine"}, true));
    // The upper limit equals hoechsteThreads in the C interface, so the two should change
    // together. The default is described in the text because it depends on the machine and on
    // --trace and --dialog.
    befehl
        .add_option("-j,--jobs", check.jobs,
                    "N Fälle auf einmal auf N Threads prüfen (Standard: die Zahl der Kerne; 1 mit --trace oder "
                    "--dialog)")
        ->type_name("N")
        ->check(ganzzahl(1, 4096));
    befehl.add_flag("-q,--quiet", check.quiet,
                    "Keine Fortschrittszeile, keine Zusammenfassung und keine stderr-Zeile für eine unbrauchbare "
                    "Eingabe, die ihre Ergebniszeile hat");
    befehl.add_flag("--summary", check.summary,
                    "Die Zusammenfassung (Fälle, bestanden, nicht bestanden, mit Hinweisen, Eingabefehler, die "
                    "Fehlernummern der meisten Fälle) am Ende nach stderr schreiben, auch wenn stderr kein Terminal "
                    "ist");
    befehl.add_flag("--exit-zero", check.exitZero,
                    "Rückgabewert 0 auch, wenn Fälle nicht bestanden haben oder Eingaben unbrauchbar waren, solange "
                    "jede Eingabe eine Ergebniszeile bekam (für Pipelines, die jeden anderen Wert als Fehlschlag "
                    "werten)");
    befehl.add_flag("--streng", check.streng,
                    "Ein Fall mit Hinweisen (eingegebene Werte, die der Formatbuchstabe ihres Feldes nicht lesen "
                    "kann) zählt als nicht bestanden");
    befehl
        .add_option("--html", check.berichte.html,
                    "Einen HTML-Bericht des Laufs schreiben (Zusammenfassung, je Fall Meldungen, Werte und Hinweise)")
        ->type_name("DATEI");
    // 0 is allowed and leaves out the details of all cases, while the summary still counts them.
    // widerspruch refuses the option without --html, even when the value given is the default.
    befehl
        .add_option("--html-max", check.berichte.htmlMax,
                    "Mit --html: die Einzelheiten von höchstens N Fällen; die Zusammenfassung zählt jeden Fall")
        ->type_name("N")
        ->check(ganzzahl(0, SIZE_MAX))
        ->capture_default_str();
    befehl
        .add_option("--csv", check.berichte.csv,
                    "Einen CSV-Bericht schreiben: eine Zeile je Meldung und Hinweis, durch ';' getrennt, UTF-8 mit "
                    "BOM")
        ->type_name("DATEI");
    befehl.add_option("--stdin-name", check.standardEingabe, "Der Name, den Ergebnisse der Standardeingabe geben")
        ->type_name("NAME")
        ->capture_default_str();
    befehl
        .add_option("--first-line", check.ersteZeile,
                    "Mit --jsonl: die Nummer der ersten Zeile jeder Eingabe in \"quelle\", für ein Stück aus einer "
                    "größeren Datei")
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
    // The bound is UINT64_MAX and not SIZE_MAX as for --max-line, because this is a sum over
    // everything read, which need not fit into memory at once.
    befehl
        .add_option("--max-batch", check.maxStapel,
                    "Mit --jsonl: was alle Eingaben zusammen höchstens enthalten, in Bytes; die Zeile, die "
                    "darüber hinausgeht, ist ein Eingabefehler, und keine Eingabe wird weiter gelesen")
        ->type_name("BYTES")
        ->check(ganzzahl(1, UINT64_MAX))
        ->capture_default_str();
    // An empty name and - both mean the standard output; widerspruch relies on this when it
    // decides whether the results go to a file.
    befehl
        .add_option("-o,--ausgabe", check.ausgabe,
                    "Schreibt die Ergebnisse in DATEI statt auf die Standardausgabe (- ist die Standardausgabe)")
        ->type_name("DATEI");
    // The conditions named in the text are enforced in widerspruch, where --html and inputs named
    // twice are dealt with as well.
    befehl.add_flag("--fortsetzen", check.fortsetzen,
                    "Mit --jsonl und -o DATEI: setzt einen abgebrochenen Lauf über dieselben Eingaben fort; die "
                    "ganzen Ergebniszeilen in DATEI bleiben, eine angefangene letzte Zeile fällt weg, nur die "
                    "übrigen Zeilen werden geprüft und angehängt (mit --csv ebenso der CSV-Bericht)");
    // Adds options through a shared function, as feldnamenOption and pluginOption do further down.
    // The help lists options in the order they are added, so the place of these calls decides
    // where they appear.
    grenzOptionen(befehl, check.grenzen);
    befehl
        .add_option("--feldformate", check.feldformate,
                    "Feldformat-Tabelle statt der mitgelieferten: Zeilen Feldkennung<TAB>Buchstabe<TAB>0|1 (1 behält "
                    "führende Nullen); leere Zeilen und Zeilen mit # am Anfang werden übersprungen")
        ->type_name("DATEI");
    feldnamenOption(befehl, check.feldnamen);
    befehl.add_flag("--trace", check.trace, "Die Trace-Zeilen des Plug-ins nach stderr schreiben");
    befehl.add_flag("--dialog", check.dialog,
                    "Den Fortschrittsdialog einschalten; seine Statuszeilen gehen nach stderr");
    befehl.add_flag("--ignore-registration", check.ohneRegistrierung,
                    "Auch Fälle prüfen, deren Unterfallart oder Jahr das Plug-in nicht registriert hat (sie werden "
                    "markiert)");
    // info has the same option with a field of its own, which is why pluvikHaupt has two plug-in
    // paths to choose from for --version.
    pluginOption(befehl, check.plugin);
    befehl.footer(fallDatei() + "\n" + ausgangStapel);
}

// Every name an option of the command can be given by: "--json", "-j".
std::vector<std::string> optionsNamen(const CLI::App& befehl) {
    // CLI11 keeps the names without their dashes. They are put back here so that the names compare
    // with what was typed. A purely positional argument such as DATEI has neither a long nor a
    // short name and therefore adds nothing.
    std::vector<std::string> namen;
    for (const CLI::Option* option : befehl.get_options()) {
        for (const std::string& name : option->get_lnames()) namen.push_back("--" + name);
        for (const std::string& name : option->get_snames()) namen.push_back("-" + name);
    }
    return namen;
}

std::string meinten(std::string_view eingabe, const std::vector<std::string>& bekannte) {
    // The views point into bekannte, which outlives them, so no name is copied for the search.
    const std::vector<std::string_view> namen(bekannte.begin(), bekannte.end());
    const std::optional<std::string> naechster = io::naechsterName(eingabe, namen);
    // Empty when no known name is close enough, so callers can append the result without a test.
    // Otherwise it continues their sentence, as in "; meinten Sie --json?".
    return naechster ? "; meinten Sie " + *naechster + "?" : "";
}

// The subcommands' names, in the order they were added.
std::vector<std::string> befehlsNamen(const CLI::App& app) {
    std::vector<std::string> befehle;
    // The empty filter makes CLI11 return the subcommands that were added. Without an argument the
    // call would return only those found on the command line, and the lists in the error texts
    // would be empty or too short.
    for (const CLI::App* sub : app.get_subcommands({})) befehle.push_back(sub->get_name());
    return befehle;
}

// "check, explain oder info": the names, the last after letzter.
std::string aufgezaehlt(const std::vector<std::string>& namen, const std::string& letzter) {
    // letzter brings its own spaces. For check, explain, info and " oder ", index 1 gets ", " and
    // index 2, the last, gets " oder ". The test for index 0 comes first, so a single name gets no
    // separator; an empty list gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < namen.size(); ++i)
        text += (i == 0 ? "" : i + 1 == namen.size() ? letzter : ", ") + namen[i];
    return text;
}

// What is left over after parsing: an unknown option or subcommand, or an argument out of place.
std::string uebrigesArgument(const CLI::App& befehl, const std::string& arg, std::string_view befehlsName) {
    // A lone "-" stands for the standard input and is not an option, hence the test for more than
    // one character.
    if (arg.size() > 1 && arg[0] == '-') {
        // Cuts off a value so that only the name is compared: "--jbos=4" becomes "--jbos". Without
        // "=" find gives npos, and substr takes the whole argument.
        const std::string name = arg.substr(0, arg.find('='));
        return "unbekannte Option " + name + meinten(name, optionsNamen(befehl));
    }
    // An empty befehlsName marks the program itself, where a left-over word can only have been
    // meant as a subcommand.
    if (befehlsName.empty()) {
        const std::vector<std::string> befehle = befehlsNamen(befehl);
        // Passing ", " as the last separator too makes this a plain list without "oder".
        return "unbekannter Befehl \"" + arg + "\"" + meinten(arg, befehle) +
               " (Befehle: " + aufgezaehlt(befehle, ", ") + ")";
    }
    return std::string(befehlsName) + " erwartet kein Argument \"" + arg + "\"";
}

// hilfe is empty or a command name with a space after it, so "check " gives "pluvik check --help"
// and "" gives "pluvik --help". The return value is the exit status for misuse, handed on by the
// callers.
int benutzungsFehler(const std::string& grund, std::string_view hilfe) {
    std::cerr << "pluvik: " << grund << '\n' << "Alle Optionen: pluvik " << hilfe << "--help\n";
    return 2;
}

// Options that only mean something with another, and those that exclude each other.
std::string widerspruch(const CLI::App& befehl, const CheckOptionen& check) {
    // Counts occurrences on the command line and does not compare values, so an option given with
    // its default value is noticed too. The names must be spelled as registered, since CLI11
    // throws for a name it does not know.
    const auto gegeben = [&befehl](const char* name) { return befehl.count(name) > 0; };
    // The tests run in order and the first hit is returned, so one contradiction is reported at a
    // time. An empty text means that none was found.
    if (check.json && check.jsonl) return "--json und --jsonl schließen sich aus (--jsonl schreibt schon JSON)";
    if (gegeben("--first-line") && !check.jsonl) return "--first-line gilt nur mit --jsonl";
    if (gegeben("--max-line") && !check.jsonl) return "--max-line gilt nur mit --jsonl";
    if (gegeben("--max-batch") && !check.jsonl) return "--max-batch gilt nur mit --jsonl";
    // True only for a real file name. The comparison with the report names below needs this,
    // because an empty ausgabe would otherwise equal a report that was not asked for.
    const bool inDatei = !check.ausgabe.empty() && check.ausgabe != "-";
    if (check.fortsetzen && (!check.jsonl || !inDatei))
        return "--fortsetzen gilt nur mit --jsonl und -o/--ausgabe DATEI (die Datei des abgebrochenen Laufs)";
    // Resuming checks only the lines that are left, so a report over the whole run cannot be
    // written from them.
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
    // With "-" a report would end up between the result lines on the standard output.
    if (check.berichte.html == "-" || check.berichte.csv == "-")
        return "--html und --csv brauchen eine Datei; die Standardausgabe trägt die Ergebnisse";
    // Without the test for an empty name, two reports that were not asked for would count as the
    // same file.
    if (!check.berichte.html.empty() && check.berichte.html == check.berichte.csv)
        return "--html und --csv brauchen verschiedene Dateien";
    // --jsonl alone is enough, since it falls back to the standard input; text and --json output
    // need at least one name.
    if (check.dateien.empty() && !check.jsonl)
        return "check braucht eine Datei (DATEI; mit --jsonl liest es ohne Datei die Standardeingabe)";
    return {};
}

}  // namespace

// Keeps a fixed order: register, parse, left-over arguments, --version, then the command. Errors
// are thus reported before anything is checked or printed. The option structs are locals of this
// function because the parse writes into them and the commands read them afterwards.
int pluvikHaupt(int argc, char** argv) {
    CLI::App app(beschreibung, "pluvik");
    // Comes before the first add_subcommand, because CLI11 copies settings such as the formatter
    // and the help flag from the parent when a subcommand is made.
    richteDeutschEin(app);
    app.footer(std::string(ausgang) +
               "\n\nBeispiele:\n"
               "  pluvik check examples/*.json\n"
               "  pluvik check --jsonl -j 8 faelle.jsonl > ergebnisse.jsonl\n"
               "  pluvik explain 40191 40379\n"
               "  pluvik info\n"
               "  pluvik --version\n"
               "Das --help jedes Befehls nennt seine Optionen, das Fall-Format und die Ausgabe.");
    // Left-over arguments are answered below, in German and with the closest known name.
    app.allow_extras();
    bool version = false;
    app.add_flag("--version", version, "Die Version von pluvik und die des Plug-ins zeigen");

    CheckOptionen check;
    CLI::App* checkBefehl =
        app.add_subcommand("check", "Fall-Dateien oder Stapel in JSON Lines prüfen und jede Meldung berichten");
    // Keeps unknown arguments in the subcommand's own remaining list and not in a CLI11 exception;
    // the loop after the parse picks them up there. The other commands do the same.
    checkBefehl->allow_extras();
    checkOptionen(*checkBefehl, check);

    ExplainOptionen explain;
    CLI::App* explainBefehl = app.add_subcommand(
        "explain", "Fehlernummern erklären: Text, die Jahre, in denen jede Regel gilt, die Felder, die sie liest und "
                   "an denen sie meldet, ihre Schlüssel");
    explainBefehl->allow_extras();
    // Not marked as required; an empty list is answered after the parse with an example number.
    explainBefehl->add_option("NUMMER", explain.nummern, "Fehlernummern des Katalogs (auch die der Vorsatzprüfung)")
        ->type_name("");
    explainBefehl->add_flag("--json", explain.json,
                            "Ein JSON-Objekt je Nummer und Zeile: {\"fehlernummer\", \"text\", \"bereich\", "
                            "\"regeln\": [{\"jahre\", \"von\", \"bis\", \"ausser\", \"art\", \"meldet\", "
                            "\"liest\", \"schluessel\"?, \"unterfallarten\"?, \"ursache\"?}]}");
    explainBefehl->footer(
        "Rückgabewert: 0; 2 für eine Nummer, die der Katalog nicht meldet (stderr nennt sie und die nächste\n"
        "bekannte), und bei falscher Benutzung; dann wird nichts geschrieben.\n"
        "  pluvik explain 40191 40379\n"
        "  pluvik explain --json 40020");
    ServeOptionen serve;
    // serveOptionen creates the subcommand itself and returns it. The app owns it, so the pointer
    // stays valid as long as app lives and must not be deleted.
    CLI::App* serveBefehl = serveOptionen(app, serve);
    serveBefehl->allow_extras();

    InfoOptionen info;
    CLI::App* infoBefehl = app.add_subcommand(
        "info", "Zeigen, was das Plug-in registriert hat: Versionen, Erweiterungen, Unterfallarten mit ihren "
                "Jahren, Vorbedingungen, Dienst-Fabrik");
    infoBefehl->allow_extras();
    pluginOption(*infoBefehl, info.plugin);
    infoBefehl->footer("Rückgabewert: 0; 2, wenn sich das Plug-in nicht laden lässt (stderr nennt den Grund).");
    // Stands after the last option and before the parse, so the app it receives has its options
    // and their validators in place.
    uebersetzeValidatoren(app);

    try {
        // Fills the option structs and version. CLI11 reports a bad value by an exception, so the
        // code after the handlers runs only when the parse succeeded.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // In CLI11 a call for help is a ParseError as well, so it must be caught before that type,
        // or --help would be answered as misuse with status 2. app.exit prints the help and
        // returns 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // parsed() also holds for a command in which the error occurred, so the hint names the
        // right help: "check --jobs 0" fails the range from 1 to 4096 and points to "pluvik check
        // --help".
        return benutzungsFehler(fehlerText(e), checkBefehl->parsed()     ? "check "
                                               : explainBefehl->parsed() ? "explain "
                                               : serveBefehl->parsed()   ? "serve "
                                               : infoBefehl->parsed()    ? "info "
                                                                         : "");
    }
    // remaining() without an argument leaves out what the subcommands kept, so this finds only
    // words outside any command, such as a misspelt command name. Only the first one is reported.
    if (!app.remaining().empty()) return benutzungsFehler(uebrigesArgument(app, app.remaining().front(), ""), "");
    // The same for the lists kept by the subcommands. get_name() supplies both the subject of the
    // message and, with a space added, the help to point to.
    for (CLI::App* befehl : {checkBefehl, explainBefehl, serveBefehl, infoBefehl})
        if (befehl->parsed() && !befehl->remaining().empty())
            return benutzungsFehler(uebrigesArgument(*befehl, befehl->remaining().front(), befehl->get_name()),
                                    befehl->get_name() + " ");
    // Comes before the commands, so --version wins over a command given with it and check needs no
    // file then. The path may have been given with either command; the one from check takes
    // precedence, and an empty one is passed on as it is.
    if (version) return zeigeVersion(check.plugin.empty() ? info.plugin : check.plugin, std::cout, std::cerr);
    if (checkBefehl->parsed()) {
        // Runs after the parse because it needs both the values and the knowledge of which options
        // were given.
        if (const std::string grund = widerspruch(*checkBefehl, check); !grund.empty())
            return benutzungsFehler(grund, "check ");
        // isatty gives 1 only for a terminal and 0 for a pipe, a file or a closed descriptor. The
        // two answers are looked up once here and passed on with the streams.
        const Anschluss anschluss{::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, STDOUT_FILENO};
        return fuehreCheckAus(check, std::cout, std::cerr, anschluss);
    }
    if (explainBefehl->parsed()) {
        // Tested here and not by CLI11, so the message can show what a number looks like.
        if (explain.nummern.empty())
            return benutzungsFehler("explain braucht eine Fehlernummer, etwa 40191", "explain ");
        return fuehreExplainAus(explain, std::cout, std::cerr);
    }
    if (serveBefehl->parsed()) return fuehreServeAus(serve);
    if (infoBefehl->parsed()) return fuehreInfoAus(info, std::cout, std::cerr);
    // Reached when the command line was valid but named no command, as with "pluvik" alone. The
    // names are joined with " oder " before the last, and the hint points to the help of the
    // program itself.
    return benutzungsFehler("ein Befehl fehlt: " + aufgezaehlt(befehlsNamen(app), " oder "), "");
}

}  // namespace pluvik::cli
