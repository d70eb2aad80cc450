#pragma once

#include <string>
#include <string_view>

#include "io/befund.h"
#include "io/feldnamen.h"
#include "io/textpuffer.h"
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
    // The user's field labels, beside the keys of findings and notices; none: keys alone.
    const Feldnamen* feldnamen = nullptr;
};

// True when the case counts as passed: the plug-in's code 0, and no notices under --streng.
bool bestanden(const FallErgebnis& ergebnis);
// True when the plug-in passed the case and only its notices fail it, under --streng.
bool nurWegenHinweisen(const FallErgebnis& ergebnis);

// The text of the report at position i: the one its run worked out with the case's values
// (FallZusatz::texte), else its number's own text.
std::string_view meldungsText(const FallErgebnis& ergebnis, std::size_t i);

// One line of JSON (without the newline), texts in UTF-8:
// {"datei" (or "quelle"), "id"?, "ergebnis", "bestanden"?, "registriert"?,
//  "meldungen": [{"art", "fehlerart", "fehlernummer", "text", "felder", "werte"?}], "hinweise"?,
//  "felder": {"Kennung/Zeile/Instanz": value}, "fall": {"teil1", "teil2", "teil3", "angabeH"}}
// The members marked ? are written only when they have something to say: "id" when the document
// gave one, "bestanden": false when only the notices fail the case (--streng), "registriert":
// false for a case type or year the plug-in did not register, "werte" [{"feld", "wert" (null when
// absent), "herkunft", "gelesen"?, "vergleich"?}] when the report's values are known ("gelesen":
// the whole number the rules read from a text of another form; "vergleich" for an expected value),
// "hinweise" [{"feld", "wert", "format", "art"?, "text"}] when an input value does not fit its
// format ("art": "datum" or "zeitraum" for a date or period that does not exist). With field
// labels, a field the table names gets "name" behind "feldkennung" (in "felder") or "feld" (in
// "werte" and "hinweise"), and "text" names it too ("Pflichtfeld 4000402 (Ort) fehlt").
std::string ergebnisAlsJson(const FallErgebnis& ergebnis);
// The same line appended to aus, in the room aus already has where it suffices.
void haengeErgebnisAlsJsonAn(std::string& aus, const FallErgebnis& ergebnis);
void haengeErgebnisAlsJsonAn(Textpuffer& aus, const FallErgebnis& ergebnis);

// "FILE: bestanden" or "FILE: nicht bestanden (N Meldungen, M Hinweise)" (with "(id X)" behind the
// name, the reason when the case's type or year is not registered, and why under --streng), then
// "  NUMBER FIELD, FIELD: TEXT (VALUES)" per report (the fields as io/anzeige.h names them,
// "4003701 Zeile 03", "(Erklärung)" for a report about the whole declaration; without ": TEXT" for
// a number the catalogue does not know) and "  Hinweis FIELD: TEXT" per notice; every line ends
// with a newline. With field labels, each field the table names has its name behind it:
// "4000402 (Ort)".
std::string ergebnisAlsText(const FallErgebnis& ergebnis);

}  // namespace pluvik::io
