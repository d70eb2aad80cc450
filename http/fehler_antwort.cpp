/*
 * Serialises io error objects into JSON bodies and maps the kind of an input error to the HTTP
 * status sent with it.
 */
#include "http/fehler_antwort.h"

#include "io/fehler_objekt.h"

namespace pluvik::http {

using Art = io::EingabeFehler::Art;

std::string fehlerKoerper(std::string_view text, std::string_view art) {
    return io::alsJson(io::fehlerObjekt(art, text));
}

std::string eingabeFehlerKoerper(const io::EingabeFehler& fehler) {
    return io::alsJson(io::fehlerObjekt(fehler, io::Tuer::dienst));
}

unsigned statusFuer(Art art) {
    switch (art) {
        case Art::zuGross: return 413;
        case Art::nichtRegistriert: return 422;
        case Art::validierung: return 500;
        case Art::unlesbar:
        case Art::grenze:
        case Art::json:
        case Art::inhalt: return 400;
    }
    // The switch has no default label, so compilers can warn about an enumerator it lacks.
    return 400;
}

}  // namespace pluvik::http
