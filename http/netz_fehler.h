#pragma once

#include <string>

#include <boost/system/error_code.hpp>

namespace pluvik::http {

// A Boost.Asio error in German: the system's reasons by their number (io/systemfehler.h), the
// resolver's and Asio's own by name; never the library's English.
std::string netzFehlerText(const boost::system::error_code& fehler);

}  // namespace pluvik::http
