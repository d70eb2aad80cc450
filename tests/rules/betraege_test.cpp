/*
 * Tests the amount rules of pruefeBetraege by laying changed fields over a base case for a given
 * year and comparing the reported messages. A message reads as rule number, then field, row and
 * index, and its place in the expected list matters as well. Most tests hand tables of cases to
 * pruefeAlle; strecke calls the rule group alone where other rules would interfere, and nur cuts
 * its messages down to one rule. Many cases carry extra fields that have nothing to do with the
 * rule under test but keep others quiet, so removing one can bring up further messages. The years
 * next to a rule's range are tested too, since the rules change mainly at 2002, 2007, 2008 and
 * 2009.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/regelgruppen.h"
#include "support/regel_lauf.h"

namespace pluvik {
namespace {

using test::Felder;
using test::Regelfall;

// The rule numbers that go with pruefeBetraege, handed to the shared helpers together with it.
// Each number expected in a pruefeAlle table below is in this set; a new rule in the tables needs
// its number here too.
const std::set<int> betragsNummern{40020, 40025, 40026, 40027, 40030, 40170, 40175, 40176, 40180,
                                   40181, 40190, 40191, 40200, 40201, 40210, 40211, 40212, 40213,
                                   40214, 40215, 40216, 40217, 40218, 40219, 40220, 40221, 400231};

// A case holds its name, the year, the fields laid over the base case and the expected messages.
// Names repeat within a table, so name and year together identify a case.
void pruefeAlle(const std::vector<Regelfall>& faelle) {
    for (const Regelfall& fall : faelle) test::pruefeRegelfall(fall, pruefeBetraege, betragsNummern);
}

// The stretch alone, for cases the rules before it would not let through unchanged.
test::StreckenLauf strecke(int jahr, const Felder& aenderungen, bool zeilenGruppeOk = true) {
    auto fall = test::baueFall(jahr, test::basisMit(aenderungen));
    // The last argument tells the rules whether the row group before them passed. The weighted
    // total 40020 depends on it.
    return test::pruefeStrecke(pruefeBetraege, *fall, jahr, zeilenGruppeOk);
}

// Keeps one rule's messages, for inputs on which neighbouring rules fire as well.
std::vector<std::string> nur(const std::vector<std::string>& meldungen, int fehler) {
    return test::nurNummern(meldungen, {fehler});
}

// The other tests build on this: if the base case itself fired a rule, their expected lists would
// no longer describe the changed fields alone.
TEST(RegelnBetraege, SauberFeuertInKeinemJahr) { test::pruefeSauberInJedemJahr(pruefeBetraege, betragsNummern); }

// Row 01 with 1000 and the marker of weight 1.4, and 4002807 when a value is given.
Felder zeile01Mit(const char* wert) {
    // A field without a row stands for row 1, which is why its messages end in /1/1. A null
    // pointer leaves 4002807 out, which differs from giving it as 0.
    Felder f{{"4002801", "1000"}, {"4002803", "1"}};
    if (wert != nullptr) f.emplace_back("4002807", wert);
    return f;
}

// 1000 * 1.4 = 1400, so up to 2001 a total of 1401 or 1399 is already wrong, while from 2002 on
// the same 1401 passes. Without 4002807 there is nothing to compare, and 1998 lies before the
// rule's first year.
TEST(RegelnBetraege, GewichteteSummeBis2001AufEinTausendstel) {
    const std::vector<std::string> fehler{"40020 4002807/1/1"};
    pruefeAlle({
        {"gleich", 2000, zeile01Mit("1400"), {}},
        {"eins darueber", 2000, zeile01Mit("1401"), fehler},
        {"eins darunter", 1999, zeile01Mit("1399"), fehler},
        {"eins darueber", 2001, zeile01Mit("1401"), fehler},
        {"eins darueber ab 2002 erlaubt", 2002, zeile01Mit("1401"), {}},
        {"ohne 4002807", 2000, zeile01Mit(nullptr), {}},
        {"vor 1999", 1998, zeile01Mit("1401"), {}},
    });
    // A weighted total with a fraction never equals a whole number (1.4 * 1).
    EXPECT_EQ(strecke(2001, {{"4002801", "1"}, {"4002803", "1"}, {"4002807", "1"}}).meldungen, fehler);
    // 5 * 1.4 is exactly 7, but 1.4 has no exact binary form. A small rounding error in the
    // product must not count as a difference.
    EXPECT_EQ(strecke(2001, {{"4002801", "5"}, {"4002803", "1"}, {"4002807", "7"}}).meldungen,
              std::vector<std::string>{});
}

// From 2002 on a distance of exactly five still passes: 1395 and 1405 are fine next to 1400, 1394
// and 1406 are not. The sign counts, so -1400 is 2800 away and not equal in size.
TEST(RegelnBetraege, GewichteteSummeAb2002AufFuenf) {
    const std::vector<std::string> fehler{"40020 4002807/1/1"};
    pruefeAlle({
        {"genau fuenf darueber", 2005, zeile01Mit("1405"), {}},
        {"sechs darueber", 2005, zeile01Mit("1406"), fehler},
        {"genau fuenf darunter", 2005, zeile01Mit("1395"), {}},
        {"sechs darunter", 2005, zeile01Mit("1394"), fehler},
        {"sechs darueber", 2002, zeile01Mit("1406"), fehler},
        {"sechs darueber", 2010, zeile01Mit("1406"), fehler},
        {"negativ", 2008, zeile01Mit("-1400"), fehler},
    });
    // 101 * 1.4 = 141.4: 146 is 4.6 above, 136 is 5.4 below.
    const Felder bruch{{"4002801", "101"}, {"4002803", "1"}};
    auto bruchMit = [&](const char* wert) {
        Felder f = bruch;
        f.emplace_back("4002807", wert);
        return f;
    };
    // The fraction has to survive until the comparison. If 141.4 were cut to 141 first, 136 would
    // be just five below and wrongly pass.
    pruefeAlle({
        {"4,6 darueber", 2006, bruchMit("146"), {}},
        {"5,6 darueber", 2006, bruchMit("147"), fehler},
        {"4,4 darunter", 2006, bruchMit("137"), {}},
        {"5,4 darunter", 2006, bruchMit("136"), fehler},
    });
}

TEST(RegelnBetraege, GewichteteSummeUeberAlleGewichteUndZeilen) {
    // 100*1 + 200*1.4 + 100*2.5 + 100*4 + 100*6 = 1630; row 06 is not counted.
    const Felder zeilen{{"4002801/1", "100"}, {"4002802/1", "1"}, {"4002801/2", "200"}, {"4002803/2", "1"},
                        {"4002801/3", "100"}, {"4002804/3", "1"}, {"4002801/4", "100"}, {"4002805/4", "1"},
                        {"4002801/5", "100"}, {"4002806/5", "1"}, {"4002801/6", "900"}, {"4002802/6", "1"}};
    auto mit = [&](const char* wert) {
        Felder f = zeilen;
        f.emplace_back("4002807", wert);
        return f;
    };
    // Up to 2001 a difference of 1 is enough to fire. The last case adds row 06 with its 900 * 1
    // to get 2530, which is far outside the tolerance of 2003, so the row must have been left out
    // of the sum.
    pruefeAlle({
        {"richtig", 2000, mit("1630"), {}},
        {"falsch", 2000, mit("1631"), {"40020 4002807/1/1"}},
        {"mit Zeile 06 gerechnet", 2003, mit("2530"), {"40020 4002807/1/1"}},
    });
}

// These inputs go through strecke because incomplete rows would also concern the row rules: an
// alternative without its 4002801, for instance, fires 40002 in the whole catalogue. Here just the
// sum matters, and a row adds to it when it has both an amount and an alternative.
TEST(RegelnBetraege, GewichteteSummeNimmtNurZeilenMitBetrag) {
    const std::vector<std::string> keine{};
    // Row 02 holds an alternative without 4002801: it adds nothing.
    EXPECT_EQ(strecke(2000, {{"4002801", "1000"}, {"4002803", "1"}, {"4002804/2", "1"}, {"4002807", "1400"}}).meldungen,
              keine);
    // A row with 4002801 but no alternative adds nothing.
    EXPECT_EQ(strecke(2000, {{"4002801", "1000"}, {"4002807", "0"}}).meldungen, keine);
    // Two alternatives in one row both count: 100 * (1 + 1.4).
    EXPECT_EQ(strecke(2000, {{"4002801", "100"}, {"4002802", "1"}, {"4002803", "1"}, {"4002807", "240"}}).meldungen,
              keine);
}

TEST(RegelnBetraege, GewichteteSummeNurWennZeilenGruppeOk) {
    // 1410 is ten above 1400, beyond the exact comparison of 2000 as well as the tolerance of
    // 2005.
    const Felder falsch{{"4002801", "1000"}, {"4002803", "1"}, {"4002807", "1410"}};
    for (int jahr : {2000, 2005}) {
        SCOPED_TRACE(jahr);
        const auto lauf = strecke(jahr, falsch, false);
        EXPECT_EQ(lauf.meldungen, std::vector<std::string>{});
        EXPECT_EQ(lauf.flag, 0);
        // The counter-check: the same fields fire once the row group counts as passed, so the
        // silence above comes from that argument alone.
        EXPECT_EQ(strecke(jahr, falsch, true).meldungen, std::vector<std::string>{"40020 4002807/1/1"});
    }
    // In the whole catalogue a fired row rule (40002) clears it.
    auto fall = test::baueFall(
        2005, test::basisMit({{"4002801", "1000"}, {"4002803", "1"}, {"4002802/2", "1"}, {"4002807", "9999"}}));
    const auto lauf = test::pruefeRegeln(*fall, 2005);
    // The total of 9999 is far off 1400, yet 40020 stays silent, because row 02 with an
    // alternative but no amount has fired 40002 first.
    EXPECT_EQ(test::nurNummern(lauf.meldungen, {40002, 40020}), std::vector<std::string>{"40002 4002802/2/1"});
}

TEST(RegelnBetraege, Tabelle2Felder4003501Bis4003702) {
    // 30000 + 40000 = 70000, and each amount is above the minimum of 25565 that holds in 2005. The
    // clean case of 1999 needs 60000 instead, as the minimum is 50000 there.
    const Felder sauber{{"4003501", "30000"},
                        {"4003601", "30000"},
                        {"4003701/3", "30000"},
                        {"4003701/17", "40000"},
                        {"4003702", "70000"}};
    // The total in 4003702 must match the sum of the 4003701 rows exactly, so 70001 against 70000
    // fires 40025. With no rows the sum is 0: a total of 0 then matches and is reported just for
    // being below the minimum (40201). A missing 4003601 is reported once at the total (40026) and
    // once at each row (40170). The cases of 1998 and 2009 show that these rules are silent
    // outside their years.
    pruefeAlle({
        {"sauber", 2005, sauber, {}},
        {"sauber",
         1999,
         {{"4003501", "60000"}, {"4003601", "60000"}, {"4003701/99", "60000"}, {"4003702", "60000"}},
         {}},
        {"Summe falsch",
         2005,
         {{"4003501", "30000"},
          {"4003601", "30000"},
          {"4003701/3", "30000"},
          {"4003701/17", "40000"},
          {"4003702", "70001"}},
         {"40025 4003702/1/1"}},
        {"Summe falsch",
         2006,
         {{"4003501", "30000"}, {"4003601", "30000"}, {"4003701/99", "30000"}, {"4003702", "29999"}},
         {"40025 4003702/1/1"}},
        {"Summe falsch ab 2009 nicht geprueft",
         2009,
         {{"4003501", "30000"}, {"4003601", "30000"}, {"4003701/3", "30000"}, {"4003702", "1"}},
         {}},
        {"4003702 ohne 4003601",
         2005,
         {{"4003702", "30000"}, {"4003701/4", "30000"}},
         {"40026 4003702/1/1", "40170 4003701/4/1"}},
        {"4003702 null ohne Zeilen",
         2005,
         {{"4003702", "0"}, {"4003601", "30000"}, {"4003501", "30000"}},
         {"40201 4003702/1/1"}},
        {"4003701 ohne 4003601",
         2005,
         {{"4003701/3", "30000"}, {"4003701/17", "30000"}},
         {"40170 4003701/3/1", "40170 4003701/17/1"}},
        {"4003601 ohne 4003501", 2001, {{"4003601", "60000"}}, {"40027 4003601/1/1"}},
        {"4003601 ohne 4003501", 2006, {{"4003601", "30000"}}, {"40027 4003601/1/1"}},
        {"4003601 ohne 4003501", 1998, {{"4003601", "30000"}}, {}},
        {"4003601 ohne 4003501", 2009, {{"4003601", "30000"}}, {}},
    });
}

// Messages come rule by rule and not row by row: 40170 names rows 3 and 17 before 40191 returns to
// row 3, whose 20000 is below 25565. In the last case 4003601 stands in row 2, where it is not
// seen, so it counts as missing and its value of 1 is not held against the minimum either.
TEST(RegelnBetraege, Tabelle2Reihenfolge) {
    // 2005, rows 03 and 17 given as in the pipeline after the first follow-up computation (4003702 filled).
    pruefeAlle({
        {"nach Vorberechnung",
         2005,
         {{"4003701/3", "20000"}, {"4003701/17", "30000"}, {"4003702", "50000"}},
         {"40026 4003702/1/1", "40170 4003701/3/1", "40170 4003701/17/1", "40191 4003701/3/1"}},
        {"ohne Vorberechnung",
         2005,
         {{"4003701/3", "20000"}, {"4003701/17", "30000"}},
         {"40170 4003701/3/1", "40170 4003701/17/1", "40191 4003701/3/1"}},
        {"alle vier",
         2002,
         {{"4003702", "1"}, {"4003701/2", "30000"}, {"4003601/2", "1"}},
         {"40025 4003702/1/1", "40026 4003702/1/1", "40170 4003701/2/1", "40201 4003702/1/1"}},
    });
}

TEST(RegelnBetraege, ZeilensummeIn64Bit) {
    // 2^32 + 30000 in one row: a 32-bit sum would see 30000.
    pruefeAlle({
        {"grosse Zeile",
         2005,
         {{"4003501", "30000"}, {"4003601", "30000"}, {"4003701", "4294997296"}, {"4003702", "30000"}},
         {"40025 4003702/1/1"}},
        {"grosse Zeile richtig",
         2005,
         {{"4003501", "30000"}, {"4003601", "30000"}, {"4003701", "4294997296"}, {"4003702", "4294997296"}},
         {}},
    });
    // Rows that would overflow a 64-bit sum do not wrap around into a match.
    const auto lauf = strecke(2005, {{"4003501", "30000"},
                                     {"4003601", "30000"},
                                     {"4003701/1", "9223372036854775807"},
                                     {"4003701/2", "9223372036854775807"},
                                     {"4003701/3", "2"},
                                     {"4003702", "0"}});
    // Twice 2^63 - 1 plus 2 is 2^64, which would wrap to exactly 0, the value given as the total.
    // The filter is needed because the 0 and the row with 2 also fall below the minimum.
    EXPECT_EQ(nur(lauf.meldungen, 40025), std::vector<std::string>{"40025 4003702/1/1"});
}

// One minimum rule with its first and last year, both inclusive, and the smallest amount it
// accepts.
struct Grenze {
    int fehler;
    const char* feld;  // Feldkennung/Zeile
    Felder dazu;       // fields the rule also needs
    int von;
    int bis;
    std::int64_t minimum;
};

TEST(RegelnBetraege, MindestbetraegeMitJahren) {
    // The same field has one rule up to 2001 with 50000 and another from 2002 to 2008 with 25565.
    // Two differ: 40210 starts in 2000, and 40212 has no counterpart before 2002. The rules for
    // 4003501 look at the amount only when 4003601 is given, hence the extra field.
    const Grenze grenzen[] = {
        {40175, "4003501", {{"4003601", "1"}}, 1999, 2001, 50000},
        {40176, "4003501", {{"4003601", "1"}}, 2002, 2008, 25565},
        {40180, "4003601", {}, 1999, 2001, 50000},
        {40181, "4003601", {}, 2002, 2008, 25565},
        {40190, "4003701/42", {}, 1999, 2001, 50000},
        {40191, "4003701/99", {}, 2002, 2008, 25565},
        {40200, "4003702", {}, 1999, 2001, 50000},
        {40201, "4003702", {}, 2002, 2008, 25565},
        {40210, "4004312", {}, 2000, 2001, 50000},
        {40211, "4004312", {}, 2002, 2008, 25565},
        {40212, "4004302/7", {}, 2002, 2008, 25565},
    };
    for (const Grenze& g : grenzen) {
        SCOPED_TRACE(g.fehler);
        std::string kennung = g.feld;
        std::string zeile = "1";
        // Splits "4003701/42" into the field and row 42, so the expected message becomes "40190
        // 4003701/42/1". Without a slash the row stays 1.
        if (auto pos = kennung.find('/'); pos != std::string::npos) {
            zeile = kennung.substr(pos + 1);
            kennung = kennung.substr(0, pos);
        }
        const std::vector<std::string> feuert{std::to_string(g.fehler) + " " + kennung + "/" + zeile + "/1"};
        auto lauf = [&](int jahr, std::int64_t wert) {
            Felder f = g.dazu;
            f.emplace_back(g.feld, std::to_string(wert));
            // The filter is needed because a lone amount breaks other rules too: a 4003701 row
            // without 4003601 also fires 40170.
            return nur(strecke(jahr, f).meldungen, g.fehler);
        };
        EXPECT_EQ(lauf(g.von, g.minimum - 1), feuert);
        EXPECT_EQ(lauf(g.bis, g.minimum - 1), feuert);
        EXPECT_EQ(lauf(g.von, g.minimum), std::vector<std::string>{});
        EXPECT_EQ(lauf(g.bis, g.minimum), std::vector<std::string>{});
        EXPECT_EQ(lauf(g.von, -1), feuert);
        // Just outside its years the rule must be silent even for an amount that is too small.
        // Another rule with its own number may fire there, which the filter hides.
        EXPECT_EQ(lauf(g.von - 1, g.minimum - 1), std::vector<std::string>{});
        EXPECT_EQ(lauf(g.bis + 1, g.minimum - 1), std::vector<std::string>{});
        // Compared in 64 bits: 2^32 + 1 is not 1.
        EXPECT_EQ(lauf(g.von, 4294967297), std::vector<std::string>{});
    }
}

TEST(RegelnBetraege, Mindestbetrag4003501NurMit4003601) {
    // 4003601 counts in row 1 only, so the case with row 2 stays silent even though 100 is far too
    // small. In the case of 2008, 4003601 is exactly at the minimum, and 4001601 with 4003402
    // keeps the rules of that year quiet.
    pruefeAlle({
        {"ohne 4003601", 2001, {{"4003501", "49999"}}, {}},
        {"mit 4003601", 2001, {{"4003501", "49999"}, {"4003601", "50000"}}, {"40175 4003501/1/1"}},
        {"4003601 nur in Zeile 2", 2003, {{"4003501", "100"}, {"4003601/2", "50000"}}, {}},
        {"2009", 2009, {{"4003501", "20000"}, {"4003601", "20000"}}, {}},
        {"2008",
         2008,
         {{"4003501", "20000"}, {"4003601", "25565"}, {"4001601", "1"}, {"4003402", "1"}},
         {"40176 4003501/1/1"}},
    });
}

TEST(RegelnBetraege, MindestbetragJeZeileInZeilenfolge) {
    // The rows are given as 17, 3, 99 but must be reported as 3, 17, 99. The total is 30000 +
    // 20000 + 10 = 50010, so the sum rule stays out of it. Row 17 with 30000 is too small in 1999,
    // where 50000 is needed, but not in 2005.
    const Felder zeilen{{"4003501", "60000"},   {"4003601", "60000"}, {"4003701/17", "30000"},
                        {"4003701/3", "20000"}, {"4003701/99", "10"}, {"4003702", "50010"}};
    pruefeAlle({
        {"1999", 1999, zeilen, {"40190 4003701/3/1", "40190 4003701/17/1", "40190 4003701/99/1"}},
        {"2005", 2005, zeilen, {"40191 4003701/3/1", "40191 4003701/99/1"}},
        {"2009", 2009, zeilen, {}},
    });
}

// In the wrong case the rows add up to 30100 against a total of 5, row 4 and the total are below
// 25565, and 4004311 is missing. That gives six messages, with the row minimum 40212 ahead of the
// total's 40211. In 2001 just the older minimum 40210 applies. A total of 0 without rows matches
// its empty sum and fails on the minimum alone.
TEST(RegelnBetraege, Tabelle4Felder4004302Bis4004312) {
    const Felder sauber{{"4004302/2", "30000"}, {"4004302/5", "40000"}, {"4004312", "70000"}, {"4004311", "1"}};
    const Felder falsch{{"4004302/9", "30000"}, {"4004302/4", "100"}, {"4004312", "5"}};
    pruefeAlle({
        {"sauber", 2002, sauber, {}},
        {"sauber", 2006, sauber, {}},
        {"alles falsch",
         2005,
         falsch,
         {"40212 4004302/4/1", "40211 4004312/1/1", "40213 4004312/1/1", "40214 4004302/4/1", "40214 4004302/9/1",
          "40215 4004312/1/1"}},
        {"alles falsch",
         2002,
         falsch,
         {"40212 4004302/4/1", "40211 4004312/1/1", "40213 4004312/1/1", "40214 4004302/4/1", "40214 4004302/9/1",
          "40215 4004312/1/1"}},
        {"alles falsch", 2001, falsch, {"40210 4004312/1/1"}},
        {"alles falsch", 2009, falsch, {}},
        {"Summe falsch", 2004, {{"4004302/2", "30000"}, {"4004312", "30001"}, {"4004311", "1"}}, {"40213 4004312/1/1"}},
        {"4004312 null ohne Zeilen", 2004, {{"4004312", "0"}, {"4004311", "1"}}, {"40211 4004312/1/1"}},
        {"Zeilen ohne 4004311",
         2003,
         {{"4004302/99", "30000"}, {"4004312", "30000"}},
         {"40214 4004302/99/1", "40215 4004312/1/1"}},
    });
}

// 40216 fires when 4003402 is given together with 4003403 or 4003406, and it names each of the
// fields that are given. They come in field order even when the input lists them in reverse. The
// 4001601 in some cases satisfies 40217 in 2007, and 400231 and 40219 in 2008, so that the list
// can be empty.
TEST(RegelnBetraege, Tabelle5Regel40216Nur2007) {
    // 4003501 keeps the amount table from being empty (40218).
    pruefeAlle({
        {"4003406",
         2007,
         {{"4003402", "1"}, {"4003406", "1"}, {"4003501", "30000"}},
         {"40216 4003402/1/1", "40216 4003406/1/1"}},
        {"4003403 und 4003406",
         2007,
         {{"4003406", "1"}, {"4003403", "1"}, {"4003402", "1"}, {"4003501", "30000"}},
         {"40216 4003402/1/1", "40216 4003403/1/1", "40216 4003406/1/1"}},
        {"ohne 4003402", 2007, {{"4003403", "1"}, {"4003406", "1"}, {"4001601", "1"}, {"4003501", "30000"}}, {}},
        {"4003402 allein", 2007, {{"4003402", "1"}, {"4003501", "30000"}}, {}},
        {"2008", 2008, {{"4003402", "1"}, {"4003406", "1"}, {"4001601", "1"}, {"4003501", "30000"}}, {}},
        {"2006", 2006, {{"4003402", "1"}, {"4003406", "1"}, {"4003501", "30000"}}, {}},
    });
}

// In 2008, 4003402 needs 4001601 beside it. What else fires depends on the amounts: without one
// 40218 reports the empty table, with one 40219 reports the amount, as it wants both markers. In
// 2007 4003402 alone is enough.
TEST(RegelnBetraege, Tabelle5Regel400231Nur2008) {
    pruefeAlle({
        {"ohne Betraege", 2008, {{"4003402", "1"}}, {"400231 4003402/1/1", "40218 4003402/1/1"}},
        {"mit Betrag", 2008, {{"4003402", "1"}, {"4004111", "1"}}, {"400231 4003402/1/1", "40219 4004111/1/1"}},
        {"mit 4001601", 2008, {{"4003402", "1"}, {"4001601", "1"}, {"4004111", "1"}}, {}},
        {"2007", 2007, {{"4003402", "1"}, {"4004111", "1"}}, {}},
        {"2009", 2009, {{"4003402", "1"}}, {}},
    });
}

// For a given amount, 2007 asks for any one of 4001601, 4001602 and 4003402, and otherwise fires
// 40217. 2008 asks for both 4001601 and 4003402 and fires 40219 if either is missing; 4001602 does
// not help there. The 30000 is above the minimum, so no other amount rule joins in.
TEST(RegelnBetraege, Tabelle5Regeln40217Und40219) {
    const Felder betrag{{"4003501", "30000"}};
    auto mit = [&](const Felder& dazu) {
        Felder f = betrag;
        f.insert(f.end(), dazu.begin(), dazu.end());
        return f;
    };
    pruefeAlle({
        {"keines", 2007, betrag, {"40217 4003501/1/1"}},
        {"nur 4001602", 2007, mit({{"4001602", "1"}}), {}},
        {"nur 4001601", 2007, mit({{"4001601", "1"}}), {}},
        {"nur 4003402", 2007, mit({{"4003402", "1"}}), {}},
        {"keines", 2008, betrag, {"40219 4003501/1/1"}},
        {"nur 4001602", 2008, mit({{"4001602", "1"}}), {"40219 4003501/1/1"}},
        {"nur 4001601", 2008, mit({{"4001601", "1"}}), {"40219 4003501/1/1"}},
        {"4001601 und 4003402", 2008, mit({{"4001601", "1"}, {"4003402", "1"}}), {}},
        {"keines", 2006, betrag, {}},
        {"keines", 2009, betrag, {}},
        // Rows past the row count of an entry are not seen.
        {"4003501 in Zeile 2", 2007, {{"4003501/2", "30000"}}, {}},
        {"4004302 in Zeile 99",
         2007,
         {{"4004302/99", "30000"}, {"4004311", "1"}, {"4004312", "30000"}},
         {"40217 4004302/99/1", "40217 4004311/1/1", "40217 4004312/1/1"}},
    });
}

TEST(RegelnBetraege, Tabelle5MeldetInTabellenfolge) {
    // The fields are given in reverse, so the expected order below can come only from the rules'
    // own table. 4004411 with 0 is reported like the rest: a zero counts as given, and it also
    // stays clear of the upper limit. The totals match their rows, 2 * 30000 = 60000 and 30000.
    const Felder alle{{"4004411", "0"},     {"4004312", "30000"},    {"4004311", "1"},       {"4004302/7", "30000"},
                      {"4004211", "1"},     {"4004111", "1"},        {"4004011", "1"},       {"4003801", "1"},
                      {"4003702", "60000"}, {"4003701/40", "30000"}, {"4003701/2", "30000"}, {"4003601", "30000"},
                      {"4003501", "30000"}};
    const char* felder[] = {"4003501/1/1", "4003601/1/1", "4003701/2/1", "4003701/40/1", "4003702/1/1",
                            "4003801/1/1", "4004011/1/1", "4004111/1/1", "4004211/1/1",  "4004302/7/1",
                            "4004311/1/1", "4004312/1/1", "4004411/1/1"};
    for (int jahr : {2007, 2008}) {
        std::vector<std::string> erwartet;
        for (const char* f : felder) erwartet.push_back(std::string(jahr == 2007 ? "40217 " : "40219 ") + f);
        pruefeAlle({{"alle Betragsfelder", jahr, alle, erwartet}});
    }
}

// 4003402 without any amount fires in 2007 and 2008. An amount in a row that is not looked at,
// such as 4004411 in row 2, leaves the table empty. In the case of 2008, 4001601 keeps 400231
// silent.
TEST(RegelnBetraege, Tabelle5Regel40218) {
    pruefeAlle({
        {"2008 mit 4001601", 2008, {{"4003402", "1"}, {"4001601", "1"}}, {"40218 4003402/1/1"}},
        {"2007", 2007, {{"4003402", "1"}}, {"40218 4003402/1/1"}},
        {"2006", 2006, {{"4003402", "1"}, {"4001601", "1"}}, {}},
        {"2009", 2009, {{"4003402", "1"}, {"4001601", "1"}}, {}},
        {"Betrag in Zeile 99",
         2007,
         {{"4003402", "1"}, {"4003701/99", "30000"}, {"4003601", "30000"}, {"4003501", "30000"}, {"4003702", "30000"}},
         {}},
        {"Betrag nur in Zeile 2", 2007, {{"4003402", "1"}, {"4004411/2", "1"}}, {"40218 4003402/1/1"}},
    });
}

// In 2000 the limit for 4004411 is 4004410 alone (40220); from 2001 to 2008 it is 4004410 plus
// 4004412 (40221). Being equal to the limit is allowed, and a missing field counts as 0, so in
// 2000 a lone 1 already fires.
TEST(RegelnBetraege, Tabelle6Obergrenze4004411) {
    // 4294967396 is 2^32 + 100, which 32 bits would reduce to the allowed 100. In the check after
    // the table, 1 + (2^63 - 1) is 2^63; wrapped around it would be negative, and the 0 in 4004411
    // would wrongly exceed it.
    pruefeAlle({
        {"gleich", 2000, {{"4004411", "100"}, {"4004410", "100"}}, {}},
        {"eins darueber", 2000, {{"4004411", "101"}, {"4004410", "100"}}, {"40220 4004411/1/1"}},
        {"4004412 zaehlt 2000 nicht",
         2000,
         {{"4004411", "101"}, {"4004410", "100"}, {"4004412", "50"}},
         {"40220 4004411/1/1"}},
        {"ohne 4004410", 2000, {{"4004411", "1"}}, {"40220 4004411/1/1"}},
        {"1999", 1999, {{"4004411", "101"}, {"4004410", "100"}}, {}},
        {"Summe gleich", 2003, {{"4004411", "150"}, {"4004410", "100"}, {"4004412", "50"}}, {}},
        {"Summe eins darueber",
         2003,
         {{"4004411", "151"}, {"4004410", "100"}, {"4004412", "50"}},
         {"40221 4004411/1/1"}},
        {"Summe eins darueber", 2001, {{"4004411", "101"}, {"4004410", "100"}}, {"40221 4004411/1/1"}},
        {"Summe eins darueber",
         2008,
         {{"4004411", "51"}, {"4004412", "50"}, {"4001601", "1"}, {"4003402", "1"}},
         {"40221 4004411/1/1"}},
        {"2009", 2009, {{"4004411", "151"}, {"4004410", "100"}}, {}},
        {"64 Bit", 2000, {{"4004411", "4294967396"}, {"4004410", "100"}}, {"40220 4004411/1/1"}},
        {"negativ", 2004, {{"4004411", "-1"}, {"4004410", "-1"}}, {}},
    });
    // A sum beyond the 64-bit range stays above 4004411 instead of wrapping around.
    EXPECT_EQ(strecke(2004, {{"4004411", "0"}, {"4004410", "1"}, {"4004412", "9223372036854775807"}}).meldungen,
              std::vector<std::string>{});
}

TEST(RegelnBetraege, Regel40030JedesJahr) {
    // The range starts before and ends after the years of the other amount rules, since 40030 is
    // not tied to a year.
    for (int jahr = 1998; jahr <= 2011; ++jahr) {
        pruefeAlle({
            {"4001401 ohne 4004301", jahr, {{"4001401", "1"}}, {"40030 4001401/1/1"}},
            {"4001401 mit 4004301", jahr, {{"4001401", "1"}, {"4004301", "1"}}, {}},
        });
    }
}

// Fixes the order across all the tables: weighted total, table 2, table 4, table 5, the upper
// limit of table 6 and 40030 at the end, although its field 4001401 has the lowest number. Fields
// are given in a different order on purpose. In 2001 the lone 4003702 of 10 differs from an empty
// sum of 0 and is below 50000, so it appears twice, under 40025 and 40200.
TEST(RegelnBetraege, ReihenfolgeUeberDieTabellen) {
    pruefeAlle({
        {"2001",
         2001,
         {{"4001401", "1"},
          {"4004411", "5"},
          {"4004312", "10"},
          {"4003702", "10"},
          {"4003601", "10"},
          {"4002801", "1000"},
          {"4002803", "1"},
          {"4002807", "1"}},
         {"40020 4002807/1/1", "40025 4003702/1/1", "40027 4003601/1/1", "40180 4003601/1/1", "40200 4003702/1/1",
          "40210 4004312/1/1", "40221 4004411/1/1", "40030 4001401/1/1"}},
        {"2008",
         2008,
         {{"4001401", "1"},
          {"4004411", "5"},
          {"4003402", "1"},
          {"4004312", "10"},
          {"4004311", "1"},
          {"4003601", "30000"},
          {"4003501", "30000"},
          {"4002801", "1000"},
          {"4002803", "1"},
          {"4002807", "1"}},
         {"40020 4002807/1/1", "40211 4004312/1/1", "40213 4004312/1/1", "400231 4003402/1/1", "40219 4003501/1/1",
          "40219 4003601/1/1", "40219 4004311/1/1", "40219 4004312/1/1", "40219 4004411/1/1", "40221 4004411/1/1",
          "40030 4001401/1/1"}},
    });
}

}  // namespace
}  // namespace pluvik
