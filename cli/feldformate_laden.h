#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/hinweise.h"

namespace pluvik::cli {

// Reads --feldformate FILE and puts it in force for the run; none for an empty path (the bundled
// table stays). Throws io::EingabeFehler "FILE:LINE: what is wrong (Feldformat-Tabelle)".
std::optional<io::Feldformate> setzeFeldformate(const std::string& pfad, std::size_t maxGroesse);

}  // namespace pluvik::cli
