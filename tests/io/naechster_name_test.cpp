/*
 * Pins the guess offered for a mistyped name: the closest entry of a list, or nothing when no
 * entry is close enough. The second test fixes the distance behind it, counted in half edits.
 */
#include "io/naechster_name.h"

#include <gtest/gtest.h>

namespace pluvik::io {
namespace {

TEST(NaechsterName, TippfehlerFindenDenBekanntenNamen) {
    const std::vector<std::string_view> oberste = {"unterfallart", "zeitraum", "zeitraumFormat",
                                                   "fall",         "felder",   "id"};
    // "ziehtraum" is two edits away from its target: swap "ie" and drop the "h".
    const std::pair<const char*, const char*> faelle[] = {
        {"zeitram", "zeitraum"},
        {"Zeitraum", "zeitraum"},
        {"ziehtraum", "zeitraum"},
        {"unterfalart", "unterfallart"},
        {"flal", "fall"},
        {"zeitraumformat", "zeitraumFormat"},
        {"Id", "id"},
    };
    for (const auto& [eingabe, erwartet] : faelle) EXPECT_EQ(naechsterName(eingabe, oberste), erwartet) << eingabe;
    // Far from every name, empty, or too long to be a slip: no guess.
    for (const char* eingabe : {"xyz", "", "angabeQ", "steuernummer"})
        EXPECT_FALSE(naechsterName(eingabe, oberste)) << eingabe;
    EXPECT_FALSE(naechsterName(std::string(100, 'z'), oberste));
    const std::vector<std::string_view> optionen = {"--json", "--jsonl", "--jobs", "-j", "--streng", "--html"};
    EXPECT_EQ(naechsterName("--jsn", optionen), "--json");
    // Dropping an "n" gives --json and replacing it by "l" gives --jsonl, both one edit away; the
    // entry listed first is expected.
    EXPECT_EQ(naechsterName("--jsonn", optionen), "--json");
    EXPECT_EQ(naechsterName("--strenk", optionen), "--streng");
    EXPECT_EQ(naechsterName("--htlm", optionen), "--html");
}

// Halves let a case difference (1) weigh less than a full edit (2). Swapping neighbours is a
// single edit, so "acb" costs 2, and "kitten" to "sitting" takes two replacements and an
// insertion: 3 * 2 = 6.
TEST(NaechsterName, AbstandZaehltEditsInHalben) {
    EXPECT_EQ(abstandInHalben("", ""), 0u);
    EXPECT_EQ(abstandInHalben("abc", "abc"), 0u);
    EXPECT_EQ(abstandInHalben("abc", "Abc"), 1u);
    EXPECT_EQ(abstandInHalben("abc", "acb"), 2u);
    EXPECT_EQ(abstandInHalben("abc", "ab"), 2u);
    EXPECT_EQ(abstandInHalben("", "abc"), 6u);
    EXPECT_EQ(abstandInHalben("kitten", "sitting"), 6u);
}

}  // namespace
}  // namespace pluvik::io
