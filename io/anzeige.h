#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/befund.h"
#include "quor/data/pruef_ergebnis.h"

// How a person reads fields, values and notices: German number forms, "(Erklärung)" for a report
// about the declaration as a whole. Texts in UTF-8.
namespace pluvik::io {

// A whole number in canonical form ("-25565", "0"; no blanks, no "+", no leading zeros) with
// thousands points ("-25.565"); none for any other text.
std::optional<std::string> deutscheGanzzahl(std::string_view text);

// A header member of the case document as a person reads it: "Vorsatzkennung", "Angabe B",
// "Vordrucke"; others by their name.
std::string kopfName(std::string_view mitglied);

// True for the Feldkennung of a report about the declaration as a whole ("???????").
bool istErklaerung(std::string_view feldkennung);

// "Feldkennung/Zeile/Instanz", or "(Erklärung)" for the declaration as a whole.
std::string feldAnzeige(const quor::data::GemeldetesFeld& feld);

// How a value reads: a whole number with thousands points ("20.000") in a field of a number letter
// (format, as in io/hinweise.h), as its digits in any other ("2801112345678"); any other text as
// given, in quotes.
std::string wertAnzeige(std::string_view latin1, char format);

// "eingegeben", "geändert", "berechnet", "fehlt".
std::string_view herkunftText(Herkunft herkunft);

// The values behind a report for the text after its description: "(Zeile 3: 20.000)",
// "(4003601: 60.000 (berechnet), 4003501 fehlt)"; empty for no values. A value of the report's own
// Feldkennung in another row is named by its row alone; consecutive absent fields are named
// together ("4002802, 4002803 und 4002804 fehlen").
std::string werteKlammer(const std::vector<MeldungsWert>& werte, std::string_view eigeneKennung);

// True when the values say no more than the report's text: every one absent and its Feldkennung
// named in a text that says "fehlt" ("Pflichtangabe 4000402 fehlt"), so the text form leaves them out.
bool werteNurImText(const std::vector<MeldungsWert>& werte, std::string_view text);

// The text of a notice: "\"60 000\" ist keine ganze Zahl (Format N: ...); gelesen als 60".
std::string hinweisText(const Hinweis& hinweis);

// What a format letter (as in io/hinweise.h) accepts, in the words of the notices: "ganze Zahl: nur
// Ziffern, ohne Punkt, Komma und Leerzeichen", "Zahl: Ziffern mit höchstens einem Komma oder Punkt",
// "Text" for any other letter.
std::string formatInWorten(char buchstabe);

}  // namespace pluvik::io
