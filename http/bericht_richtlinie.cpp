#include "http/bericht_richtlinie.h"

namespace pluvik::http {

std::string berichtsRichtlinie() {
    return "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'";
}

}  // namespace pluvik::http
