#pragma once

#include <string>

namespace pluvik::http {

// The Content-Security-Policy of an HTML answer that has none of its own: the report of a case. The
// report brings one inline style and nothing else, so it may load nothing, run no script, send no
// form and sit in no frame, and only that style (by its hash) applies. A script the report gains
// gets its source in script-src here.
std::string berichtsRichtlinie();

}  // namespace pluvik::http
