/*
 * Assembles the policy anew on each call, with the style source that io::htmlBerichtStilQuelle
 * returns.
 */
#include "http/bericht_richtlinie.h"

#include "io/html_bericht.h"

namespace pluvik::http {

std::string berichtsRichtlinie() {
    return "default-src 'none'; style-src " + io::htmlBerichtStilQuelle() +
           "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace pluvik::http
