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
// or absent.
enum class Herkunft : std::uint8_t { eingabe, geaendert, berechnet, fehlt };

// "eingabe", "geaendert", "berechnet", "fehlt", as JSON and CSV write them.
std::string_view herkunftName(Herkunft herkunft);

// One value a report's rule read.
struct MeldungsWert {
    std::string feld;                 // "Feldkennung/Zeile/Instanz", or a header member "fall.vorsatzCode"
    std::optional<std::string> wert;  // Latin-1, as the case holds it after the run; none when absent
    Herkunft herkunft = Herkunft::eingabe;
    // The field's letter in the field-format table in force; ' ' for none and for header members.
    char format = ' ';
};

// An input value that does not fit the format letter of its field.
struct Hinweis {
    std::string feld;  // "Feldkennung/Zeile/Instanz"
    std::string wert;  // Latin-1, as given
    char format = ' ';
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
    std::vector<Hinweis> hinweise;
    // Notices make the case count as not passed (--streng).
    bool streng = false;
};

}  // namespace pluvik::io
