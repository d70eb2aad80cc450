#pragma once

#include <string>
#include <string_view>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

namespace pluvik::io {

// Which of the case's fields a JSON result echoes under "felder": every one, only those the run
// added or whose value it changed, or none.
enum class FelderAuswahl { alle, geaendert, keine };

// What one case's run left behind.
struct FallErgebnis {
    const std::string& datei;  // as given on the command line, or "FILE:LINE" for a line of JSON Lines
    int ergebnis;              // validate's result code
    const quor::data::QuorSteuerFallBase& fall;
    const quor::data::PruefErgebnis& pruefErgebnis;
    std::string_view schluessel = "datei";  // the member naming the source: "datei", or "quelle" for a line
    FelderAuswahl felder = FelderAuswahl::alle;
};

// One line of JSON (without the newline), texts in UTF-8:
// {"datei" (or "quelle"), "ergebnis", "meldungen": [{"art", "fehlerart", "fehlernummer", "text", "felder"}],
//  "felder": {"Kennung/Zeile/Instanz": value}, "fall": {"teil1", "teil2", "teil3", "angabeH"}}
std::string ergebnisAlsJson(const FallErgebnis& ergebnis);
// The same line appended to aus, in the room aus already has where it suffices.
void haengeErgebnisAlsJsonAn(std::string& aus, const FallErgebnis& ergebnis);

// The result line of a line of JSON Lines that could not be checked: {"quelle", "fehler"}.
std::string eingabeFehlerAlsJson(const std::string& quelle, const std::string& fehler);

// "FILE: bestanden" or "FILE: nicht bestanden (N Meldungen)", then "  NUMBER FIELD...: TEXT" per
// report (without ": TEXT" for a number the catalogue does not know); every line ends with a newline.
std::string ergebnisAlsText(const FallErgebnis& ergebnis);

}  // namespace pluvik::io
