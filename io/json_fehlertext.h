#pragma once

#include <string>

#include <boost/json/error.hpp>

namespace pluvik::io {

// Boost.JSON's reason for refusing a text, in German ("Syntaxfehler", "Text nach dem Ende des
// Dokuments"); never the library's English words.
std::string jsonFehlerText(const boost::json::error_code& fehler);

}  // namespace pluvik::io
