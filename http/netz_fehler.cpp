/*
 * Picks a German text for a network error by its category first and then by comparing it with
 * Asio's own codes.
 */
#include "http/netz_fehler.h"

#include <boost/asio/error.hpp>

#include "io/systemfehler.h"

namespace pluvik::http {

namespace net = boost::asio;

std::string netzFehlerText(const boost::system::error_code& fehler) {
    // Only in these two categories is the value a number of the system; elsewhere the same number
    // means something else.
    if (fehler.category() == boost::system::system_category() || fehler.category() == boost::system::generic_category())
        return io::systemFehlerText(fehler.value());
    if (fehler == net::error::eof) return "die Gegenseite hat die Verbindung beendet";
    if (fehler == net::error::already_open) return "schon geöffnet";
    if (fehler == net::error::not_found) return "nicht gefunden";
    if (fehler == net::error::host_not_found || fehler == net::error::host_not_found_try_again)
        return "Rechner nicht gefunden";
    if (fehler == net::error::no_data) return "der Name hat keine Adresse";
    if (fehler == net::error::service_not_found) return "Dienst nicht gefunden";
    // Codes not named above keep at least their number.
    return "Netzfehler " + std::to_string(fehler.value());
}

}  // namespace pluvik::http
