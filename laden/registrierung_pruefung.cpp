#include "laden/registrierung_pruefung.h"

#include <cstdio>

#include "io/latin1.h"

namespace pluvik::laden {

std::string unterfallartText(const quor::data::Unterfallart& unterfallart) {
    if (unterfallart.getCode() != quor::data::Unterfallart::ohneCode) return std::to_string(unterfallart.getCode());
    // Control characters escaped: a NUL would end the error line early.
    std::string text = "\"";
    for (const char c : io::latin1NachUtf8(unterfallart.getName())) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char puffer[8];
            std::snprintf(puffer, sizeof puffer, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            text += puffer;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

std::optional<std::string> registrierungsFehler(const quor::common::QuorUaVzServiceErweiterung& erweiterung,
                                                const quor::data::Unterfallart& unterfallart,
                                                const quor::data::Veranlagungszeitraum& zeitraum) {
    const quor::common::ZeitraumListe* zeitraeume = erweiterung.getVeranlagungszeitraeumeFuerUnterfallArt(unterfallart);
    if (!zeitraeume) return "case type " + unterfallartText(unterfallart) + " is not registered by the plug-in";
    for (const quor::data::Veranlagungszeitraum& registriert : *zeitraeume)
        if (registriert.getJahr() == zeitraum.getJahr()) return std::nullopt;
    return "year " + std::to_string(zeitraum.getJahr()) + " is not registered for case type " +
           unterfallartText(unterfallart);
}

}  // namespace pluvik::laden
