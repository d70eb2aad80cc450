#include "cli/gemeinsame_optionen.h"

#include <CLI/CLI.hpp>

namespace pluvik::cli {

void pluginOption(CLI::App& befehl, std::string& ziel) {
    befehl.add_option("--plugin", ziel, "The plug-in library to load (default: ../lib/libpluvik.so next to pluvik)")
        ->type_name("PATH");
}

void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen) {
    befehl.add_option("--max-input", grenzen.maxEingabe,
                      "The largest case file (or field-format table) in bytes; a larger one is an input error, "
                      "read no further (default: 67108864)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
    befehl.add_option("--max-depth", grenzen.maxTiefe,
                      "How deep arrays and objects may nest in a case document (default: 64)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, io::hoechsteTiefe));
    befehl.add_option("--max-fields", grenzen.maxFelder,
                      "The most fields of a case; the document may hold 10000 JSON values besides them "
                      "(default: 100000)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 40));
    befehl.add_option("--max-value", grenzen.maxWert,
                      "The longest text, field key, member name or number of a case document, in bytes "
                      "(default: 1048576)")
        ->type_name("BYTES")
        ->check(CLI::PositiveNumber);
}

}  // namespace pluvik::cli
