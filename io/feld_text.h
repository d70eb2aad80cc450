#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/acht_bytes.h"

// Field keys as the command's files write them: "Feldkennung[/Zeile[/Instanz]]".
namespace pluvik::io {

struct FeldAdresse {
    std::string_view feldkennung;  // as written, leading zeros kept: a part of the text read
    int zeile = 1;
    int instanz = 1;
};

// The keys nearly every field has: a Feldkennung of seven digits alone ("4003701"), with a Zeile
// of one or two digits ("4003701/1", "4003701/12"), or with that and an Instanz of one
// ("4003701/1/1", "4003701/12/1"). False for any other text.
inline bool leseUeblicheAdresse(std::string_view text, FeldAdresse& adresse) {
    constexpr std::size_t kennung = 7;
    const std::size_t n = text.size();
    const char* z = text.data();
    const auto ziffer = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0' < 10u; };
    if (n == kennung + 4 || n == kennung + 5) [[likely]] {
        const bool zweistellig = n == kennung + 5;
        if (!acht_bytes::siebenZiffernUnd(acht_bytes::lade(z), '/') || !ziffer(z[kennung + 1]) || z[n - 2] != '/' ||
            !ziffer(z[n - 1]) || (zweistellig && !ziffer(z[kennung + 2])))
            return false;
        adresse.feldkennung = text.substr(0, kennung);
        adresse.zeile = zweistellig ? (z[kennung + 1] - '0') * 10 + (z[kennung + 2] - '0') : z[kennung + 1] - '0';
        adresse.instanz = z[n - 1] - '0';
        return true;
    }
    if (n == kennung) {
        // Both four-byte halves read, so that nothing past the text is.
        if (!acht_bytes::achtZiffern(acht_bytes::vierBisSieben(z, n))) return false;
        adresse = FeldAdresse{text, 1, 1};
        return true;
    }
    if (n != kennung + 2 && n != kennung + 3) return false;
    const bool zweistellig = n == kennung + 3;
    if (!acht_bytes::siebenZiffernUnd(acht_bytes::lade(z), '/') || !ziffer(z[kennung + 1]) ||
        (zweistellig && !ziffer(z[kennung + 2])))
        return false;
    adresse.feldkennung = text.substr(0, kennung);
    adresse.zeile = zweistellig ? (z[kennung + 1] - '0') * 10 + (z[kennung + 2] - '0') : z[kennung + 1] - '0';
    adresse.instanz = 1;
    return true;
}

// Decimal digits in every part (0 and leading zeros allowed); Zeile and Instanz default to 1 and
// must fit an int. Empty when the text is not such a key.
std::optional<FeldAdresse> leseFeldAdresse(std::string_view text);
// The same for any key but those leseUeblicheAdresse reads.
std::optional<FeldAdresse> leseAndereAdresse(std::string_view text);

// "Feldkennung/Zeile/Instanz", the numbers without leading zeros.
std::string feldAdresseText(std::string_view feldkennung, int zeile, int instanz);

}  // namespace pluvik::io
