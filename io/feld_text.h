#pragma once

#include <optional>
#include <string>
#include <string_view>

// Field keys as the command's files write them: "Feldkennung[/Zeile[/Instanz]]".
namespace pluvik::io {

struct FeldAdresse {
    std::string_view feldkennung;  // as written, leading zeros kept: a part of the text read
    int zeile = 1;
    int instanz = 1;
};

// Decimal digits in every part (0 and leading zeros allowed); Zeile and Instanz default to 1 and
// must fit an int. Empty when the text is not such a key.
std::optional<FeldAdresse> leseFeldAdresse(std::string_view text);

// "Feldkennung/Zeile/Instanz", the numbers without leading zeros.
std::string feldAdresseText(std::string_view feldkennung, int zeile, int instanz);

}  // namespace pluvik::io
