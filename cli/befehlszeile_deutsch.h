#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

// The command line in German, whatever option is added to it: the help's words, and every message
// of the option library, so that an option added with one of CLI11's own validators is answered in
// German too (its English description left out of the help, its message translated).
namespace pluvik::cli {

// Before the subcommands are added, which take it over: the help's headings and the help flag.
void richteDeutschEin(CLI::App& app);

// Once every option of app and its subcommands is there: their validators speak German.
void uebersetzeValidatoren(CLI::App& app);

// What is wrong with the command line, in German, for "pluvik: TEXT".
std::string fehlerText(const CLI::ParseError& fehler);

// A validator's English message for the value it refused, in German; "" for ""; a message it does
// not know becomes "ungültiger Wert".
std::string deutscheValidatorMeldung(const std::string& meldung, const std::string& wert);

}  // namespace pluvik::cli
