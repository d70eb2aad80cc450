/*
 * ZeilenZerleger receives a body in pieces of any size and hands each non-blank line to a
 * callback, with its number. Feeding comes first, then beende delivers a last line that has no
 * newline. The tests collect the callbacks as Gesehen values and expect the same list however the
 * body was cut.
 */
#include "http/zeilen_zerleger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pluvik::http {
namespace {

// Keeps its own copy of the text, so the lines can be compared after the callbacks are over.
struct Gesehen {
    std::size_t nummer;
    std::string text;
    bool zuLang;
    bool operator==(const Gesehen&) const = default;
};

// GoogleTest uses this to print the lines when a comparison fails.
std::ostream& operator<<(std::ostream& aus, const Gesehen& g) {
    return aus << g.nummer << ":" << (g.zuLang ? "<zu lang>" : g.text);
}

// The body cut into pieces of `stueck` bytes (0: all at once).
std::vector<Gesehen> zerlege(const std::string& koerper, std::size_t maxLaenge, std::size_t stueck = 0) {
    ZeilenZerleger zerleger(maxLaenge);
    std::vector<Gesehen> gesehen;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) {
        gesehen.push_back({z.nummer, std::string(z.text), z.zuLang});
    };
    // A step larger than the body feeds it in one go. For an empty body the loop does not run and
    // only beende is called.
    const std::size_t schritt = stueck == 0 ? koerper.size() + 1 : stueck;
    for (std::size_t i = 0; i < koerper.size(); i += schritt)
        zerleger.fuettere(std::string_view(koerper).substr(i, schritt), merke);
    zerleger.beende(merke);
    return gesehen;
}

// Blank lines are not delivered but still counted, so the "a" of "\n\na\n" has number 3. With a
// limit of 6, "123456" fits and "1234567" is reported without its text. Seven blanks are also too
// long, as the limit applies to blank lines too.
TEST(ZeilenZerleger, ZeilenWieJsonlSieLiest) {
    struct Fall {
        std::string koerper;
        std::vector<Gesehen> zeilen;
    };
    const Fall faelle[] = {
        {"", {}},
        {"a", {{1, "a", false}}},
        {"a\n", {{1, "a", false}}},
        {"a\nb", {{1, "a", false}, {2, "b", false}}},
        {"\n\na\n", {{3, "a", false}}},
        // Blanks, tabs and a carriage return alone are blank; the "\r" of "a\r\n" stays.
        {" \t\r\n\r\na\r\n", {{3, "a\r", false}}},
        {"a\n \n", {{1, "a", false}}},
        {"12345\n123456\n1234567", {{1, "12345", false}, {2, "123456", false}, {3, "", true}}},
        {"1234567890\nb\n", {{1, "", true}, {2, "b", false}}},
        {"       \n", {{1, "", true}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.koerper);
        EXPECT_EQ(zerlege(f.koerper, 6), f.zeilen);
    }
}

TEST(ZeilenZerleger, StueckelungAendertNichts) {
    const std::string koerper = "erste\n\nzweite zeile\nviel zu lange zeile hier\r\n \nletzte";
    const std::vector<Gesehen> ganz = zerlege(koerper, 16);
    ASSERT_EQ(ganz.size(), 4u);
    EXPECT_TRUE(ganz[2].zuLang);
    EXPECT_EQ(ganz[3], (Gesehen{6, "letzte", false}));
    // From single bytes up to the whole body, so cuts also fall between "\r" and "\n" and inside
    // the line that is too long.
    for (std::size_t stueck = 1; stueck <= koerper.size(); ++stueck) {
        SCOPED_TRACE(stueck);
        EXPECT_EQ(zerlege(koerper, 16, stueck), ganz);
    }
}

// 64 MiB without a newline against a limit of 10 must give one report, not one per piece. The
// newline then ends that line, and "ok" is number 2.
TEST(ZeilenZerleger, ZuLangeZeileUeberVieleStueckeIstEineZeile) {
    ZeilenZerleger zerleger(10);
    std::vector<Gesehen> gesehen;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) {
        gesehen.push_back({z.nummer, std::string(z.text), z.zuLang});
    };
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) zerleger.fuettere(megabyte, merke);
    zerleger.fuettere("\nok\n", merke);
    EXPECT_EQ(gesehen, (std::vector<Gesehen>{{1, "", true}, {2, "ok", false}}));
    EXPECT_EQ(zerleger.zeilen(), 2u);
}

}  // namespace
}  // namespace pluvik::http
