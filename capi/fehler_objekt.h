#pragma once

#include <string>
#include <string_view>

#include "io/abhilfe.h"
#include "io/eingabe_fehler.h"

// The JSON objects the C interface answers with when there is no result: the one error object of
// every door (io/fehler_objekt.h), and a newline.
namespace pluvik::capi {

// A document that cannot be used, the remedy in the terms of tuer (the C options, or Python's).
std::string eingabeFehlerObjekt(const io::EingabeFehler& fehler, io::Tuer tuer);

// A call that is used wrongly: art "aufruf", fehler and grund the text, the input's members null.
std::string aufrufFehlerObjekt(std::string_view text);

}  // namespace pluvik::capi
