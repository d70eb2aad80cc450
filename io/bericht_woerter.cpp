#include "io/bericht_woerter.h"

namespace pluvik::io {

std::string anzahlText(std::size_t meldungen, std::size_t hinweise) {
    std::string text;
    if (meldungen > 0) text = std::to_string(meldungen) + (meldungen == 1 ? " Meldung" : " Meldungen");
    if (hinweise > 0)
        text += (text.empty() ? "" : ", ") + std::to_string(hinweise) + (hinweise == 1 ? " Hinweis" : " Hinweise");
    return text;
}

// Not a switch: an origin added later gets its word from io/anzeige.h and no explanation here
// until it has one.
std::string_view herkunftBedeutung(Herkunft herkunft) {
    if (herkunft == Herkunft::eingabe) return "wie in der Erklärung angegeben";
    if (herkunft == Herkunft::geaendert) return "angegeben und bei der Prüfung umgeschrieben";
    if (herkunft == Herkunft::berechnet) return "nicht angegeben, bei der Prüfung berechnet";
    if (herkunft == Herkunft::fehlt) return "in der Erklärung nicht angegeben";
    return "";
}

}  // namespace pluvik::io
