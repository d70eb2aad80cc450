#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/befund.h"
#include "quor/data/pruef_ergebnis.h"

// The one vocabulary in which every door shows fields, rows, values, origins and notices: German
// number forms, "Zeile 03" for a row, "(Erklärung)" for a report about the declaration as a
// whole, the header entries by their names. Texts in UTF-8.
namespace pluvik::io {

// The words every text output, report and page uses for the same things.
namespace wort {
inline constexpr std::string_view erklaerung = "(Erklärung)";
inline constexpr std::string_view zeile = "Zeile";
inline constexpr std::string_view instanz = "Instanz";
// For a report at any Zeile or Instanz of a field (-1).
inline constexpr std::string_view jedeZeile = "jede Zeile";
inline constexpr std::string_view jedeInstanz = "jede Instanz";
inline constexpr std::string_view eingetragen = "eingetragen";
inline constexpr std::string_view gelesenAls = "gelesen als";
inline constexpr std::string_view fehlt = "fehlt";
inline constexpr std::string_view fehlen = "fehlen";
inline constexpr std::string_view hinweis = "Hinweis";
inline constexpr std::string_view hinweise = "Hinweise";
inline constexpr std::string_view meldung = "Meldung";
inline constexpr std::string_view meldungen = "Meldungen";
inline constexpr std::string_view bestanden = "bestanden";
inline constexpr std::string_view nichtBestanden = "nicht bestanden";
inline constexpr std::string_view eingabefehler = "Eingabefehler";
}  // namespace wort

// A whole number in canonical form ("-25565", "0"; no blanks, no "+", no leading zeros) with
// thousands points ("-25.565"); none for any other text.
std::optional<std::string> deutscheGanzzahl(std::string_view text);
// The same for a number.
std::string deutscheZahl(std::int64_t zahl);
// True for a whole number in that canonical form ("0", "-5", "20000").
bool istEigeneZahlform(std::string_view text);
// A number with at most three decimals, German: "1.400", "0,7", "-12,125".
std::string deutscheDezimalzahl(double zahl);

// A header member of the case document as a person reads it: "Vorsatzkennung", "Angabe B",
// "Vordrucke"; others by their name.
std::string kopfName(std::string_view mitglied);

// True for the Feldkennung of a report about the declaration as a whole ("???????").
bool istErklaerung(std::string_view feldkennung);

// A row: "Zeile 03" (two digits at least, as the form writes them).
std::string zeileText(int zeile);

// "Feldkennung", "Feldkennung Zeile 03" where the Zeile is not 01 or the catalogue reads the field
// over a range of rows, then " Instanz 2" where the Instanz is not 1 ("jede Zeile", "jede Instanz"
// for a report at any); "(Erklärung)" for the declaration as a whole.
std::string feldAnzeige(const quor::data::GemeldetesFeld& feld);
std::string feldAnzeige(std::string_view feldkennung, int zeile, int instanz);
// The same for a field's address "Feldkennung/Zeile/Instanz" (a value's or a notice's `feld`);
// any other text as it is.
std::string adressAnzeige(std::string_view adresse);

// How a value reads: a whole number with thousands points ("20.000") in a field of a number letter
// (format, as in io/hinweise.h), as its digits in any other ("2801112345678"); any other text as
// given, in quotes.
std::string wertAnzeige(std::string_view latin1, char format);

// "eingegeben", "geändert", "berechnet", "fehlt", "erwartet".
std::string_view herkunftText(Herkunft herkunft);

// "", "mindestens", "höchstens", "endet auf": the word before an expected value.
std::string_view vergleichText(Vergleich vergleich);

// The label of a value: "4003601", "4003701 Zeile 03", "Zeile 03" for a row of the report's own
// Feldkennung (eigeneKennung), "Angabe B" for a header member.
std::string wertName(std::string_view feld, std::string_view eigeneKennung = {});

// A value as a person reads it, with what the rule read: "20.000", "eingetragen \"30.000\",
// gelesen als 30", "fehlt", "mindestens 25.565"; wertText also with what marks its origin:
// "7 (geändert)", "\"12.50\" (geändert), gelesen als 12".
std::string wertAnzeige(const MeldungsWert& wert);
std::string wertText(const MeldungsWert& wert);

// The values behind a report for the text after its description: "(Zeile 03: 20.000)",
// "(4003601: 60.000 (berechnet), 4003501 fehlt)"; empty for no values. A value of the report's own
// Feldkennung in another row is named by its row alone; consecutive absent fields are named
// together ("4002802, 4002803 und 4002804 fehlen"); values the report's text states are left out.
std::string werteKlammer(const std::vector<MeldungsWert>& werte, std::string_view eigeneKennung);

// True when the values say no more than the report's text: every one absent and its Feldkennung
// named in a text that says "fehlt" ("Pflichtfeld 4000402 fehlt"), or stated by the text itself,
// so the text form leaves them out.
bool werteNurImText(const std::vector<MeldungsWert>& werte, std::string_view text);

// The report's text with the values it does not state behind it, as the text output and the CSV
// write it: "4000601 und 4000602 sind nur zusammen zulässig; ... (4000601: 1, 4000602 fehlt)",
// "Pflichtfeld 4000402 fehlt" (werteKlammer, werteNurImText); the text alone without values.
std::string textMitWerten(std::string_view text, const std::vector<MeldungsWert>* werte,
                          std::string_view eigeneKennung);

// The text of a notice: what is wrong with the value, the form in words with an example, and for
// a number what the rules read instead: "\"60 000\" ist keine ganze Zahl (...); gelesen als 60".
std::string hinweisText(const Hinweis& hinweis);

// What a format letter (as in io/hinweise.h) accepts, in the words of the notices: "ganze Zahl: nur
// Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. 30000", "Dezimalzahl: Ziffern mit höchstens
// einem Komma oder Punkt, z. B. 1234,56", "Text" for any other letter.
std::string formatInWorten(char buchstabe);

// Why a case that the plug-in passed counts as not passed: under --streng, its notices.
std::string_view strengGrund();

// The words above as one JSON object (UTF-8, no newline), for a front end that shows results
// itself and must say the same as the reports: {"herkunft": {"eingabe": "eingegeben", ...},
// "vergleich": {...}, "kopf": {"vorsatzCode": "Vorsatzkennung", ...}, "erklaerung", "zeile",
// "instanz", "jedeZeile", "jedeInstanz", "eingetragen", "gelesenAls", "fehlt", "fehlen", "hinweis",
// "hinweise", "meldung", "meldungen", "bestanden", "nichtBestanden", "eingabefehler", "streng"}.
std::string anzeigeWoerterJson();

}  // namespace pluvik::io
