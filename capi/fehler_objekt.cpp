/*
 * Serialises what the io overloads of fehlerObjekt build, for unusable documents and misused
 * calls, into newline-terminated text.
 */
#include "capi/fehler_objekt.h"

#include "io/fehler_objekt.h"

namespace pluvik::capi {

std::string eingabeFehlerObjekt(const io::EingabeFehler& fehler, io::Tuer tuer) {
    return io::alsJson(io::fehlerObjekt(fehler, tuer)) + '\n';
}

std::string aufrufFehlerObjekt(std::string_view text) { return io::alsJson(io::fehlerObjekt("aufruf", text)) + '\n'; }

}  // namespace pluvik::capi
