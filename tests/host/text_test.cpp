/*
 * Checks the text helpers with tables of input and expected output. The groups are reading numbers
 * from text, writing numbers as text, testing and normalising numeric text, and plain string work
 * such as padding, case, replacing and cutting. Two habits run through the tables: number readers
 * take the longest usable start and clamp at the limits of their type, and several normalisers
 * return text they cannot read as a number unchanged. Texts are single-byte Latin-1, so bytes
 * above 127 appear as escapes.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "quor/common/text.h"

namespace qc = quor::common;

namespace {

// With T as const char* the expected value is compared with a returned std::string, which compares
// the characters and not the pointers.
template <typename T>
struct Fall {
    const char* text;
    T erwartet;
};

TEST(HostText, String2IntLiestBlankVorzeichenZiffernUndSaettigt) {
    // Reading stops at the first character that does not fit, so "12abc" gives 12, and "- 5" gives
    // 0 because a blank may not follow the sign. Values out of range become INT_MAX or INT_MIN.
    // Leading zeros must not count towards overflow: the 28-digit text ending in 1 is still 1.
    const Fall<int> faelle[] = {
        {"", 0},
        {"42", 42},
        {"  42", 42},
        {"\t7", 7},
        {"-17", -17},
        {"+5", 5},
        {"0042", 42},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"1 2", 1},
        {"1.9", 1},
        {" -0", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"0000000000000000000000000001", 1},
    };
    for (const auto& f : faelle) EXPECT_EQ(qc::string2Int(f.text), f.erwartet) << f.text;
}

TEST(HostText, String2LongUndInt64SaettigenAnIhrenGrenzen) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const Fall<std::int64_t> faelle[] = {
        {"4000000000", 4000000000LL},        {" -4000000000x", -4000000000LL},
        {"9223372036854775807", max},        {"9223372036854775808", max},
        {"-9223372036854775808", min},       {"-9223372036854775809", min},
        {"184467440737095516160", max},      {"-99999999999999999999999", min},
        {"00000000000000000000000123", 123}, {"", 0},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::string2Int64(f.text), f.erwartet) << f.text;
        // Where long has only 32 bits the large table values do not fit into it, so string2Long is
        // compared with the table only if it is as wide as int64. The single check after the loop
        // runs on either kind of platform.
        if constexpr (sizeof(long) == sizeof(std::int64_t)) {
            EXPECT_EQ(qc::string2Long(f.text), static_cast<long>(f.erwartet)) << f.text;
        }
    }
    EXPECT_EQ(qc::string2Long("-12"), -12L);
}

TEST(HostText, String2DoubleLiestPunktBruch) {
    // 400 nines are beyond the range of double and must give DBL_MAX, not infinity. The other text
    // stands for 1e-401, far below the smallest double, and must give 0.
    const std::string vieleZiffern(400, '9');
    const std::string winzig = "0." + std::string(400, '0') + "1";
    const struct {
        std::string text;
        double erwartet;
    } faelle[] = {
        {"1.5", 1.5},
        {"-2.25", -2.25},
        {" 007.50", 7.5},
        {"3", 3.0},
        {"3.", 3.0},
        {".5", 0.5},
        {"1,5", 1.0},
        {"abc", 0.0},
        {"1e5", 1.0},
        {"", 0.0},
        {"-", 0.0},
        {"+0.125", 0.125},
        {"12.5x", 12.5},
        {"-.", 0.0},
        {vieleZiffern, DBL_MAX},
        {"-" + vieleZiffern, -DBL_MAX},
        {winzig, 0.0},
    };
    // Exact comparison works because the fractions in the table, such as 0.125 or 2.25, are sums
    // of powers of two. A comma or an "e" ends the number, so "1,5" and "1e5" both give 1.
    for (const auto& f : faelle) EXPECT_EQ(qc::string2Double(f.text), f.erwartet) << f.text;
    // Needs its own check, since -0.0 and 0.0 compare equal and the table could not tell them
    // apart.
    EXPECT_FALSE(std::signbit(qc::string2Double("-0.0")));
}

TEST(HostText, Int2StringUndLong2StringSindDezimal) {
    EXPECT_EQ(qc::int2String(0), "0");
    EXPECT_EQ(qc::int2String(-5), "-5");
    EXPECT_EQ(qc::int2String(2008), "2008");
    // INT_MIN has no positive counterpart in int, so a conversion that first flips the sign would
    // overflow on it.
    EXPECT_EQ(qc::int2String(INT_MIN), "-2147483648");
    EXPECT_EQ(qc::long2String(LONG_MAX), std::to_string(LONG_MAX));
    EXPECT_EQ(qc::long2String(-1234567890123L), "-1234567890123");
}

TEST(HostText, Double2StringSetztKommaVorDieStellen) {
    // Rounding can carry into the whole part (54.999 gives "55,00"), and a value that rounds to
    // zero loses its minus (-0.001 gives "0,00"). With zero or negative places the comma is left
    // out too. Large values are written in full, without an exponent.
    const struct {
        double wert;
        int stellen;
        const char* erwartet;
    } faelle[] = {
        {54.0, 2, "54,00"},   {1234.5, 2, "1234,50"}, {-3.14159, 3, "-3,142"},
        {54.999, 2, "55,00"}, {0.0, 2, "0,00"},       {-0.001, 2, "0,00"},
        {7.0, 0, "7"},        {7.0, -3, "7"},         {1e15, 2, "1000000000000000,00"},
        {0.004, 2, "0,00"},   {12.3456, 1, "12,3"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::double2String(f.wert, f.stellen), f.erwartet) << f.wert << " " << f.stellen;
    }
    // DBL_MAX has 309 digits before the comma; the comma and two places make 312 characters, so a
    // small fixed buffer would not do.
    EXPECT_EQ(qc::double2String(DBL_MAX, 2).size(), 309u + 3u);
}

TEST(HostText, IsNumericUndIsOnlyDigits) {
    // One comma or one point is allowed, and it needs a digit on both sides, so "1," and ",5"
    // fail. Blanks are refused at either end.
    const Fall<bool> numerisch[] = {
        {"0", true},     {"123", true},    {"-5", true},     {"+5", true},   {"1,5", true}, {"1.5", true},
        {"-0,25", true}, {"007", true},    {"", false},      {"-", false},   {"+", false},  {"1,", false},
        {",5", false},   {"1,2,3", false}, {"1.2,3", false}, {"1 ", false},  {" 1", false}, {"1e5", false},
        {"abc", false},  {"1,5a", false},  {"--1", false},   {"-,5", false},
    };
    for (const auto& f : numerisch) EXPECT_EQ(qc::isNumeric(f.text), f.erwartet) << f.text;

    // The slash and the colon are the direct neighbours of '0' and '9' in ASCII and catch a range
    // test that is off by one.
    const Fall<bool> ziffern[] = {
        {"0", true},   {"0123456789", true}, {"", false},  {"-1", false}, {"1.0", false},
        {" 1", false}, {"12a", false},       {"/", false}, {":", false},
    };
    for (const auto& f : ziffern) EXPECT_EQ(qc::isOnlyDigits(f.text), f.erwartet) << f.text;
}

TEST(HostText, FormatNumericEinArgumentNormalisiertNurGanzzahlen) {
    // For a whole number the outer blanks and a plus are removed, but leading zeros stay: "  0042
    // " gives "0042". Anything else comes back as it was, with its blanks: " 12a " stays " 12a ".
    const Fall<const char*> faelle[] = {
        {"  0042 ", "0042"}, {"+17", "17"},      {" +17 ", "17"}, {"-5", "-5"},     {" -05", "-05"}, {"\t8\t", "8"},
        {"12a", "12a"},      {" 12a ", " 12a "}, {"1,5", "1,5"},  {" 1,5", " 1,5"}, {"  ", "  "},    {"", ""},
        {"+", "+"},          {"+-1", "+-1"},     {"1 2", "1 2"},  {"007", "007"},
    };
    for (const auto& f : faelle) EXPECT_EQ(qc::formatNumeric(f.text), f.erwartet) << f.text;
}

TEST(HostText, FormatNumericMitBreiteFuelltLinksMitNullen) {
    // The sign counts towards the width and the zeros go behind it: "-5" at width 3 gives "-05".
    // Longer text is not cut, and the content is not checked, so "ab" at width 4 gives "00ab".
    const struct {
        const char* text;
        std::size_t breite;
        const char* erwartet;
    } faelle[] = {
        {"5", 3, "005"},   {"123", 3, "123"}, {"12345", 3, "12345"}, {"", 2, "00"},       {"-5", 3, "-05"},
        {"+7", 4, "+007"}, {"ab", 4, "00ab"}, {"7", 0, "7"},         {"2008", 4, "2008"}, {"8", 2, "08"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::formatNumeric(f.text, f.breite), f.erwartet) << f.text << " " << f.breite;
    }
}

TEST(HostText, FormatFloatZweiStellenMitPunktKaufmaennischGerundet) {
    // The third decimal alone decides, away from zero: "2,345" gives "2.35" and "1,23456" gives
    // "1.23". The number 9007199254740993 is 2^53 + 1, which a double cannot hold, so the rounding
    // has to work on the digits. In the row of nines the carry runs through the whole part and
    // adds a digit. A result of zero drops its minus, and leading zeros are kept.
    const Fall<const char*> faelle[] = {
        {"1,5", "1.50"},
        {"3", "3.00"},
        {"1.5", "1.50"},
        {"2,345", "2.35"},
        {"2,344", "2.34"},
        {"-2,345", "-2.35"},
        {"9,995", "10.00"},
        {"-9,995", "-10.00"},
        {"0,001", "0.00"},
        {"-0,004", "0.00"},
        {"-0,005", "-0.01"},
        {"007,5", "007.50"},
        {"+1,5", "1.50"},
        {" 1,5 ", "1.50"},
        {"1,00", "1.00"},
        {"0,999", "1.00"},
        {"1,23456", "1.23"},
        {"-7", "-7.00"},
        {"99999999999999999999,995", "100000000000000000000.00"},
        {"12345678901234567,89", "12345678901234567.89"},
        {"9007199254740993,125", "9007199254740993.13"},
        {"abc", "abc"},
        {"1,", "1,"},
        {",5", ",5"},
        {"", ""},
        {"1,2,3", "1,2,3"},
        {" x ", " x "},
    };
    for (const auto& f : faelle) EXPECT_EQ(qc::formatFloat(f.text), f.erwartet) << f.text;
}

TEST(HostText, TrimLeadingZeroLaesstEineNullStehen) {
    // One digit must remain before the separator or the end, so "000" gives "0" and "00,5" gives
    // "0,5". The sign is kept. Text that is not a number as a whole, such as the date range
    // "01.01-31.12", is left alone, or its first day would lose its zero.
    const Fall<const char*> faelle[] = {
        {"007", "7"},
        {"000", "0"},
        {"-007", "-7"},
        {"00.5", "0.5"},
        {"00,5", "0,5"},
        {"0", "0"},
        {"7", "7"},
        {"100", "100"},
        {"+007", "+7"},
        {"-000", "-0"},
        {"0,50", "0,50"},
        {"0000012,30", "12,30"},
        {"01.01-31.12", "01.01-31.12"},
        {"007a", "007a"},
        {"", ""},
        {" 007", " 007"},
        {"-", "-"},
    };
    for (const auto& f : faelle) EXPECT_EQ(qc::trimLeadingZero(f.text), f.erwartet) << f.text;
}

TEST(HostText, FormatRightHaengtFuellzeichenAn) {
    // The fill goes to the right of the text, so the text itself stays at the left edge. Text
    // longer than the width is returned uncut.
    const struct {
        const char* text;
        std::size_t breite;
        char fuell;
        const char* erwartet;
    } faelle[] = {
        {"AB", 5, 'X', "ABXXX"}, {"ABCDE", 5, 'X', "ABCDE"}, {"ABCDEF", 3, 'X', "ABCDEF"},
        {"", 2, ' ', "  "},      {"", 0, 'X', ""},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::formatRight(f.text, f.breite, f.fuell), f.erwartet) << f.text;
    }
}

TEST(HostText, ToupperUndTolowerBildenLatin1Paare) {
    const struct {
        unsigned char klein, gross;
    } paare[] = {
        {'a', 'A'},   {'m', 'M'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE4, 0xC4},
        {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFC, 0xDC}, {0xFE, 0xDE},
    };
    // Each pair is tried in both directions, and each letter is also passed to the function for
    // its own case, which must leave it as it is.
    for (const auto& p : paare) {
        const std::string klein(1, static_cast<char>(p.klein));
        const std::string gross(1, static_cast<char>(p.gross));
        EXPECT_EQ(qc::toupper(klein), gross) << int(p.klein);
        EXPECT_EQ(qc::tolower(gross), klein) << int(p.gross);
        EXPECT_EQ(qc::toupper(gross), gross) << int(p.gross);
        EXPECT_EQ(qc::tolower(klein), klein) << int(p.klein);
    }
    // Division and multiplication sign, sharp s, y with diaeresis and the ASCII neighbours.
    const unsigned char bleiben[] = {0xF7, 0xD7, 0xDF, 0xFF, 0xBF, 0x00, '1', '@', '[', '`', '{'};
    // F7 and D7 lie 0x20 apart like a letter pair, and so do FF and DF, so a plain shift over the
    // whole range would wrongly swap them. The zero byte also shows that the text is handled by
    // length and not up to a NUL.
    for (unsigned char c : bleiben) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_EQ(qc::toupper(text), text) << int(c);
        EXPECT_EQ(qc::tolower(text), text) << int(c);
    }
    // 26 ASCII letters and 30 Latin-1 letters have a counterpart, nothing else.
    int geaendertGross = 0, geaendertKlein = 0;
    // Goes through all byte values, so a change outside the tables above is noticed too. Each
    // comparison adds 0 or 1, and 26 + 30 gives 56 in both directions.
    for (int c = 0; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        geaendertGross += qc::toupper(text) != text;
        geaendertKlein += qc::tolower(text) != text;
    }
    EXPECT_EQ(geaendertGross, 56);
    EXPECT_EQ(geaendertKlein, 56);

    EXPECT_EQ(qc::toupper("abc \xE4\xF6\xFC \xDF \xFF"), "ABC \xC4\xD6\xDC \xDF \xFF");
    EXPECT_EQ(qc::tolower("M\xDC"
                          "LLER GMBH"),
              "m\xFC"
              "ller gmbh");
}

TEST(HostText, ReverseUndRemoveSpecialChars) {
    EXPECT_EQ(qc::reverse("abc"), "cba");
    EXPECT_EQ(qc::reverse(""), "");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(qc::reverse("\xC4"
                          "b"),
              "b\xC4");

    const struct {
        const char* text;
        char zeichen;
        const char* erwartet;
    } faelle[] = {
        {"A B C", ' ', "ABC"}, {"--a-", '-', "a"}, {"abc", 'x', "abc"},
        {"", ' ', ""},         {"...", '.', ""},   {"M\xDC.LLER", '.', "M\xDCLLER"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::removeSpecialChars(f.text, f.zeichen), f.erwartet) << f.text;
    }
}

TEST(HostText, ReplacePatternErsetztJedesVorkommenVonLinks) {
    // Matches are taken from the left without overlap, so "aaa" with "aa" gives "ba". Inserted
    // text is not searched again; otherwise replacing "a" by "aa" would never end. An empty
    // pattern leaves the text as it is.
    const struct {
        const char* text;
        const char* muster;
        const char* ersatz;
        const char* erwartet;
    } faelle[] = {
        {"SCHMIDTSCH", "SCH", "Y", "YMIDTY"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "X", "abc"},
        {"abc", "b", "", "ac"},
        {"aXa", "a", "aa", "aaXaa"},
        {"", "a", "b", ""},
        {"abc", "abcd", "X", "abc"},
        {"abc", "abc", "", ""},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(qc::replacePattern(f.text, f.muster, f.ersatz), f.erwartet) << f.text << " " << f.muster;
    }
}

TEST(HostText, RightUndLeft) {
    const struct {
        const char* text;
        std::size_t n;
        const char* erwartet;
    } rechts[] = {{"abcdef", 2, "ef"}, {"ab", 5, "ab"}, {"abc", 0, ""}, {"abc", 3, "abc"}, {"", 1, ""}};
    // Asking for more characters than there are gives the whole text, and asking for 0 gives an
    // empty one.
    for (const auto& f : rechts) EXPECT_EQ(qc::right(f.text, f.n), f.erwartet) << f.text;

    // The cut is made at the first separator, so ";a" gives an empty text. An empty separator has
    // to be handled apart: a search would find it at position 0 and return nothing, but the whole
    // text is expected.
    const struct {
        const char* text;
        const char* trenner;
        const char* erwartet;
    } links[] = {
        {"01.01-31.12", "-", "01.01"}, {"abc", "x", "abc"},  {"a;b;c", ";", "a"}, {"abc", "", "abc"}, {";a", ";", ""},
        {"a--b", "--", "a"},           {"54,00", ",", "54"}, {"", ",", ""},
    };
    for (const auto& f : links) EXPECT_EQ(qc::left(f.text, f.trenner), f.erwartet) << f.text;
}

}  // namespace
