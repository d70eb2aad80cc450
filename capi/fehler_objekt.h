#pragma once

#include <string>
#include <string_view>

#include "io/eingabe_fehler.h"

// The JSON objects the C interface answers with when there is no result.
namespace pluvik::capi {

// {"datei": NAME, "fehler": {"art", "text", "grund", "mitglied", "zeile", "spalte"}} and a newline;
// text is the command's whole line, unknown parts are null.
std::string eingabeFehlerObjekt(const std::string& datei, const io::EingabeFehler& fehler);

// {"fehler": {"art": "aufruf", "text": TEXT}} and a newline, for a call that is used wrongly.
std::string aufrufFehlerObjekt(std::string_view text);

}  // namespace pluvik::capi
