/*
 * Feeds request bodies in pieces to a line splitter and compares the lines it hands to a callback:
 * their number, text and too-long mark. Two tests go through a helper that cuts the body, feeds it
 * and then closes the splitter, which is what delivers a last line without a newline. The others
 * drive the splitter by hand. Three of these attach a byte store and check that the room a growing
 * line holds is counted there, given back, and refused when the store is full.
 */
#include "http/zeilen_zerleger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pluvik::http {
namespace {

// One delivered line in a form that can be compared. A line over the limit arrives with an empty
// text, so its expected entry is the number, "" and true.
struct Gesehen {
    std::size_t nummer;
    std::string text;
    bool zuLang;
    bool operator==(const Gesehen&) const = default;
};

std::ostream& operator<<(std::ostream& aus, const Gesehen& g) {
    return aus << g.nummer << ":" << (g.zuLang ? "<zu lang>" : g.text);
}

// The body cut into pieces of `stueck` bytes (0: all at once).
std::vector<Gesehen> zerlege(const std::string& koerper, std::size_t maxLaenge, std::size_t stueck = 0) {
    ZeilenZerleger zerleger(maxLaenge);
    std::vector<Gesehen> gesehen;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) {
        // Copies the text, so that the comparison after the run does not depend on how long the
        // splitter keeps its bytes.
        gesehen.push_back({z.nummer, std::string(z.text), z.zuLang});
    };
    // The step must be above 0 or the loop would not advance. With size + 1 the first turn takes
    // the whole body, since substr cuts the count at the end.
    const std::size_t schritt = stueck == 0 ? koerper.size() + 1 : stueck;
    for (std::size_t i = 0; i < koerper.size(); i += schritt)
        zerleger.fuettere(std::string_view(koerper).substr(i, schritt), merke);
    zerleger.beende(merke);
    return gesehen;
}

TEST(ZeilenZerleger, ZeilenWieJsonlSieLiest) {
    struct Fall {
        std::string koerper;
        std::vector<Gesehen> zeilen;
    };
    // The limit is 6 bytes: "123456" is kept, "1234567" is too long. Blank lines are counted but
    // not delivered, so the "a" of "\n\na\n" has number 3. Seven blanks pass the limit and are
    // reported as too long, not dropped as blank.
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
    for (std::size_t stueck = 1; stueck <= koerper.size(); ++stueck) {
        SCOPED_TRACE(stueck);
        EXPECT_EQ(zerlege(koerper, 16, stueck), ganz);
    }
}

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

TEST(ZeilenZerleger, ZeileNimmtIhrenPlatzVorherUndGibtIhnZurueck) {
    KoerperSpeicher speicher(3 << 20);
    // The length limit of 8 MiB lies above the store's 3 MiB, so the line of 2 MiB is not cut off
    // for its length.
    ZeilenZerleger zerleger(8 << 20, &speicher);
    std::vector<Gesehen> gesehen;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) {
        gesehen.push_back({z.nummer, std::string(z.text.substr(0, 3)), z.zuLang});
    };
    // A line of 2 MiB grows in pieces, each taken from the store before it is held.
    const std::string stueck(64 << 10, 'x');
    for (int i = 0; i < 32; ++i) {
        zerleger.fuettere(stueck, merke);
        EXPECT_EQ(speicher.belegt(), zerleger.gehalten());
        EXPECT_GE(zerleger.gehalten(), std::size_t(i + 1) * stueck.size());
    }
    zerleger.fuettere("\nab\n", merke);
    // Handed on, the long line's room is given back; a short one keeps its room for the next.
    EXPECT_EQ(gesehen, (std::vector<Gesehen>{{1, "xxx", false}, {2, "ab", false}}));
    EXPECT_LT(speicher.belegt(), 1024u);
    EXPECT_EQ(speicher.belegt(), zerleger.gehalten());
    EXPECT_LE(speicher.hoechststand(), 3u << 20);
}

TEST(ZeilenZerleger, OhnePlatzEndetVorDerZeile) {
    KoerperSpeicher speicher(1 << 20);
    SpeicherAnteil anderer(&speicher);
    // Leaves 1000 bytes free. The line of 2000 bytes is well under the length limit of 1 MiB, so
    // what stops it is the store.
    ASSERT_TRUE(anderer.halte((1 << 20) - 1000));
    ZeilenZerleger zerleger(1 << 20, &speicher);
    std::vector<Gesehen> gesehen;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) {
        gesehen.push_back({z.nummer, std::string(z.text), z.zuLang});
    };
    zerleger.fuettere("a\n\n" + std::string(2000, 'y') + "\nb\n", merke);
    zerleger.fuettere("c\n", merke);
    zerleger.beende(merke);
    // Lines 1 and 2 were taken; line 3 found no room, and nothing after it is taken.
    EXPECT_EQ(gesehen, (std::vector<Gesehen>{{1, "a", false}}));
    EXPECT_TRUE(zerleger.ohneSpeicher());
    EXPECT_EQ(zerleger.zeilen(), 2u);
    EXPECT_LE(speicher.hoechststand(), 1u << 20);
}

TEST(ZeilenZerleger, ZuLangeZeileHaeltKeinenPlatz) {
    KoerperSpeicher speicher(1 << 20);
    ZeilenZerleger zerleger(1000, &speicher);
    int zuLang = 0;
    const auto merke = [&](const ZeilenZerleger::Zeile& z) { zuLang += z.zuLang; };
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) {
        zerleger.fuettere(megabyte, merke);
        // The first piece already passes the limit of 1000 bytes, and from then on nothing of the
        // line is held. The peak may still reach 1000 from the bytes taken before.
        EXPECT_EQ(speicher.belegt(), 0u);
    }
    zerleger.fuettere("\n", merke);
    EXPECT_EQ(zuLang, 1);
    EXPECT_FALSE(zerleger.ohneSpeicher());
    EXPECT_LE(speicher.hoechststand(), 1000u);
}

}  // namespace
}  // namespace pluvik::http
