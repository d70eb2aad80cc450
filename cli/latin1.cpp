/*
 * Converts between UTF-8 and Latin-1. The way to Latin-1 is strict and throws KodierungsFehler on
 * malformed input or a character above U+00FF; the way back cannot fail on its content, since
 * every byte is a character.
 */
#include "cli/latin1.h"

#include <cstdint>
#include <cstdio>

namespace pluvik::cli {

namespace {

std::string codePunkt(std::uint32_t cp) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(cp));
    return puffer;
}

// Takes an index from 0 and reports it counted from 1. Callers pass the lead byte of the sequence,
// even when a later byte is the bad one.
[[noreturn]] void ungueltig(std::size_t position) {
    throw KodierungsFehler("invalid UTF-8 at byte " + std::to_string(position + 1));
}

}  // namespace

std::string utf8NachLatin1(std::string_view utf8) {
    std::string aus;
    aus.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            aus.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t laenge;
        std::uint32_t cp;
        std::uint32_t minimum;
        // The lead byte gives the length, its payload bits and the smallest value allowed at that
        // length. A stray continuation byte such as 0x80 matches no branch and is invalid.
        if ((b & 0xE0) == 0xC0) {
            laenge = 2, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            laenge = 3, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            laenge = 4, cp = b & 0x07, minimum = 0x10000;
        } else {
            ungueltig(i);
        }
        if (utf8.size() - i < laenge) ungueltig(i);
        for (std::size_t k = 1; k < laenge; ++k) {
            const auto f = static_cast<unsigned char>(utf8[i + k]);
            if ((f & 0xC0) != 0x80) ungueltig(i);
            // Each further byte adds six bits: C3 A4 starts with 3 and gives (3 << 6) | 0x24 =
            // 0xE4.
            cp = (cp << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ungueltig(i);
        // Checked last, so E2 82 AC is reported as U+20AC outside Latin-1 and not as invalid
        // UTF-8.
        if (cp > 0xFF) throw KodierungsFehler("character " + codePunkt(cp) + " is outside Latin-1");
        aus.push_back(static_cast<char>(cp));
        i += laenge;
    }
    return aus;
}

std::string latin1NachUtf8(std::string_view latin1) {
    std::string aus;
    aus.reserve(latin1.size());
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            aus.push_back(c);
        } else {
            aus.push_back(static_cast<char>(0xC0 | (b >> 6)));
            aus.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return aus;
}

}  // namespace pluvik::cli
