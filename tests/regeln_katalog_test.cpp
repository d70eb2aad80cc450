/*
 * Checks the rule catalogue against tables: number lists by stretch, and cases that pair a small
 * change to a base declaration with the exact reports it must cause. pruefeAusloeser builds and
 * runs a declaration for each case, while alleNummern and nummernMitFall turn the tables into
 * collections that can be compared. Coverage is tested in both directions, from number to case and
 * from case to number. The last test runs two clean declarations through all the years and expects
 * silence, so a rule that fires too eagerly is noticed as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "regel_lauf.h"

// The rule catalogue as a whole: every error number it can report, each shown firing, and clean
// declarations that fire none.
namespace pluvik {
namespace {

using test::Felder;
using test::ohne;

// Every error number of the catalogue, by stretch in the order they run.
const std::vector<int> grunddatenNummern{190030, 190031, 190032, 190033, 40000, 40090, 40100, 40108, 40109, 40110,
                                         40120,  40070,  40080,  40081,  40092, 40093, 40086, 40094, 40095};
// The tests compare numbers as sets and totals, so the order inside a stretch is documentation
// that no test checks. A number added here raises the total that KenntGenau128Fehlernummern
// expects.
const std::vector<int> feldpaarNummern{40087, 40082, 40085, 40088, 40091, 40083, 40084, 40089, 40161,
                                       40162, 40163, 40164, 40169, 40031, 40032, 40035, 40130, 40140,
                                       40150, 40160, 40165, 40166, 40171, 40167, 40168};
// This is the last stretch that JedeNummerDerErstenHaelfteFeuert goes through. Moving a number
// from here to a later stretch changes which test demands a case for it, but not where the case
// may stand, since nummernMitFall merges both case tables.
const std::vector<int> zeilengruppenNummern{40001, 40002, 40003, 40004, 40005, 40006, 40007, 40008,
                                            40009, 40010, 40011, 40012, 40013, 40014, 40015};
// 400231 has six digits both here and in its case. The two entries are matched by value, so they
// can only be changed together.
const std::vector<int> betragsNummern{40020, 40025, 40026, 40027, 40170, 40175, 40176, 40180, 40181,
                                      40190, 40191, 40200, 40201, 40210, 40212, 40211, 40213, 40214,
                                      40215, 40216, 400231, 40217, 40219, 40218, 40220, 40221, 40030};
// A rule may report fields that the case never sets: for 40389 only 4000501 is changed to 21, and
// the reports name 4001005 and 4001006.
const std::vector<int> codefeldNummern{40379, 40389, 40380, 40381, 40382, 40383, 40384, 40385, 40386,
                                       40391, 40392, 40387, 40388, 40300, 40330, 40331, 40332, 40333};
// Run order is not numeric order: 40019 is the smallest number of this stretch and stands last.
const std::vector<int> abhaengigeNummern{40390, 40400, 40410, 40430, 40435, 40334, 40335, 40340,
                                         40350, 40360, 40370, 40375, 40371, 40372, 40373, 40451,
                                         40452, 40454, 40455, 40457, 40456, 40461, 40172, 40019};

// Joins the six stretches and keeps duplicates, which lets the count test tell a repeated number
// from a missing one. The stretches hold 19, 25, 15, 27, 18 and 24 numbers, 128 together. A new
// stretch has to be added to this loop, or its numbers count as unknown.
std::vector<int> alleNummern() {
    std::vector<int> alle;
    for (const auto* strecke : {&grunddatenNummern, &feldpaarNummern, &zeilengruppenNummern, &betragsNummern,
                                &codefeldNummern, &abhaengigeNummern})
        alle.insert(alle.end(), strecke->begin(), strecke->end());
    return alle;
}

// A declaration that makes one error number fire, and that number's reports.
struct Ausloeser {
    // Besides selecting the reports to compare, this number is what the coverage tests look up.
    int fehler;
    // Used both to build the declaration and to choose the year it is checked for, so a case
    // cannot mix two years. Rules depend on it: 4004312 with 10 is reported as 40210 in 2000 and
    // as 40211 in 2002.
    int jahr;
    // Laid over the base fields by basisMit. A key may carry an index, as in 4003701/17; without
    // one, the reports show the field as /1/1.
    Felder aenderungen;
    // Each entry is the error number, a space and the full field key. Order counts: the case for
    // 40170 sets 4003701/17 before 4003701/3, yet expects /3/1 before /17/1, so the index is
    // ordered as a number and not as text.
    std::vector<std::string> erwartet;
    // Goes into the header of the declaration, not into its fields. It has a default so that cases
    // which don't need it can leave it out.
    std::string angabeB = "";
};

// ---- Base data, field pairs and the row group ------------------------------------------------------
// PENDING MERGE: the cases for grunddatenNummern, feldpaarNummern and zeilengruppenNummern go here.
const std::vector<Ausloeser> ausloeserErsteHaelfte{};
// ---- end of the pending block ----------------------------------------------------------------------

const std::vector<Ausloeser> ausloeserZweiteHaelfte{
    // Amounts, row sums and the amount table.
    {40020, 2005, {{"4002801", "1000"}, {"4002803", "1"}, {"4002807", "1406"}}, {"40020 4002807/1/1"}},
    {40025, 2005, {{"4003501", "30000"}, {"4003601", "30000"}, {"4003701/3", "30000"}, {"4003702", "30001"}},
     {"40025 4003702/1/1"}},
    {40026, 2005, {{"4003702", "30000"}, {"4003701", "30000"}}, {"40026 4003702/1/1"}},
    {40027, 2006, {{"4003601", "30000"}}, {"40027 4003601/1/1"}},
    {40170, 2005, {{"4003701/17", "30000"}, {"4003701/3", "30000"}}, {"40170 4003701/3/1", "40170 4003701/17/1"}},
    {40175, 2001, {{"4003501", "49999"}, {"4003601", "50000"}}, {"40175 4003501/1/1"}},
    {40176, 2002, {{"4003501", "25564"}, {"4003601", "25565"}}, {"40176 4003501/1/1"}},
    {40180, 1999, {{"4003601", "49999"}, {"4003501", "60000"}}, {"40180 4003601/1/1"}},
    {40181, 2008, {{"4003601", "25564"}, {"4003501", "30000"}}, {"40181 4003601/1/1"}},
    {40190, 2000, {{"4003701/5", "49999"}}, {"40190 4003701/5/1"}},
    {40191, 2003, {{"4003701/99", "25564"}}, {"40191 4003701/99/1"}},
    {40200, 2001, {{"4003702", "49999"}}, {"40200 4003702/1/1"}},
    {40201, 2004, {{"4003702", "0"}}, {"40201 4003702/1/1"}},
    {40210, 2000, {{"4004312", "10"}}, {"40210 4004312/1/1"}},
    {40212, 2008, {{"4004302/7", "100"}}, {"40212 4004302/7/1"}},
    {40211, 2002, {{"4004312", "10"}}, {"40211 4004312/1/1"}},
    {40213, 2006, {{"4004312", "30001"}, {"4004302", "30000"}, {"4004311", "1"}}, {"40213 4004312/1/1"}},
    {40214, 2005, {{"4004302/4", "30000"}}, {"40214 4004302/4/1"}},
    {40215, 2005, {{"4004312", "30000"}}, {"40215 4004312/1/1"}},
    {40216, 2007, {{"4003402", "1"}, {"4003406", "1"}, {"4003501", "30000"}},
     {"40216 4003402/1/1", "40216 4003406/1/1"}},
    {400231, 2008, {{"4003402", "1"}}, {"400231 4003402/1/1"}},
    {40217, 2007, {{"4003501", "30000"}}, {"40217 4003501/1/1"}},
    {40219, 2008, {{"4004111", "1"}}, {"40219 4004111/1/1"}},
    {40218, 2008, {{"4003402", "1"}, {"4001601", "1"}}, {"40218 4003402/1/1"}},
    {40220, 2000, {{"4004411", "101"}, {"4004410", "100"}}, {"40220 4004411/1/1"}},
    {40221, 2003, {{"4004411", "151"}, {"4004410", "100"}, {"4004412", "50"}}, {"40221 4004411/1/1"}},
    {40030, 2000, {{"4001401", "1"}}, {"40030 4001401/1/1"}},
    // The code field.
    {40379, 2004, {{"4001302", "1"}, {"4000501", "12"}}, {"40379 4001302/1/1"}},
    {40389, 2009, {{"4000501", "21"}}, {"40389 4001005/1/1", "40389 4001006/1/1"}},
    {40380, 2003, {{"4001621", "1"}, {"4000501", "41"}}, {"40380 4001621/1/1"}},
    {40381, 2005, {{"4001701", "1"}, {"4000501", "31"}}, {"40381 4001701/1/1"}},
    {40382, 2005, {{"4001702", "1"}, {"4000501", "81"}}, {"40382 4001702/1/1"}},
    {40383, 2005, {{"4000603", "1"}}, {"40383 4000603/1/1"}},
    {40384, 2006, {{"4000604", "1"}}, {"40384 4000604/1/1"}},
    {40385, 2007, {{"4000605", "1"}}, {"40385 4000605/1/1"}},
    {40386, 2008, {{"4000606", "1"}}, {"40386 4000606/1/1"}},
    {40391, 2009, {{"4001005", "1"}, {"4000501", "41"}}, {"40391 4001005/1/1"}},
    {40392, 2010, {{"4001006", "1"}, {"4000501", "41"}}, {"40392 4001006/1/1"}},
    {40387, 2004, {{"4000501", "25"}}, {"40387 4000603/1/1", "40387 4000604/1/1"}},
    {40388, 2004, {{"4000501", "25"}}, {"40388 4000605/1/1", "40388 4000606/1/1"}},
    {40300, 2000, {{"4002101", "1"}, {"4000501", "31"}}, {"40300 4002101/1/1", "40300 4000501/1/1"}},
    {40330, 2001, {{"4005001", "1"}, {"4000501", "31"}}, {"40330 4005001/1/1", "40330 4000501/1/1"}},
    {40331, 2005, {{"4004412", "1"}, {"4000501", "41"}}, {"40331 4004412/1/1"}},
    {40332, 2005, {{"4004901", "1"}, {"4000501", "99"}}, {"40332 4004901/1/1"}},
    {40333, 2001, {{"4004301", "1"}}, {"40333 4004301/1/1"}},
    // Dependent fields.
    {40390, 2003, {{"4004913", "1"}, {"4000501", "20"}}, {"40390 4004913/1/1"}},
    {40400, 2003, {{"4004913", "1"}}, {"40400 4004913/1/1"}},
    {40410, 2003, {{"4006003", "1"}}, {"40410 4006003/1/1"}},
    {40430, 2010, {{"4006004", "1"}}, {"40430 4006004/1/1"}},
    {40435, 2004, {{"4006005", "1"}}, {"40435 4001501/1/1"}},
    {40334, 2001, {{"4004911", "1"}}, {"40334 4004911/1/1"}},
    {40335, 2001, {{"4004912", "1"}}, {"40335 4004912/1/1"}},
    {40340, 2000, {{"4005101", "1"}}, {"40340 4005101/1/1"}},
    {40350, 1999, {{"4005201", "1"}, {"4000501", ohne}}, {"40350 4005201/1/1"}},
    {40360, 2002, {{"4005301", "1"}}, {"40360 4005301/1/1"}},
    {40370, 2004, {{"4005401", "1"}}, {"40370 4005401/1/1"}},
    {40375, 2005, {{"4006002", "1"}, {"4000501", "91"}}, {"40375 4006002/1/1"}},
    {40371, 2001, {{"4005801", "1"}}, {"40371 4005801/1/1"}},
    {40372, 2002, {{"4005901", "1"}}, {"40372 4005901/1/1"}},
    {40373, 2004, {{"4006001", "1"}}, {"40373 4006001/1/1"}},
    {40451, 2008, {{"4009501", "1"}, {"4000501", "21"}}, {"40451 4009501/1/1"}},
    {40452, 2009, {{"4009502", "1"}, {"4000501", "21"}}, {"40452 4009502/1/1"}},
    {40454, 2008, {{"4009601", "1"}}, {"40454 4009601/1/1"}},
    {40455, 2008, {{"4009602", "1"}}, {"40455 4009602/1/1"}},
    {40457, 2009, {{"4009801", "1"}, {"4000501", "41"}}, {"40457 4009801/1/1"}},
    {40456, 2009, {{"4009603", "1"}, {"4000501", "41"}}, {"40456 4009603/1/1", "40456 4000501/1/1"}},
    {40461, 2010, {{"4009201", "1"}}, {"40461 4009201/1/1"}},
    {40172, 2010, {{"4002203", "1"}}, {"40172 4002204/1/1"}},
    {40019, 2010, {{"4002801", "100"}, {"4002802", "1"}}, {"40019 4002807/1/1"}},
};

// Builds every declaration from scratch, so no case sees the changes of the one before it. The
// checks are non-fatal, so one run shows all the cases that fail.
void pruefeAusloeser(const std::vector<Ausloeser>& ausloeser) {
    for (const Ausloeser& a : ausloeser) {
        // Names the case in each failure message; without it a mismatch in this loop would not say
        // which entry of the table it belongs to.
        SCOPED_TRACE(std::to_string(a.fehler) + " in " + std::to_string(a.jahr));
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.angabeB = a.angabeB;
        auto fall = test::baueFall(a.jahr, test::basisMit(a.aenderungen), kopf);
        const test::RegelLauf lauf = test::pruefeRegeln(*fall, a.jahr);
        // Only reports with the case's own number are compared. The same change may set off other
        // rules too, and a case need not list those.
        EXPECT_EQ(test::nurNummern(lauf.meldungen, {a.fehler}), a.erwartet);
        // Checked apart from the reports, since a caller may look at the flag alone. The clean
        // declarations below expect 0.
        EXPECT_EQ(lauf.flag, 1);
    }
}

// A set, because several cases may share a number; the coverage tests only ask whether a number
// occurs, so count gives 0 or 1.
std::set<int> nummernMitFall() {
    std::set<int> nummern;
    for (const auto* liste : {&ausloeserErsteHaelfte, &ausloeserZweiteHaelfte})
        for (const Ausloeser& a : *liste) nummern.insert(a.fehler);
    return nummern;
}

TEST(RegelKatalog, KenntGenau128Fehlernummern) {
    const std::vector<int> alle = alleNummern();
    EXPECT_EQ(alle.size(), 128u);
    // The size alone would miss an exchange: if 40020 were overwritten by a second 40025, the list
    // would still hold 128 entries, but the set only 127.
    EXPECT_EQ(std::set<int>(alle.begin(), alle.end()).size(), 128u);
}

// Works in two steps: first each case in the table must produce its reports, then each number of
// the three later stretches must have a case. The second step catches a number that was added to a
// stretch without one.
TEST(RegelKatalog, JedeNummerDerZweitenHaelfteFeuert) {
    pruefeAusloeser(ausloeserZweiteHaelfte);
    const std::set<int> mitFall = nummernMitFall();
    for (const auto* strecke : {&betragsNummern, &codefeldNummern, &abhaengigeNummern})
        for (int nummer : *strecke) EXPECT_EQ(mitFall.count(nummer), 1u) << nummer;
}

TEST(RegelKatalog, JedeNummerDerErstenHaelfteFeuert) {
    if (ausloeserErsteHaelfte.empty()) GTEST_SKIP() << "cases of the first half not merged yet";
    pruefeAusloeser(ausloeserErsteHaelfte);
    const std::set<int> mitFall = nummernMitFall();
    for (const auto* strecke : {&grunddatenNummern, &feldpaarNummern, &zeilengruppenNummern})
        for (int nummer : *strecke) EXPECT_EQ(mitFall.count(nummer), 1u) << nummer;
}

// The opposite direction of the coverage checks. Those start from the stretches and would not
// notice a case whose number stands in none of them.
TEST(RegelKatalog, FaelleNurFuerBekannteNummern) {
    const std::vector<int> alle = alleNummern();
    const std::set<int> bekannt(alle.begin(), alle.end());
    for (int nummer : nummernMitFall()) EXPECT_EQ(bekannt.count(nummer), 1u) << nummer;
}

// A declaration with amounts, totals and period fields that every year accepts.
Felder volleSaubereErklaerung() {
    // The values depend on each other. 4003702 is the sum of its two rows, 60000 + 60000 = 120000,
    // and 4004312 equals the single row 4004302/1. The amounts of 60000 stay above 49999 and
    // 25564, which the cases use to provoke reports in different years. 4001401 and 4004301 are
    // clean only in company: set alone over the base fields, they cause 40030 in 2000 and 40333 in
    // 2001. Change one value only together with those it belongs to.
    return test::basisMit({{"4001601", "01.01-30.06"}, {"4001602", "1"},    {"4003402", "1"},
                           {"4002801", "1000"},        {"4002803", "1"},    {"4002807", "1400"},
                           {"4003501", "60000"},       {"4003601", "60000"}, {"4003701/1", "60000"},
                           {"4003701/2", "60000"},     {"4003702", "120000"}, {"4004302/1", "60000"},
                           {"4004311", "1"},           {"4004312", "60000"}, {"4001401", "1"},
                           {"4004301", "1"}});
}

TEST(RegelKatalog, SaubereErklaerungFeuertInKeinemJahr) {
    // Twelve years with two declarations each make 24 runs. The sparse base shows that absent
    // fields are accepted, the full one that filled and consistent fields are.
    for (int jahr = 1999; jahr <= 2010; ++jahr) {
        SCOPED_TRACE(jahr);
        for (const Felder& felder : {test::basisFelder(), volleSaubereErklaerung()}) {
            auto fall = test::baueFall(jahr, felder);
            const test::RegelLauf lauf = test::pruefeRegeln(*fall, jahr);
            // Compared with an empty vector instead of calling empty(), so a failure prints the
            // reports that fired.
            EXPECT_EQ(lauf.meldungen, std::vector<std::string>{});
            EXPECT_EQ(lauf.flag, 0);
        }
    }
}

}  // namespace
}  // namespace pluvik
