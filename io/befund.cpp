/*
 * Gives each origin and comparison the fixed ASCII name that output uses and anzeigeWoerterJson
 * takes as key; an enumerator added without a case here would yield an empty name.
 */
#include "io/befund.h"

namespace pluvik::io {

std::string_view herkunftName(Herkunft herkunft) {
    switch (herkunft) {
        case Herkunft::eingabe: return "eingabe";
        case Herkunft::geaendert: return "geaendert";
        case Herkunft::berechnet: return "berechnet";
        case Herkunft::fehlt: return "fehlt";
        case Herkunft::erwartet: return "erwartet";
    }
    return "";
}

std::string_view vergleichName(Vergleich vergleich) {
    switch (vergleich) {
        case Vergleich::gleich: return "gleich";
        case Vergleich::mindestens: return "mindestens";
        case Vergleich::hoechstens: return "hoechstens";
        case Vergleich::endetAuf: return "endetAuf";
    }
    return "";
}

}  // namespace pluvik::io
