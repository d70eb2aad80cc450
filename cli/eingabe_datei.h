#pragma once

#include <string>

namespace pluvik::cli {

// The whole content of the file, or of standard input for "-". Throws EingabeFehler
// "PATH: cannot read: REASON".
std::string leseEingabeDatei(const std::string& pfad);

}  // namespace pluvik::cli
