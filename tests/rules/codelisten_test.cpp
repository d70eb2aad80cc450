/*
 * Checks the named code lists and the class they are built from: a list's name, its members in
 * order and its lookup are compared with a table written by hand. A second test looks up values
 * that need more than 32 bits, and the last one builds lists of its own to pin down sorting,
 * merging, removal, duplicates and capacity. alsVektor copies a list into a vector in list order,
 * so a wrong order fails just as a wrong member does.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "rules/codelisten.h"

namespace pluvik {
namespace {

std::vector<std::int64_t> alsVektor(const Codeliste& liste) { return {liste.codes().begin(), liste.codes().end()}; }

// Each list with its members as the catalogue lists them, written out here on their own.
TEST(Codelisten, MitgliederJeListe) {
    struct Fall {
        const Codeliste& liste;
        std::string_view name;
        std::vector<std::int64_t> codes;
    };
    const Fall faelle[] = {
        {mengeA, "mengeA", {31, 32, 34, 35, 41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 99}},
        {mengeB, "mengeB", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99}},
        {mengeC, "mengeC", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92}},
        {zulaessigeCodes, "zulaessigeCodes", {11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25,
                                              26, 27, 28, 29, 31, 32, 34, 35, 41, 42, 43, 44, 49,
                                              51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 92, 99}},
        // L1 to L9 of the code rules.
        {mengeBMit11, "mengeBMit11", {11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99}},
        {mengeAOhne41Bis82, "mengeAOhne41Bis82", {31, 32, 34, 35, 91, 99}},
        {mengeBMit11Bis19Und81Und82, "mengeBMit11Bis19Und81Und82", {11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23,
                                                                    24, 25, 26, 27, 28, 29, 81, 82, 92, 99}},
        {mengeAOhne81Und82,
         "mengeAOhne81Und82",
         {31, 32, 34, 35, 41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 91, 99}},
        {codes32Und99, "codes32Und99", {32, 99}},
        {mengeBMit11Bis19,
         "mengeBMit11Bis19",
         {11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99}},
        {mengeAOhne99, "mengeAOhne99", {31, 32, 34, 35, 41, 42, 43, 44, 49, 51,
                                        59, 61, 71, 72, 73, 74, 79, 81, 82, 91}},
        {mengeAMit11Bis19Und92, "mengeAMit11Bis19Und92", {11, 12, 13, 14, 15, 16, 19, 31, 32, 34, 35, 41, 42, 43, 44,
                                                          49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 92, 99}},
        // The header check's.
        {vorsatzCodes1Bis8, "vorsatzCodes1Bis8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {vorsatzCodes1Und4, "vorsatzCodes1Und4", {1, 4}},
        {vorsatzCode1, "vorsatzCode1", {1}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.liste.name(), f.name);
        EXPECT_EQ(alsVektor(f.liste), f.codes);
        // The range goes one step and more beyond the members, which lie between 1 and 99, so gaps
        // such as 33 and the outer neighbours 0 and 100 are looked up too.
        for (std::int64_t code = -1; code <= 100; ++code)
            EXPECT_EQ(f.liste.enthaelt(code), std::find(f.codes.begin(), f.codes.end(), code) != f.codes.end()) << code;
    }
}

TEST(Codelisten, VolleVierundsechzigBitVerglichen) {
    // The low 32 bits of hoch + 31 are 31, and those of hoch + 99 and -hoch + 99 are 99, which are
    // members of both lists. A lookup that narrowed its argument to 32 bits would wrongly find
    // them.
    const std::int64_t hoch = std::int64_t{1} << 32;
    for (std::int64_t code : {hoch + 31, hoch + 99, -hoch + 99, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_FALSE(mengeA.enthaelt(code)) << code;
        EXPECT_FALSE(zulaessigeCodes.enthaelt(code)) << code;
    }
}

TEST(Codelisten, ZusammengesetztGeordnetOhneDoppelte) {
    const Codeliste liste("probe", {9, 3, 5});
    EXPECT_EQ(alsVektor(liste), (std::vector<std::int64_t>{3, 5, 9}));
    // 9 is already a member and stays single: mit accepts an overlap, while the constructor throws
    // on a code given twice.
    EXPECT_EQ(alsVektor(liste.mit("mehr", {4, 9})), (std::vector<std::int64_t>{3, 4, 5, 9}));
    // 7 is not a member, and ohne passes over it without an error.
    EXPECT_EQ(alsVektor(liste.ohne("weniger", {5, 7})), (std::vector<std::int64_t>{3, 9}));
    EXPECT_EQ(liste.mit("mehr", {4}).name(), "mehr");
    EXPECT_THROW(Codeliste("doppelt", {1, 2, 1}), std::invalid_argument);
    std::vector<std::int64_t> viele(Codeliste::platz, 0);
    for (std::size_t i = 0; i < viele.size(); ++i) viele[i] = static_cast<std::int64_t>(i);
    Codeliste voll("voll", {});
    // The codes 0 to platz - 1 are all different, so each step adds one entry and the list ends
    // exactly full.
    for (std::int64_t code : viele) voll = voll.mit("voll", {code});
    EXPECT_EQ(voll.codes().size(), Codeliste::platz);
    // 1000 must not be a member yet for this to ask for one more place, which holds as long as
    // platz is at most 1000.
    EXPECT_THROW(voll.mit("zu viele", {1000}), std::length_error);
}

}  // namespace
}  // namespace pluvik
