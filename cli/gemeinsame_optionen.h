#pragma once

#include <string>

#include "io/grenzen.h"

#include <CLI/CLI.hpp>

// Options more than one subcommand has, with the same names and texts.
namespace pluvik::cli {

// A whole number within the range, checked before CLI11 converts it, so that the answer is German.
CLI::Validator ganzzahl(unsigned long long kleinste, unsigned long long groesste);

void pluginOption(CLI::App& befehl, std::string& ziel);

// --feldnamen FILE: the user's labels of field keys, shown beside the keys in every output.
void feldnamenOption(CLI::App& befehl, std::string& ziel);

// Every limit is a setting with a generous default; past one a document is an input error.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen);

}  // namespace pluvik::cli
