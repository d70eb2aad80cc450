#pragma once

#include <string>
#include <string_view>

#include "io/befund.h"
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
    const FallZusatz* zusatz = nullptr;     // id, registration, values, notices; none: all empty
    FelderAuswahl felder = FelderAuswahl::alle;
};

// True when the case counts as passed: the plug-in's code 0, and no notices under --streng.
bool bestanden(const FallErgebnis& ergebnis);

// One line of JSON (without the newline), texts in UTF-8:
// {"datei" (or "quelle"), "id"?, "ergebnis", "registriert"?,
//  "meldungen": [{"art", "fehlerart", "fehlernummer", "text", "felder", "werte"?}], "hinweise"?,
//  "felder": {"Kennung/Zeile/Instanz": value}, "fall": {"teil1", "teil2", "teil3", "angabeH"}}
// The members marked ? are written only when they have something to say: "id" when the document
// gave one, "registriert": false for a case type or year the plug-in did not register, "werte"
// [{"feld", "wert" (null when absent), "herkunft"}] when the report's values are known, "hinweise"
// [{"feld", "wert", "format", "text"}] when an input value does not fit its format.
std::string ergebnisAlsJson(const FallErgebnis& ergebnis);
// The same line appended to aus, in the room aus already has where it suffices.
void haengeErgebnisAlsJsonAn(std::string& aus, const FallErgebnis& ergebnis);

// "FILE: bestanden" or "FILE: nicht bestanden (N Meldungen, M Hinweise)" (with "(id X)" behind the
// name, and the reason when the case's type or year is not registered), then
// "  NUMBER FIELD...: TEXT (VALUES)" per report (without ": TEXT" for a number the catalogue does
// not know; "(Erklärung)" for a report about the whole declaration) and "  Hinweis FIELD: TEXT" per
// notice; every line ends with a newline.
std::string ergebnisAlsText(const FallErgebnis& ergebnis);

}  // namespace pluvik::io
