/*
 * Looks up the remedy for an unusable input in the words of the door the user came through, and
 * finds a door by its name. The remedies stand in a constant table with one row for each Abhilfe
 * and one column for each Tuer; abhilfeText searches the rows and indexes the column. The texts
 * are string literals, so the returned views stay valid for the whole run.
 */
#include "io/abhilfe.h"

#include <array>
#include <utility>

namespace pluvik::io {

namespace {

struct AbhilfeZeile {
    Abhilfe abhilfe;
    // The position is the enum's value, so this order has to follow the declaration of Tuer:
    // python is 3 and picks the last text. A new door needs a larger array and a text in every
    // row; a row with too few texts still compiles and gives an empty one for the doors left out.
    std::array<std::string_view, 4> text;  // by Tuer: befehl, dienst, c, python
};

// clang-format off
constexpr AbhilfeZeile abhilfen[] = {
    {Abhilfe::ohneRegistrierung, {"--ignore-registration prüft den Fall trotzdem",
                                  "pluvik serve --ignore-registration prüft solche Fälle trotzdem",
                                  "die Option ignoreRegistration prüft den Fall trotzdem",
                                  "ignore_registration=True prüft den Fall trotzdem"}},
    {Abhilfe::maxEingabe,        {"--max-input setzt die Grenze", "pluvik serve --max-input setzt die Grenze",
                                  "die Option maxInput setzt die Grenze", "Pruefer(max_input=...) setzt die Grenze"}},
    {Abhilfe::maxTiefe,          {"--max-depth setzt die Grenze", "pluvik serve --max-depth setzt die Grenze",
                                  "die Option maxDepth setzt die Grenze", "Pruefer(max_depth=...) setzt die Grenze"}},
    {Abhilfe::maxFelder,         {"--max-fields setzt die Grenze", "pluvik serve --max-fields setzt die Grenze",
                                  "die Option maxFields setzt die Grenze", "Pruefer(max_fields=...) setzt die Grenze"}},
    {Abhilfe::maxWert,           {"--max-value setzt die Grenze", "pluvik serve --max-value setzt die Grenze",
                                  "die Option maxValue setzt die Grenze", "Pruefer(max_value=...) setzt die Grenze"}},
    {Abhilfe::maxZeile,          {"--max-line setzt die Grenze", "pluvik serve --max-line setzt die Grenze",
                                  "die Option maxLine setzt die Grenze", "Pruefer(max_line=...) setzt die Grenze"}},
    {Abhilfe::maxStapel,         {"--max-batch setzt die Grenze", "pluvik serve --max-batch setzt die Grenze",
                                  "pluvik serve --max-batch setzt die Grenze",
                                  "pluvik serve --max-batch setzt die Grenze"}},
    {Abhilfe::alsUtf8,           {"als UTF-8 speichern", "als UTF-8 speichern", "als UTF-8 speichern",
                                  "als UTF-8 speichern"}},
    {Abhilfe::alsJsonLines,      {"mit --jsonl prüfen", "an /v1/batch senden",
                                  "jede Zeile mit pluvik_pruefen_zeile prüfen",
                                  "jede Zeile mit check_line prüfen oder alle mit check_many"}},
    {Abhilfe::alsDokument,       {"ohne --jsonl prüfen", "an /v1/check senden", "mit pluvik_pruefen prüfen",
                                  "mit check prüfen"}},
    {Abhilfe::listeAlsZeilen,    {"jq -c '.[]' macht daraus JSON Lines für --jsonl",
                                  "jq -c '.[]' macht daraus JSON Lines für /v1/batch",
                                  "jeden Fall einzeln an pluvik_pruefen oder alle an pluvik_pruefen_viele geben",
                                  "die Fälle als Liste an check_many geben"}},
};
// clang-format on

}  // namespace

// The order of the rows does not matter, since they are compared one by one. tuer is used as an
// index unchecked and must be one of the four enumerators.
std::string_view abhilfeText(Abhilfe abhilfe, Tuer tuer) {
    for (const AbhilfeZeile& zeile : abhilfen)
        if (zeile.abhilfe == abhilfe) return zeile.text[static_cast<std::size_t>(tuer)];
    // Reached for keine, which has no row, and likewise for a new Abhilfe until it gets one; a
    // caller has to cope with the empty text.
    return {};
}

// Names match exactly, so "C" is unknown. dienst is missing from the list, so "dienst" gives false
// as well.
bool tuerAusName(std::string_view name, Tuer& tuer) {
    constexpr std::pair<std::string_view, Tuer> namen[] = {
        {"c", Tuer::c}, {"python", Tuer::python}, {"befehl", Tuer::befehl}};
    for (const auto& [n, t] : namen)
        if (n == name) {
            tuer = t;
            return true;
        }
    // tuer is left untouched here, so a default set by the caller before the call survives an
    // unknown name.
    return false;
}

}  // namespace pluvik::io
