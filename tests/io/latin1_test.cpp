/*
 * Checks the conversion between UTF-8 and Latin-1 with a table of pairs run in both directions, a
 * round trip over all byte values, and a table of bad inputs whose exception text must match
 * exactly. The German wording is therefore part of the contract: whoever changes a message must
 * change it here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/latin1.h"

namespace pluvik::io {
namespace {

TEST(Latin1, Utf8NachLatin1UndZurueck) {
    struct Fall {
        std::string utf8;
        std::string latin1;
    };
    // A hex escape takes in all hex digits that follow it, so the "e" after \x9F needs a literal
    // of its own. The zero-byte pair passes its length 3, or the string would end after "a".
    const Fall faelle[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"Stra\xC3\x9F"
         "e",
         "Stra\xDF"
         "e"},
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC", "\xC4\xD6\xDC\xE4\xF6\xFC"},
        {"\xC2\x80", "\x80"},
        {"\xC3\xBF", "\xFF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x7F", "\x7F"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(utf8NachLatin1(f.utf8), f.latin1) << f.utf8;
        EXPECT_EQ(latin1NachUtf8(f.latin1), f.utf8) << f.utf8;
    }
}

TEST(Latin1, JedesLatin1ZeichenKommtUnveraendertZurueck) {
    std::string alle;
    for (int b = 0; b < 256; ++b) alle.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8NachLatin1(latin1NachUtf8(alle)), alle);
}

TEST(Latin1, FehlerNennenDenGrund) {
    struct Fall {
        std::string utf8;
        std::string grund;
    };
    // The byte position counts from 1 and names the start of the broken sequence: "\xC3(" gives 1
    // although the second byte is the wrong one.
    const Fall faelle[] = {
        {"\xC4\x80", "das Zeichen U+0100 liegt außerhalb von Latin-1"},
        {"x\xE2\x82\xAC", "das Zeichen U+20AC liegt außerhalb von Latin-1"},
        {"\xF0\x9F\x98\x80", "das Zeichen U+1F600 liegt außerhalb von Latin-1"},
        {"\xFF", "kein gültiges UTF-8 an Byte 1 des Textes"},
        {"ab\xC3", "kein gültiges UTF-8 an Byte 3 des Textes"},
        {"\xC3(", "kein gültiges UTF-8 an Byte 1 des Textes"},
        {"\x80", "kein gültiges UTF-8 an Byte 1 des Textes"},
        {"\xC1\xBF", "kein gültiges UTF-8 an Byte 1 des Textes"},          // overlong
        {"\xE0\x80\xAF", "kein gültiges UTF-8 an Byte 1 des Textes"},      // overlong
        {"\xED\xA0\x80", "kein gültiges UTF-8 an Byte 1 des Textes"},      // surrogate
        {"\xF4\x90\x80\x80", "kein gültiges UTF-8 an Byte 1 des Textes"},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", "kein gültiges UTF-8 an Byte 1 des Textes"},
    };
    for (const Fall& f : faelle) {
        try {
            utf8NachLatin1(f.utf8);
            // ADD_FAILURE does not stop the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << f.grund;
        } catch (const KodierungsFehler& e) {
            EXPECT_EQ(std::string(e.what()), f.grund);
        }
    }
}

}  // namespace
}  // namespace pluvik::io
