#pragma once

#include <string>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

namespace pluvik::cli {

// What one case's run left behind.
struct FallErgebnis {
    const std::string& datei;  // as given on the command line
    int ergebnis;              // validate's result code
    const quor::data::QuorSteuerFallBase& fall;
    const quor::data::PruefErgebnis& pruefErgebnis;
};

// One line of JSON (without the newline), texts in UTF-8:
// {"datei", "ergebnis", "meldungen": [{"art", "fehlerart", "fehlernummer", "felder"}],
//  "felder": {"Kennung/Zeile/Instanz": value}, "fall": {"teil1", "teil2", "teil3", "angabeH"}}
std::string ergebnisAlsJson(const FallErgebnis& ergebnis);

// "FILE: bestanden" or "FILE: nicht bestanden (N Meldungen)", then "  NUMBER FIELD..." per report;
// every line ends with a newline.
std::string ergebnisAlsText(const FallErgebnis& ergebnis);

}  // namespace pluvik::cli
