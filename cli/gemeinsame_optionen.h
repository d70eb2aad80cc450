#pragma once

#include <string>
#include <vector>

#include "io/grenzen.h"

#include <CLI/CLI.hpp>

// Options more than one subcommand has, with the same names and texts, and the validators every
// option uses: they check before CLI11 converts, so that the answer is German.
namespace pluvik::cli {

// A whole number within the range ("ab K" when groesste is no bound to speak of).
// A number as the messages write it: a decimal comma, up to 15 digits ("0,001", "86400").
std::string kommaText(double wert);

CLI::Validator ganzzahl(unsigned long long kleinste, unsigned long long groesste);

// A number, fractions allowed ("0,5" or "0.5"), within the range.
CLI::Validator kommazahl(double kleinste, double groesste);

// One of the names; with alsNummer the name's place in the list is what the option gets (for an
// option of an enumeration in that order).
CLI::Validator auswahl(std::vector<std::string> namen, bool alsNummer = false);

// The validators above are named so, and say what they say in German already.
inline constexpr std::string_view eigenerValidator = "pluvik:";

void pluginOption(CLI::App& befehl, std::string& ziel);

// --feldnamen FILE: the user's labels of field keys, shown beside the keys in every output.
void feldnamenOption(CLI::App& befehl, std::string& ziel);

// Every limit is a setting with a generous default; past one a document is an input error.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen);

}  // namespace pluvik::cli
