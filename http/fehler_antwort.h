#pragma once

#include <string>
#include <string_view>

#include "io/eingabe_fehler.h"

namespace pluvik::http {

// {"fehler": text}
std::string fehlerKoerper(std::string_view text);

// A case document that could not be checked: {"fehler": the command's line, "art", and where known
// "mitglied", "zeile", "spalte"}, so that a front end can point at the place.
std::string eingabeFehlerKoerper(const io::EingabeFehler& fehler);

// 413 past the input limit, 422 for a case type or year the plug-in did not register, 500 when the
// validation itself failed, 400 for everything else.
unsigned statusFuer(io::EingabeFehler::Art art);

}  // namespace pluvik::http
