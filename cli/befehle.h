#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/berichte.h"
#include "http/dienst_optionen.h"
#include "io/ergebnis_schreiber.h"
#include "io/grenzen.h"

namespace CLI {
class App;
}

namespace pluvik::cli {

struct CheckOptionen {
    std::vector<std::string> dateien;  // "-" is standard input; with jsonl, none means "-"
    bool json = false;
    bool jsonl = false;                 // every input is JSON Lines, one case per line
    unsigned jobs = 0;                  // cases checked at once; 0: the number of cores (1 with trace or dialog)
    bool quiet = false;                 // no progress line, no summary, no stderr line for a bad line of JSON Lines
    bool summary = false;               // the summary also when stderr is not a terminal
    bool exitZero = false;              // 0 also when cases did not pass or lines were bad
    std::string standardEingabe = "-";  // the name results give standard input
    std::size_t ersteZeile = 1;         // JSON Lines: the number of each input's first line
    std::size_t maxZeile = std::size_t{64} << 20;  // JSON Lines: longer lines are input errors
    // JSON Lines: what all inputs together may hold; the line past it is an input error, the rest is
    // not read.
    std::uint64_t maxStapel = std::uint64_t{1} << 40;
    std::string ausgabe;      // -o: the file the results go to; empty or "-": standard output
    bool fortsetzen = false;  // with jsonl and ausgabe: go on after the results already in the file
    io::Grenzen grenzen;      // what one case document may hold
    std::string feldformate;  // empty: the bundled table
    std::string feldnamen;    // empty: keys without labels
    bool trace = false;
    bool dialog = false;
    bool ohneRegistrierung = false;
    bool streng = false;  // a case with notices counts as not passed
    BerichtsOptionen berichte;
    io::FelderAuswahl felder = io::FelderAuswahl::alle;  // the fields a JSON result echoes
    std::string plugin;                                  // empty: next to the executable
};

struct ServeOptionen {
    http::DienstOptionen dienst;
    std::string protokoll = "text";  // --log: text, json or none
    std::string feldformate;         // empty: the bundled table
    std::string feldnamen;           // empty: keys without labels
    std::string plugin;              // empty: next to the executable
};

struct InfoOptionen {
    std::string plugin;
};

struct ExplainOptionen {
    std::vector<std::string> nummern;  // as given
    bool json = false;                 // one JSON object per number and line
};

// "pluvik 1.0.0" and the plug-in's versions; exit status 2 when the plug-in cannot be loaded.
int zeigeVersion(const std::string& plugin, std::ostream& aus, std::ostream& fehler);

// What the command's standard output and standard error are connected to.
struct Anschluss {
    bool ausAmTerminal = false;
    bool fehlerAmTerminal = false;
    int ausFd = -1;  // the file descriptor behind aus, for writing results straight to it; -1: none
};

// Exit status: 0 every case passed, 1 some case did not, 2 an input could not be used, 3 stopped by
// SIGTERM or SIGINT before the end of the inputs.
int fuehreCheckAus(const CheckOptionen& optionen, std::ostream& aus, std::ostream& fehler, Anschluss anschluss = {});
int fuehreInfoAus(const InfoOptionen& optionen, std::ostream& aus, std::ostream& fehler);
// What each error number means; exit status 2, and nothing on aus, when one is none the catalogue
// reports (each named on fehler).
int fuehreExplainAus(const ExplainOptionen& optionen, std::ostream& aus, std::ostream& fehler);

// The serve subcommand with its options, and its run, which writes its lines to stderr: 0 after
// SIGTERM/SIGINT, 2 when the service cannot start (plug-in, field-format table, token file, address).
CLI::App* serveOptionen(CLI::App& app, ServeOptionen& optionen);
int fuehreServeAus(const ServeOptionen& serve);

// The command line: parses the options and runs the subcommand.
int pluvikHaupt(int argc, char** argv);

}  // namespace pluvik::cli
