/*
 * Checks a case type and year against what the plug-in registered, and words the error message
 * when they don't match.
 */
#include "cli/registrierung_pruefung.h"

#include "cli/latin1.h"

namespace pluvik::cli {

// Prefers the numeric code; a case type without one is shown by its quoted name, converted from
// Latin-1.
std::string unterfallartText(const quor::data::Unterfallart& unterfallart) {
    if (unterfallart.getCode() != quor::data::Unterfallart::ohneCode) return std::to_string(unterfallart.getCode());
    return "\"" + latin1NachUtf8(unterfallart.getName()) + "\"";
}

std::optional<std::string> registrierungsFehler(const quor::common::QuorUaVzServiceErweiterung& erweiterung,
                                                const quor::data::Unterfallart& unterfallart,
                                                const quor::data::Veranlagungszeitraum& zeitraum) {
    // A null list means an unknown case type, which gets its own message. An empty list falls
    // through the loop and reports the year instead. nullopt means registered.
    const quor::common::ZeitraumListe* zeitraeume = erweiterung.getVeranlagungszeitraeumeFuerUnterfallArt(unterfallart);
    if (!zeitraeume) return "case type " + unterfallartText(unterfallart) + " is not registered by the plug-in";
    for (const quor::data::Veranlagungszeitraum& registriert : *zeitraeume)
        if (registriert.getJahr() == zeitraum.getJahr()) return std::nullopt;
    return "year " + std::to_string(zeitraum.getJahr()) + " is not registered for case type " +
           unterfallartText(unterfallart);
}

}  // namespace pluvik::cli
