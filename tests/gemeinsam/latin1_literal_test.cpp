/*
 * Checks that the _latin1 literal yields one Latin-1 byte per character, at compile time through
 * static_assert and at run time against strings written with hex escapes.
 */
#include "gemeinsam/latin1_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace pluvik::gemeinsam {
namespace {

using namespace latin1_literale;

// Written as it reads, the same bytes as written with escapes.
static_assert("Prüfung"_latin1 == "Pr\xFC"
                                  "fung");
static_assert("ÄÖÜäöüß"_latin1 == "\xC4\xD6\xDC\xE4\xF6\xFC\xDF");
// Counts characters: the two umlauts take one byte each, where UTF-8 would need two and give 23.
static_assert("Plausibilitätsprüfung"_latin1.size() == 21);

TEST(Latin1Literal, JedesZeichenVonLatin1UndAsciiWieEsIst) {
    struct Fall {
        std::string_view literal;
        std::string bytes;
    };
    // Some expected strings are split after an escape because a hex escape swallows every hex
    // digit that follows, so the "f" after \xFC would become part of it.
    const Fall faelle[] = {
        {"Start Prüfung GewSt"_latin1, "Start Pr\xFC"
                                       "fung GewSt"},
        {"Grundangaben geprüft. Prüfung auf doppelte Angaben ..."_latin1, "Grundangaben gepr\xFC"
                                                                          "ft. Pr\xFC"
                                                                          "fung auf doppelte Angaben ..."},
        {"SÜDMILCH"_latin1, "S\xDC"
                            "DMILCH"},
        {"à é ñ ÿ ¡ ©"_latin1, "\xE0 \xE9 \xF1 \xFF \xA1 \xA9"},
        {"\x01 ASCII ~"_latin1, "\x01 ASCII ~"},
        {""_latin1, ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(std::string(f.literal), f.bytes);
}

}  // namespace
}  // namespace pluvik::gemeinsam
