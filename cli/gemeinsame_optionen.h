#pragma once

#include <string>

#include "io/grenzen.h"

namespace CLI {
class App;
}

// Options more than one subcommand has, with the same names and texts.
namespace pluvik::cli {

void pluginOption(CLI::App& befehl, std::string& ziel);

// Every limit is a setting with a generous default; past one a document is an input error.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen);

}  // namespace pluvik::cli
