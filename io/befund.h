#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a person gets around a run's error numbers: the values behind each report, notices for
// input values the field's format cannot read, the case's id and whether its type and year were
// registered. Every front end renders the same parts.
namespace pluvik::io {

// Where a value comes from: as given, given and rewritten by the run, written by the run alone,
// absent, or what the rule compared the field with (worked out after the run from the catalogue's
// row and the case, never reported by the plug-in).
enum class Herkunft : std::uint8_t { eingabe, geaendert, berechnet, fehlt, erwartet };
inline constexpr Herkunft alleHerkuenfte[] = {Herkunft::eingabe, Herkunft::geaendert, Herkunft::berechnet,
                                              Herkunft::fehlt, Herkunft::erwartet};

// "eingabe", "geaendert", "berechnet", "fehlt", "erwartet", as JSON and CSV write them.
std::string_view herkunftName(Herkunft herkunft);

// How an expected value binds the field: equal to it, at least, at most, or the text ends on it.
enum class Vergleich : std::uint8_t { gleich, mindestens, hoechstens, endetAuf };

// "gleich", "mindestens", "hoechstens", "endetAuf", as JSON writes them.
std::string_view vergleichName(Vergleich vergleich);

// One value a report's rule read, or (Herkunft::erwartet) what it compared a field with.
struct MeldungsWert {
    std::string feld;                 // "Feldkennung/Zeile/Instanz", or a header member "fall.vorsatzCode"
    std::optional<std::string> wert;  // Latin-1, as the case holds it after the run; none when absent
    Herkunft herkunft = Herkunft::eingabe;
    // The field's letter in the field-format table in force; ' ' for none and for header members.
    char format = ' ';
    // The whole number the rules read from a text that is not that number's own form ("30.000"
    // read as 30, "007" as 7); none where the text is the number, or not read as one.
    std::optional<std::string> gelesen{};
    // For an expected value: how it binds the field.
    Vergleich vergleich = Vergleich::gleich;
    // The report's text states this value, so the text output leaves it out of the brackets.
    bool imText = false;
};

// What a notice is about: a value its field's format letter cannot read, or a date or period
// that does not exist.
enum class Hinweisart : std::uint8_t { format, datum, zeitraum };

// An input value that does not fit the format letter of its field, or is no date or period.
struct Hinweis {
    std::string feld;  // "Feldkennung/Zeile/Instanz"
    std::string wert;  // Latin-1, as given
    char format = ' ';
    Hinweisart art = Hinweisart::format;
    // The year of the case's period, for a date or period notice: its example and the days of
    // February.
    int jahr = 0;
};

// The optional "id" member of a case document, as written: a text (UTF-8) or an integer literal.
struct FallId {
    std::string text;
    bool istZahl = false;
};

// Everything beyond the plug-in's own result; empty parts are left out of every output.
struct FallZusatz {
    std::optional<FallId> id;
    // Set when the case was checked under --ignore-registration although its case type or year is
    // not registered: why.
    std::string nichtRegistriert;
    // The values behind each report, by the report's position in the collector; may be shorter.
    std::vector<std::vector<MeldungsWert>> werte;
    // The text of each report with what the case holds, by the same position; an empty one (or
    // none) is the number's own text.
    std::vector<std::string> texte;
    std::vector<Hinweis> hinweise;
    // Notices make the case count as not passed (--streng).
    bool streng = false;
};

}  // namespace pluvik::io
