#pragma once

#include <cstddef>
#include <string_view>

// Latin-1 texts written as they read: "Prüfung"_latin1 is the bytes "Pr\xFC" "fung" the host
// speaks, made by the compiler from the UTF-8 of the source. A character beyond Latin-1 does not
// compile.
namespace pluvik::gemeinsam {

template <std::size_t N>
struct Latin1Literal {
    char zeichen[N]{};
    std::size_t laenge = 0;

    consteval Latin1Literal(const char (&utf8)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                zeichen[laenge++] = utf8[i];
                continue;
            }
            const auto folge = static_cast<unsigned char>(utf8[i + 1]);
            // U+0080 to U+00FF: a lead byte C2 or C3 and one continuation byte.
            if ((b != 0xC2 && b != 0xC3) || (folge & 0xC0) != 0x80) throw "ein Zeichen außerhalb von Latin-1";
            zeichen[laenge++] = static_cast<char>(((b & 0x03) << 6) | (folge & 0x3F));
            ++i;
        }
    }

    constexpr std::string_view text() const { return {zeichen, laenge}; }
};

namespace latin1_literale {

template <Latin1Literal text>
constexpr std::string_view operator""_latin1() {
    return text.text();
}

}  // namespace latin1_literale

}  // namespace pluvik::gemeinsam
