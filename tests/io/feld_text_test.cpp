/*
 * Checks the reading and writing of field addresses, texts of a Feldkennung optionally followed by
 * a line and an instance number, separated by slashes. Two tables pin which texts leseFeldAdresse
 * accepts and which give an empty optional. A sweep over altered keys then compares three readers
 * on the same text: the short way may decline, but what it accepts must match the general way, and
 * leseFeldAdresse must agree with the general way on both success and result. The last test covers
 * the opposite direction, in which feldAdresseText writes all three parts out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "io/feld_text.h"

namespace pluvik::io {
namespace {

TEST(FeldText, LiestSchluessel) {
    struct Fall {
        const char* text;
        const char* feldkennung;
        int zeile;
        int instanz;
    };
    // A number left out reads as 1, so "4000101" gives 1 and 1, while an explicit 0 stays 0.
    // Leading zeros vanish from the two numbers but stay in the Feldkennung, which is compared as
    // text. The last two rows show that the limit is on the value, not on the digit count:
    // 2147483647 fits an int, and a long run of zeros before a 1 is still 1.
    const Fall faelle[] = {
        {"4000101", "4000101", 1, 1},
        {"4003701/3", "4003701", 3, 1},
        {"0200003/12/2", "0200003", 12, 2},
        {"4003701/03", "4003701", 3, 1},
        {"4003701/003/00002", "4003701", 3, 2},
        {"0100076/0/0", "0100076", 0, 0},
        {"0", "0", 1, 1},
        {"04000101", "04000101", 1, 1},
        {"1/2147483647/2147483647", "1", 2147483647, 2147483647},
        {"1/0000000000000000000001", "1", 1, 1},
    };
    for (const Fall& f : faelle) {
        const std::optional<FeldAdresse> a = leseFeldAdresse(f.text);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(a.has_value()) << f.text;
        EXPECT_EQ(a->feldkennung, f.feldkennung) << f.text;
        EXPECT_EQ(a->zeile, f.zeile) << f.text;
        EXPECT_EQ(a->instanz, f.instanz) << f.text;
    }
}

TEST(FeldText, VerwirftFehlerhafteSchluessel) {
    // 2147483648 is one past the largest 32-bit int. 4294967297 is 2^32 + 1, which would pass as 1
    // if the value wrapped at 32 bits instead of being refused.
    const char* faelle[] = {"",
                            "x",
                            "40x1",
                            "1/2/3/4",
                            "/",
                            "/1",
                            "4000101/",
                            "4000101//1",
                            "4000101/1/",
                            "4000101/-1",
                            "4000101/+1",
                            "4000101/ 1",
                            " 4000101",
                            "4000101/1.0",
                            "4000101/2147483648",
                            "???????",
                            "4000101/1/4294967297"};
    for (const char* f : faelle) EXPECT_FALSE(leseFeldAdresse(f).has_value()) << f;
}

// The short way for the usual widths reads what the general one reads, or leaves the text to it:
// every byte of keys of those widths and around them replaced by digits, separators and bytes
// next to the digits.
TEST(FeldText, UeblicheBreitenWieDerAllgemeineWeg) {
    const std::string formen[] = {"4003701",      "40037010",      "4003701/",     "4003701/1",
                                  "4003701/12",   "4003701/1/1",   "4003701/12/1", "4003701/123",
                                  "4003701/1/12", "4003701/12/12", "4003701/12/1/"};
    // '/' and ':' are the ASCII neighbours of '0' and '9', so a digit test that is off by one at
    // either end shows up here. '\x80' is negative where char is signed.
    const char ersatz[] = {'0', '9', '/', 'a', ':', '?', ' ', '\0', '\x80'};
    for (const std::string& form : formen)
        for (std::size_t stelle = 0; stelle <= form.size(); ++stelle)
            for (const char c : ersatz) {
                std::string text = form;
                // One position past the end leaves the form as it is, so the unaltered key is
                // compared too.
                if (stelle < form.size()) text[stelle] = c;
                // The text can hold a zero byte or '\x80', which PrintToString escapes so that the
                // failing key stays readable.
                SCOPED_TRACE(testing::PrintToString(text));
                const std::optional<FeldAdresse> allgemein = leseAndereAdresse(text);
                FeldAdresse kurz;
                // A refusal here proves nothing wrong, because the short way may leave a text to
                // the general one; the loop after the sweep makes sure it doesn't refuse
                // everything.
                if (leseUeblicheAdresse(text, kurz)) {
                    ASSERT_TRUE(allgemein.has_value());
                    EXPECT_EQ(kurz.feldkennung, allgemein->feldkennung);
                    EXPECT_EQ(kurz.zeile, allgemein->zeile);
                    EXPECT_EQ(kurz.instanz, allgemein->instanz);
                }
                const std::optional<FeldAdresse> gelesen = leseFeldAdresse(text);
                ASSERT_EQ(gelesen.has_value(), allgemein.has_value());
                if (gelesen) {
                    EXPECT_EQ(gelesen->feldkennung, allgemein->feldkennung);
                    EXPECT_EQ(gelesen->zeile, allgemein->zeile);
                    EXPECT_EQ(gelesen->instanz, allgemein->instanz);
                }
            }
    // The widths the short way is for take it.
    for (const char* text : {"4003701", "4003701/1", "4003701/12", "4003701/1/1", "4003701/12/1"}) {
        FeldAdresse kurz;
        EXPECT_TRUE(leseUeblicheAdresse(text, kurz)) << text;
    }
}

TEST(FeldText, SchreibtOhneFuehrendeNullen) {
    EXPECT_EQ(feldAdresseText("4003701", 3, 1), "4003701/3/1");
    EXPECT_EQ(feldAdresseText("0200003", 12, 2), "0200003/12/2");
    EXPECT_EQ(feldAdresseText("???????", -1, -1), "???????"
                                                  "/-1/-1");
    EXPECT_EQ(feldAdresseText("0100076", 0, 0), "0100076/0/0");
    // Reading and writing back normalises a key: "03" and "00002" come back as 3 and 2.
    const std::optional<FeldAdresse> a = leseFeldAdresse("4003701/03/00002");
    ASSERT_TRUE(a);
    EXPECT_EQ(feldAdresseText(a->feldkennung, a->zeile, a->instanz), "4003701/3/2");
    // The numbers' ends of their range, and Feldkennungen of every length around the room the text
    // is built in.
    EXPECT_EQ(feldAdresseText("4003701", 2147483647, -2147483647 - 1), "4003701/2147483647/-2147483648");
    for (std::size_t laenge : {0, 1, 39, 40, 41, 64, 200}) {
        std::string kennung;
        // The digits cycle, so a lost or shifted character changes the text: length 41 ends in
        // "890".
        for (std::size_t i = 0; i < laenge; ++i) kennung += static_cast<char>('0' + i % 10);
        EXPECT_EQ(feldAdresseText(kennung, 99, 100000), kennung + "/99/100000") << laenge;
    }
}

}  // namespace
}  // namespace pluvik::io
