#include "cli/gemeinsame_optionen.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace pluvik::cli {

CLI::Validator ganzzahl(unsigned long long kleinste, unsigned long long groesste) {
    return CLI::Validator(
        [kleinste, groesste](std::string& text) -> std::string {
            unsigned long long wert = 0;
            const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
            if (fehler != std::errc{} || ende != text.data() + text.size() || wert < kleinste || wert > groesste)
                return "muss eine ganze Zahl von " + std::to_string(kleinste) + " bis " + std::to_string(groesste) +
                       " sein, nicht \"" + text + "\"";
            return {};
        },
        "", "ganzzahl");
}

void pluginOption(CLI::App& befehl, std::string& ziel) {
    befehl.add_option("--plugin", ziel, "The plug-in library to load (default: ../lib/libpluvik.so next to pluvik)")
        ->type_name("PATH");
}

void feldnamenOption(CLI::App& befehl, std::string& ziel) {
    befehl
        .add_option("--feldnamen", ziel,
                    "Field labels shown beside the keys in every output (\"4000402 (Ort)\"): UTF-8 lines "
                    "Feldkennung<TAB>Name; blank lines and lines starting with # are skipped")
        ->type_name("FILE");
}

// Every limit is a setting with a generous default; past one a document is an input error.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen) {
    befehl
        .add_option("--max-input", grenzen.maxEingabe,
                    "The largest case file (or field-format table) in bytes; a larger one is an input error, "
                    "read no further")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX))
        ->capture_default_str();
    befehl.add_option("--max-depth", grenzen.maxTiefe, "How deep arrays and objects may nest in a case document")
        ->type_name("N")
        ->check(ganzzahl(1, io::hoechsteTiefe))
        ->capture_default_str();
    befehl
        .add_option("--max-fields", grenzen.maxFelder,
                    "The most fields of a case; the document may hold " +
                        std::to_string(io::Grenzen::werteNebenFeldern) + " JSON values besides them")
        ->type_name("N")
        ->check(ganzzahl(1, std::size_t{1} << 40))
        ->capture_default_str();
    befehl
        .add_option("--max-value", grenzen.maxWert,
                    "The longest text, field key, member name or number of a case document, in bytes")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX))
        ->capture_default_str();
}

}  // namespace pluvik::cli
