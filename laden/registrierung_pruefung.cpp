/*
 * Decides whether an extension serves a case type in a given year by fetching the years registered
 * for the type and scanning them. Both error texts name the type through unterfallartText, so they
 * show it alike.
 */
#include "laden/registrierung_pruefung.h"

#include "io/json_text.h"
#include "io/latin1.h"

namespace pluvik::laden {

std::string unterfallartText(const quor::data::Unterfallart& unterfallart) {
    if (unterfallart.getCode() != quor::data::Unterfallart::ohneCode) return std::to_string(unterfallart.getCode());
    // Escaped: a NUL would end the error line early.
    return io::jsonZitat(io::latin1NachUtf8(unterfallart.getName()));
}

std::optional<std::string> registrierungsFehler(const quor::common::QuorUaVzServiceErweiterung& erweiterung,
                                                const quor::data::Unterfallart& unterfallart,
                                                const quor::data::Veranlagungszeitraum& zeitraum) {
    // Null means the type is unknown; an empty list passes the loop and ends in the message about
    // the year.
    const quor::common::ZeitraumListe* zeitraeume = erweiterung.getVeranlagungszeitraeumeFuerUnterfallArt(unterfallart);
    if (!zeitraeume) return "Unterfallart " + unterfallartText(unterfallart) + " ist vom Plug-in nicht registriert";
    // Only the year number is compared, and the first match settles it.
    for (const quor::data::Veranlagungszeitraum& registriert : *zeitraeume)
        if (registriert.getJahr() == zeitraum.getJahr()) return std::nullopt;
    return "das Jahr " + std::to_string(zeitraum.getJahr()) + " ist für Unterfallart " +
           unterfallartText(unterfallart) + " nicht registriert";
}

}  // namespace pluvik::laden
