#include "io/textpuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace pluvik::io {
namespace {

// The doors that keep a result as a std::string (the C interface, the Python core, the service)
// move it out of the batch's Textpuffer, and the service moves its last answer's room back in:
// both must hand over the memory, not copy the bytes.
TEST(Textpuffer, EinStdStringNimmtSeinenSpeicherMit) {
    const std::string inhalt(3000, 'x');
    Textpuffer puffer;
    puffer += "davor\n";
    puffer += inhalt;
    const char* const speicher = puffer.data();

    std::string genommen = std::move(puffer);
    EXPECT_EQ(genommen.data(), speicher);
    EXPECT_EQ(genommen, "davor\n" + inhalt);
    EXPECT_TRUE(puffer.empty());  // NOLINT(bugprone-use-after-move): a given-up Textpuffer is empty and usable
    puffer += "neu";
    EXPECT_EQ(puffer.text(), "neu");

    Textpuffer zweiter(inhalt);
    const char* const zweiterSpeicher = zweiter.data();
    std::string ziel = "alt";
    ziel = std::move(zweiter);
    EXPECT_EQ(ziel.data(), zweiterSpeicher);
    EXPECT_EQ(ziel, inhalt);

    // A string's room taken in is filled in place, its old text gone.
    Textpuffer wieder;
    wieder = std::move(genommen);
    EXPECT_EQ(wieder.text(), "davor\n" + inhalt);
    wieder.clear();
    wieder += "kurz\n";
    EXPECT_EQ(wieder.data(), speicher);
    EXPECT_EQ(wieder.text(), "kurz\n");

    // All of a string's capacity is room: a longer text fits where a shorter one was.
    std::string reserviert = "alt";
    reserviert.reserve(10000);
    const char* const reservierterSpeicher = reserviert.data();
    Textpuffer neuer(std::move(reserviert));
    EXPECT_EQ(neuer.text(), "alt");
    neuer.clear();
    neuer.assign(9000, 'y');
    EXPECT_EQ(neuer.data(), reservierterSpeicher);
    EXPECT_EQ(neuer.text(), std::string(9000, 'y'));

    // A copy is a copy, and the original keeps its text.
    const std::string kopie = wieder;
    EXPECT_NE(kopie.data(), wieder.data());
    EXPECT_EQ(kopie, "kurz\n");
    EXPECT_EQ(wieder.text(), "kurz\n");
}

// Room grows past what was asked and keeps the text; room made but not taken is not part of it.
TEST(Textpuffer, RaumWaechstUndBehaeltDenText) {
    Textpuffer puffer("anfang");
    std::string erwartet = "anfang";
    for (int runde = 0; runde < 12; ++runde) {
        const std::size_t mehr = std::size_t{100} << runde;
        char* raum = puffer.raumFuer(mehr + 10);
        std::string stueck(mehr, static_cast<char>('a' + runde));
        stueck.copy(raum, mehr);
        puffer.uebernimm(mehr);
        erwartet += stueck;
        ASSERT_EQ(puffer.text(), erwartet);
        ASSERT_GE(puffer.capacity(), puffer.size() + 10);
    }
    puffer.gibFrei();
    EXPECT_TRUE(puffer.empty());
    EXPECT_LT(puffer.capacity(), 100u);
}

}  // namespace
}  // namespace pluvik::io
