/*
 * Builds the JSON bodies of error answers and picks the HTTP status for a case document that was
 * refused; messages and member names pass through io::gueltigesUtf8 before they enter the JSON.
 */
#include "http/fehler_antwort.h"

#include <boost/json.hpp>

#include "io/latin1.h"

namespace pluvik::http {

using Art = io::EingabeFehler::Art;

std::string fehlerKoerper(std::string_view text) {
    boost::json::object koerper;
    koerper["fehler"] = io::gueltigesUtf8(text);
    return boost::json::serialize(koerper);
}

std::string eingabeFehlerKoerper(const io::EingabeFehler& fehler) {
    boost::json::object koerper;
    koerper["fehler"] = io::gueltigesUtf8(fehler.what());
    koerper["art"] = io::artName(fehler.art());
    if (!fehler.mitglied().empty()) koerper["mitglied"] = io::gueltigesUtf8(fehler.mitglied());
    // Only a value above 0 is a known place; at 0 the key is left out.
    if (fehler.zeile() > 0) koerper["zeile"] = fehler.zeile();
    if (fehler.spalte() > 0) koerper["spalte"] = fehler.spalte();
    return boost::json::serialize(koerper);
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
    // Reached only by a value outside the enumerators.
    return 400;
}

}  // namespace pluvik::http
