#include "io/bericht_woerter.h"

namespace pluvik::io {

std::string anzahlText(std::size_t meldungen, std::size_t hinweise) {
    std::string text;
    if (meldungen > 0) text = std::to_string(meldungen) + (meldungen == 1 ? " Meldung" : " Meldungen");
    if (hinweise > 0)
        text += (text.empty() ? "" : ", ") + std::to_string(hinweise) + (hinweise == 1 ? " Hinweis" : " Hinweise");
    return text;
}

std::string_view herkunftBedeutung(Herkunft herkunft) {
    switch (herkunft) {
        case Herkunft::eingabe: return "wie in der Erklärung angegeben";
        case Herkunft::geaendert: return "angegeben und bei der Prüfung umgeschrieben";
        case Herkunft::berechnet: return "nicht angegeben, bei der Prüfung berechnet";
        case Herkunft::fehlt: return "in der Erklärung nicht angegeben";
        case Herkunft::erwartet: return "womit die Regel den Wert verglichen hat";
    }
    return "";
}

}  // namespace pluvik::io
