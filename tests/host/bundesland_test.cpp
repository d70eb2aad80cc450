/*
 * Checks the lookup of a German state by the two-digit prefix of its tax office number. One table
 * holds the expected id, short name, full name and prefixes, and both directions are tested
 * against it: each listed prefix finds its state, and other numbers find none. The last test pins
 * down that the lookup hands out the same object again.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/data/bundesland.h"

namespace qd = quor::data;

namespace {

// Unused places in praefixe are filled with 0 by the initialiser. Rows with ten prefixes have no
// such end mark, and there the array bound ends the loop.
struct LandFall {
    int kennung;
    const char* kuerzel;
    const char* name;
    int praefixe[10];  // two-digit tax office prefixes, 0 ends the list
};

const LandFall laender[] = {
    {1, "SH", "Schleswig-Holstein", {21}},
    {2, "HH", "Hamburg", {22}},
    {3, "NI", "Niedersachsen", {23}},
    {4, "HB", "Bremen", {24}},
    {5, "NW", "Nordrhein-Westfalen", {50, 51, 52, 53, 54, 55, 56, 57, 58, 59}},
    {6, "HE", "Hessen", {26}},
    {7, "RP", "Rheinland-Pfalz", {27}},
    {8, "BW", "Baden-W\xFCrttemberg", {28}},
    {9, "BY", "Bayern", {90, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
    {10, "SL", "Saarland", {10}},
    {11, "BE", "Berlin", {11}},
    {12, "BB", "Brandenburg", {30}},
    {13, "MV", "Mecklenburg-Vorpommern", {40}},
    {14, "SN", "Sachsen", {32}},
    {15, "ST", "Sachsen-Anhalt", {31}},
    {16, "TH", "Th\xFCringen", {41}},
};

// Without the test for 0, landesNr 0 would match the padding of the first row and answer 1.
int erwarteteKennung(int landesNr) {
    for (const LandFall& l : laender)
        for (int p : l.praefixe)
            if (p != 0 && p == landesNr) return l.kennung;
    return 0;
}

TEST(HostBundesland, JedesLandMitSeinenPraefixen) {
    for (const LandFall& l : laender) {
        for (int p : l.praefixe) {
            if (p == 0) break;
            const qd::Bundesland* land = qd::Bundesland::getByLandesNr(p);
            ASSERT_NE(land, nullptr) << p;
            EXPECT_EQ(land->getKennung(), l.kennung) << p;
            EXPECT_TRUE(land->equals(l.kennung)) << p;
            // Picks the next id as a wrong one and wraps at the end: 5 gives 6, and 16 gives 1.
            EXPECT_FALSE(land->equals(l.kennung % 16 + 1)) << p;
            EXPECT_EQ(land->getKuerzel(), l.kuerzel) << p;
            EXPECT_EQ(land->getName(), l.name) << p;
        }
    }
}

TEST(HostBundesland, AndereNummernHabenKeinLand) {
    for (int n = -5; n <= 120; ++n) {
        const qd::Bundesland* land = qd::Bundesland::getByLandesNr(n);
        const int erwartet = erwarteteKennung(n);
        if (erwartet == 0) {
            EXPECT_EQ(land, nullptr) << n;
        } else {
            ASSERT_NE(land, nullptr) << n;
            EXPECT_EQ(land->getKennung(), erwartet) << n;
        }
    }
    // 5 and 9 are ids but not prefixes, and 2701 merely starts with a valid prefix. The last two
    // values are the limits of a 32-bit int.
    for (int n : {5, 9, 2701, 2147483647, -2147483647 - 1}) EXPECT_EQ(qd::Bundesland::getByLandesNr(n), nullptr) << n;
}

TEST(HostBundesland, RheinlandPfalzIstKennung7UndBleibtDasselbeObjekt) {
    const qd::Bundesland* rp = qd::Bundesland::getByLandesNr(27);
    ASSERT_NE(rp, nullptr);
    EXPECT_TRUE(rp->equals(7));
    EXPECT_EQ(qd::Bundesland::getByLandesNr(27), rp);
    // Prefixes of the same state share one object, so the pointers are equal too.
    EXPECT_EQ(qd::Bundesland::getByLandesNr(50), qd::Bundesland::getByLandesNr(59));
}

}  // namespace
