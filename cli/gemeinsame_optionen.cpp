/*
 * Builds the command-line validators and the options that several subcommands share. Each
 * validator is a lambda that sees the raw text before CLI11 converts it: an empty return accepts,
 * anything else is the German error message. kommazahl, and auswahl with alsNummer, also rewrite
 * an accepted text into a form the conversion can read. The option functions bind their targets by
 * reference, so these must outlive the parse.
 */
#include "cli/gemeinsame_optionen.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

namespace pluvik::cli {

namespace {

// Ranges up to here are named; a larger bound stands for none.
constexpr unsigned long long genannteGrenze = 1ULL << 32;

}  // namespace

std::string kommaText(double wert) {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0,3", and %g drops
    // trailing zeros.
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.15g", wert);
    std::string aus = puffer;
    for (char& c : aus)
        if (c == '.') c = ',';
    return aus;
}

CLI::Validator ganzzahl(unsigned long long kleinste, unsigned long long groesste) {
    return CLI::Validator(
        [kleinste, groesste](std::string& text) -> std::string {
            // from_chars skips no blanks and takes no sign for an unsigned target, so " 5", "+5"
            // and "-5" fail. "12a" is read as 12 but stops before the end, which the check of ende
            // catches.
            unsigned long long wert = 0;
            const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
            const bool zahl = fehler == std::errc{} && ende == text.data() + text.size();
            if (zahl && wert >= kleinste && wert <= groesste) return {};
            // The upper bound is named when it is small or when the number went past it. With 1 to
            // SIZE_MAX, "abc" is answered with "ab 1", while a number too long for the type gets
            // the full range.
            const bool bereich =
                groesste < genannteGrenze || (zahl && wert > groesste) || fehler == std::errc::result_out_of_range;
            return "muss eine ganze Zahl " +
                   (bereich ? "von " + std::to_string(kleinste) + " bis " + std::to_string(groesste)
                            : "ab " + std::to_string(kleinste)) +
                   " sein, nicht \"" + text + "\"";
        },
        "", std::string(eigenerValidator) + "ganzzahl");
}

CLI::Validator kommazahl(double kleinste, double groesste) {
    return CLI::Validator(
        [kleinste, groesste](std::string& text) -> std::string {
            // The copy keeps the user's spelling for the error text. from_chars knows only the
            // point, whatever the locale: "1.000,5" becomes "1.000.5", is read up to the second
            // point and refused. It also reads "inf" and "nan", hence isfinite.
            std::string punkt = text;
            for (char& c : punkt)
                if (c == ',') c = '.';
            double wert = 0;
            const auto [ende, fehler] = std::from_chars(punkt.data(), punkt.data() + punkt.size(), wert);
            if (fehler == std::errc{} && ende == punkt.data() + punkt.size() && std::isfinite(wert) &&
                wert >= kleinste && wert <= groesste) {
                // Replaced only once the number is accepted. The new text reaches the option
                // through CLI11's transform(); under check() a validator works on a copy.
                text = punkt;
                return {};
            }
            return "muss eine Zahl von " + kommaText(kleinste) + " bis " + kommaText(groesste) + " sein, nicht \"" +
                   text + "\"";
        },
        "", std::string(eigenerValidator) + "kommazahl");
}

CLI::Validator auswahl(std::vector<std::string> namen, bool alsNummer) {
    return CLI::Validator(
        [namen = std::move(namen), alsNummer](std::string& text) -> std::string {
            for (std::size_t i = 0; i < namen.size(); ++i)
                if (text == namen[i]) {
                    // With the names a, b, c the text "c" becomes "2", so the list must follow the
                    // enumeration from 0 without gaps.
                    if (alsNummer) text = std::to_string(i);
                    return {};
                }
            std::string liste;
            for (std::size_t i = 0; i < namen.size(); ++i)
                liste += (i == 0 ? "" : i + 1 == namen.size() ? " oder " : ", ") + namen[i];
            return "muss " + liste + " sein, nicht \"" + text + "\"";
        },
        "", std::string(eigenerValidator) + "auswahl");
}

void pluginOption(CLI::App& befehl, std::string& ziel) {
    befehl
        .add_option("--plugin", ziel,
                    "Die Plug-in-Bibliothek, die geladen wird (Standard: ../lib/libpluvik.so neben pluvik)")
        ->type_name("PFAD");
}

void feldnamenOption(CLI::App& befehl, std::string& ziel) {
    befehl
        .add_option("--feldnamen", ziel,
                    "Feldnamen, die jede Ausgabe neben den Schlüsseln zeigt (\"4000402 (Ort)\"): Zeilen "
                    "Feldkennung<TAB>Name in UTF-8; leere Zeilen und Zeilen mit # am Anfang werden übersprungen")
        ->type_name("DATEI");
}

// capture_default_str() takes the values grenzen holds at this moment into the help, so the
// defaults must be set before the call.
void grenzOptionen(CLI::App& befehl, io::Grenzen& grenzen) {
    befehl
        .add_option("--max-input", grenzen.maxEingabe,
                    "Die größte Fall-Datei (und Feldformat-Tabelle) in Bytes; eine größere ist ein Eingabefehler und "
                    "wird nicht weiter gelesen")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX))
        ->capture_default_str();
    befehl
        .add_option("--max-depth", grenzen.maxTiefe,
                    "Wie tief Listen und Objekte in einem Fall-Dokument verschachtelt sein dürfen (höchstens " +
                        std::to_string(io::hoechsteTiefe) + ")")
        ->type_name("N")
        ->check(ganzzahl(1, io::hoechsteTiefe))
        ->capture_default_str();
    befehl
        .add_option("--max-fields", grenzen.maxFelder,
                    "Die meisten Felder eines Falls; daneben darf das Dokument " +
                        std::to_string(io::Grenzen::werteNebenFeldern) + " JSON-Werte halten")
        ->type_name("N")
        ->check(ganzzahl(1, std::size_t{1} << 40))
        ->capture_default_str();
    befehl
        .add_option("--max-value", grenzen.maxWert,
                    "Der längste Text, Feldschlüssel, Mitgliedsname oder die längste Zahl eines Fall-Dokuments, in "
                    "Bytes")
        ->type_name("BYTES")
        ->check(ganzzahl(1, SIZE_MAX))
        ->capture_default_str();
}

}  // namespace pluvik::cli
