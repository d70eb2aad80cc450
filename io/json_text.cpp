/*
 * Escapes text for JSON by copying unescaped runs whole and replacing single bytes from a table
 * built at compile time.
 */
#include "io/json_text.h"

#include <array>

namespace pluvik::io {

namespace {

struct Masken {
    std::array<char[7], 32> steuer{};
    constexpr Masken() {
        constexpr char hex[] = "0123456789abcdef";
        for (unsigned b = 0; b < 32; ++b) {
            char* m = steuer[b];
            m[0] = '\\', m[1] = 'u', m[2] = '0', m[3] = '0', m[4] = hex[b >> 4], m[5] = hex[b & 15], m[6] = '\0';
        }
        const auto kurz = [this](unsigned b, char c) {
            steuer[b][1] = c;
            steuer[b][2] = '\0';
        };
        kurz('\b', 'b');
        kurz('\t', 't');
        kurz('\n', 'n');
        kurz('\f', 'f');
        kurz('\r', 'r');
    }
};
constexpr Masken masken;

}  // namespace

std::string_view jsonMaske(unsigned char b) {
    if (b == '"') return "\\\"";
    if (b == '\\') return "\\\\";
    if (b < 0x20) return masken.steuer[b];
    return {};
}

void haengeJsonMaskiertAn(std::string& aus, std::string_view text) {
    // Start of the run not yet copied: for a"b the quote at 1 appends a, then the escape, and frei
    // becomes 2 for the final append.
    std::size_t frei = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view maske = jsonMaske(static_cast<unsigned char>(text[i]));
        if (maske.empty()) continue;
        aus.append(text.substr(frei, i - frei));
        aus.append(maske);
        frei = i + 1;
    }
    aus.append(text.substr(frei));
}

std::string jsonZitat(std::string_view text) {
    std::string aus = "\"";
    haengeJsonMaskiertAn(aus, text);
    aus += '"';
    return aus;
}

}  // namespace pluvik::io
