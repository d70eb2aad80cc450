#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace pluvik::io {

// The whole content of the file, or of standard input for "-". Throws EingabeFehler
// "PATH: nicht lesbar: REASON", or "PATH: Eingabe länger als N Bytes (--max-input setzt die Grenze)"
// past maxGroesse bytes.
std::string leseEingabeDatei(const std::string& pfad, std::size_t maxGroesse = std::numeric_limits<std::size_t>::max());

// Throws the EingabeFehler of an input longer than maxGroesse bytes.
[[noreturn]] void zuGross(const std::string& pfad, std::size_t maxGroesse);

}  // namespace pluvik::io
