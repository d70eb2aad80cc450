/*
 * Checks both directions of the textual field address: leseFeldAdresse splits a key with optional
 * Zeile and Instanz into a FeldAdresse or yields an empty optional, and feldAdresseText joins the
 * three parts again. The last check chains the two, so padded input comes out in the one written
 * form. The tests share no state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "io/feld_text.h"

namespace pluvik::io {
namespace {

// A part left out counts as 1, so "4003701/3" gives Zeile 3 and Instanz 1, while a written 0 stays
// 0. The key is text and keeps its leading zero; the other two parts go by value, so "003" is 3.
TEST(FeldText, LiestSchluessel) {
    struct Fall {
        const char* text;
        const char* feldkennung;
        int zeile;
        int instanz;
    };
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
        ASSERT_TRUE(a.has_value()) << f.text;
        EXPECT_EQ(a->feldkennung, f.feldkennung) << f.text;
        EXPECT_EQ(a->zeile, f.zeile) << f.text;
        EXPECT_EQ(a->instanz, f.instanz) << f.text;
    }
}

// One bad part refuses the whole address. 2147483648 is one above the largest 32-bit int, and
// 4294967297 would turn into a plausible 1 if it were cut to 32 bits.
TEST(FeldText, VerwirftFehlerhafteSchluessel) {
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

TEST(FeldText, SchreibtOhneFuehrendeNullen) {
    EXPECT_EQ(feldAdresseText("4003701", 3, 1), "4003701/3/1");
    EXPECT_EQ(feldAdresseText("0200003", 12, 2), "0200003/12/2");
    EXPECT_EQ(feldAdresseText("???????", -1, -1), "???????"
                                                  "/-1/-1");
    EXPECT_EQ(feldAdresseText("0100076", 0, 0), "0100076/0/0");
    const std::optional<FeldAdresse> a = leseFeldAdresse("4003701/03/00002");
    ASSERT_TRUE(a);
    EXPECT_EQ(feldAdresseText(a->feldkennung, a->zeile, a->instanz), "4003701/3/2");
}

}  // namespace
}  // namespace pluvik::io
