#pragma once

#include <cstddef>
#include <string>

#include "http/anfrage_bearbeitung.h"

namespace pluvik::http {

// The status line and header fields of an answer, appended to aus, byte for byte as the service
// sends them: Server, Content-Type, X-Content-Type-Options, the answer's own fields (one of a name
// given again replaces the earlier, which moves to the end), an HTML answer's policy unless it
// brings its own, Connection where the version's default does not hold, Content-Length (these two
// the service's alone: an answer's own fields of those names are left out). version is 10 or 11;
// laenge the body's bytes, also when a HEAD answer leaves the body out.
void schreibeAntwortKopf(std::string& aus, const Antwort& antwort, unsigned version, bool schliessen,
                         std::size_t laenge);

// The status line alone, with the empty line that ends a header without fields
// ("HTTP/1.1 100 Continue\r\n\r\n").
void schreibeStatusOhneFelder(std::string& aus, unsigned version, unsigned status);

}  // namespace pluvik::http
