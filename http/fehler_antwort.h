#pragma once

#include <string>
#include <string_view>

#include "io/eingabe_fehler.h"

// Every 4xx and 5xx body of the service is the one error object of io/fehler_objekt.h.
namespace pluvik::http {

// A request the service cannot take: art "anfrage" (its form: target, method, content type,
// parameters), "zugang" (no or a wrong token), "ausgelastet" (past a limit of the service), with
// fehler and grund the text; the input's members null.
std::string fehlerKoerper(std::string_view text, std::string_view art = "anfrage");

// A case document that could not be checked: its error, the remedy in the service's terms.
std::string eingabeFehlerKoerper(const io::EingabeFehler& fehler);

// 413 past the input limit, 422 for a case type or year the plug-in did not register, 500 when the
// validation itself failed, 400 for everything else.
unsigned statusFuer(io::EingabeFehler::Art art);

}  // namespace pluvik::http
