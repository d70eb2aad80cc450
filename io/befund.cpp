/*
 * Maps each Herkunft to its fixed ASCII name; a value outside the enumeration gives an empty text.
 */
#include "io/befund.h"

namespace pluvik::io {

std::string_view herkunftName(Herkunft herkunft) {
    switch (herkunft) {
        case Herkunft::eingabe: return "eingabe";
        case Herkunft::geaendert: return "geaendert";
        case Herkunft::berechnet: return "berechnet";
        case Herkunft::fehlt: return "fehlt";
    }
    return "";
}

}  // namespace pluvik::io
