#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/anzeige.h"
#include "io/befund.h"

// Words the text output, the HTML and the CSV report share, built from io/anzeige.h's: a case's
// outcome, the count of its findings, what each origin of a value means.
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

// "3 Meldungen, 1 Hinweis"; the part of a count of 0 left out, empty for none at all.
std::string anzahlText(std::size_t meldungen, std::size_t hinweise);

// What an origin means, for the legend beside a case's values: "wie in der Erklärung angegeben";
// empty for an origin without an explanation here.
std::string_view herkunftBedeutung(Herkunft herkunft);

}  // namespace pluvik::io
