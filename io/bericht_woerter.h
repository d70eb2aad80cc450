#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/anzeige.h"
#include "io/befund.h"

// Words the text output, the HTML and the CSV report and the service's page share, built from
// io/anzeige.h's: a case's outcome, the count of its findings, what each origin of a value means,
// the headings of a case's findings and notices.
namespace pluvik::io {

enum class BerichtsAusgang { bestanden, nichtBestanden, eingabeFehler };

// "bestanden", "nicht bestanden", "Eingabefehler".
constexpr std::string_view ausgangText(BerichtsAusgang ausgang) {
    switch (ausgang) {
        case BerichtsAusgang::bestanden: return wort::bestanden;
        case BerichtsAusgang::nichtBestanden: return wort::nichtBestanden;
        case BerichtsAusgang::eingabeFehler: return wort::eingabefehler;
    }
    return "";
}

// A case with notices, as the summaries count it.
inline constexpr std::string_view mitHinweisenText = "mit Hinweisen";
// What stands in the place of an error number for a notice.
inline constexpr std::string_view hinweisWort = wort::hinweis;

// The parts of a case's findings as a report and the page show them.
namespace berichtsWort {
// Where the case came from (its file, "DATEI:ZEILE" in a batch) and its "id".
inline constexpr std::string_view quelle = "Quelle";
inline constexpr std::string_view bezug = "Bezug";
inline constexpr std::string_view meldungen = "Bitte prüfen und ändern";
inline constexpr std::string_view meldungsSpalten[] = {"Fehlernummer", "Was zu ändern ist", "Felder", "Werte"};
inline constexpr std::string_view hinweise = "Hinweise zu Eingaben";
inline constexpr std::string_view hinweisSpalten[] = {"Feld", "Wert wie eingegeben", "Format", "Hinweis"};
inline constexpr std::string_view keineMeldungen = "Keine Meldungen.";
// Before the origins of a case's values and what they mean.
inline constexpr std::string_view legende = "Herkunft der Werte";
}  // namespace berichtsWort

// "3 Meldungen, 1 Hinweis"; the part of a count of 0 left out, empty for none at all.
std::string anzahlText(std::size_t meldungen, std::size_t hinweise);

// What an origin means, for the legend beside a case's values: "wie in der Erklärung angegeben";
// empty for an origin without an explanation here.
std::string_view herkunftBedeutung(Herkunft herkunft);

// The words of io/anzeige.h (anzeigeWoerterJson) and these as one JSON object (UTF-8), for a front
// end that shows a case's findings itself: beside those, "mitHinweisen", "bedeutung" (origin ->
// meaning), "quelle", "bezug", "meldungenTitel", "meldungsSpalten", "hinweiseTitel",
// "hinweisSpalten", "keineMeldungen", "legende".
std::string berichtWoerterJson();

}  // namespace pluvik::io
