/*
 * Converts between UTF-8 and Latin-1 and checks UTF-8 along the way. zeichenLaenge is the one
 * judge of what counts as a valid character; the strict conversion, the repair and the search for
 * the first bad byte step through the text by its result. They differ in what they do with a
 * length of 0: throw, insert a replacement character, or return the position.
 */
#include "io/latin1.h"

#include <cstdint>
#include <cstdio>

namespace pluvik::io {

namespace {

std::string codePunkt(std::uint32_t cp) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(cp));
    return puffer;
}

// The position counts from 0 and the message from 1, so a bad byte at index 1 is reported as "Byte
// 2".
[[noreturn]] void ungueltig(std::size_t position) {
    throw KodierungsFehler("kein gültiges UTF-8 an Byte " + std::to_string(position + 1) + " des Textes", true);
}

}  // namespace

// i must be less than text.size(), since the first byte is read unchecked.
std::size_t zeichenLaenge(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    std::size_t laenge;
    std::uint32_t cp;
    std::uint32_t minimum;
    if ((b & 0xE0) == 0xC0) {
        laenge = 2, cp = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        laenge = 3, cp = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        laenge = 4, cp = b & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Catches a character cut off by the end of the text before the loop reads past it.
    if (text.size() - i < laenge) return 0;
    for (std::size_t k = 1; k < laenge; ++k) {
        const auto f = static_cast<unsigned char>(text[i + k]);
        if ((f & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (f & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return laenge;
}

namespace {

// Checks nothing itself: laenge must be a nonzero result of zeichenLaenge for the same i. The
// bytes E2 82 AC give 0x20AC.
std::uint32_t codePunktAn(std::string_view text, std::size_t i, std::size_t laenge) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (laenge == 1) return b;
    std::uint32_t cp = b & (laenge == 2 ? 0x1F : laenge == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < laenge; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

}  // namespace

std::string utf8NachLatin1(std::string_view utf8) {
    // Nearly every text is ASCII, which reads the same in both: its leading run is copied whole.
    std::size_t i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
    std::string aus(utf8.substr(0, i));
    if (i == utf8.size()) return aus;
    aus.reserve(utf8.size());
    while (i < utf8.size()) {
        const std::size_t laenge = zeichenLaenge(utf8, i);
        // Must precede the decoding, and a length of 0 would also keep i from advancing.
        if (laenge == 0) ungueltig(i);
        const std::uint32_t cp = codePunktAn(utf8, i, laenge);
        if (cp > 0xFF) throw KodierungsFehler("das Zeichen " + codePunkt(cp) + " liegt außerhalb von Latin-1", false);
        aus.push_back(static_cast<char>(cp));
        i += laenge;
    }
    return aus;
}

std::string gueltigesUtf8(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t laenge = zeichenLaenge(text, i);
        if (laenge == 0) {
            aus += "\xEF\xBF\xBD";
            // Moves on by a single byte, so a valid character right after the bad byte is kept. A
            // cut-off E2 82 at the end becomes two replacement characters.
            ++i;
        } else {
            aus.append(text, i, laenge);
            i += laenge;
        }
    }
    return aus;
}

std::size_t ungueltigesUtf8An(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = zeichenLaenge(text, i);
        if (laenge == 0) return i;
        i += laenge;
    }
    return std::string_view::npos;
}

std::string latin1NachUtf8(std::string_view latin1) {
    std::string aus;
    aus.reserve(latin1.size());
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            aus.push_back(c);
        } else {
            // The top two bits go into the first byte and the low six into the second: E4 becomes
            // C3 A4.
            aus.push_back(static_cast<char>(0xC0 | (b >> 6)));
            aus.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return aus;
}

}  // namespace pluvik::io
