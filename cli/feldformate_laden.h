#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/hinweise.h"

namespace pluvik::cli {

// Reads --feldformate FILE and puts it in force for the run; none for an empty path (the bundled
// table stays). Throws io::EingabeFehler "FILE:LINE: what is wrong (Feldformat-Tabelle)".
std::optional<io::Feldformate> setzeFeldformate(const std::string& pfad, std::size_t maxGroesse);

// The table reader's reason in German: "FILE:3: expected 3 tab-separated columns" becomes
// "FILE:3: erwartet 3 durch Tabulatoren getrennte Spalten".
std::string feldformatFehlerText(const std::string& text);

}  // namespace pluvik::cli
