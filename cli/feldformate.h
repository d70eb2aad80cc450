#pragma once

#include <cstddef>
#include <string>

namespace pluvik::cli {

// Replaces the bundled field-format table by the file's (--feldformate). Throws io::EingabeFehler
// naming the file, and the line for a malformed one.
void setzeFeldformate(const std::string& pfad, std::size_t maxGroesse);

}  // namespace pluvik::cli
