/*
 * Tests the rule group pruefeGrunddaten by comparing the messages it raises, in order, with lists
 * written as number, field, row and instance. A case names a year, the fields that differ from a
 * clean base declaration, the expected messages and sometimes an Angabe; the value ohne takes a
 * field out of the base. pruefeAlle hands such cases to the shared helper, while the tests that
 * need the kinds of message or the row group flag call pruefeStrecke directly. Years on both sides
 * of a rule's limits appear in the tables, since many rules hold only for some years.
 */
#include <gtest/gtest.h>

#include "rules/regelgruppen.h"
#include "support/regel_lauf.h"

namespace pluvik {
namespace {

using quor::data::MeldungsArt;
using test::ohne;
using test::Regelfall;

// Holds the error numbers expected anywhere in the tests below, so a test for a further number of
// this group needs an entry here too.
const std::set<int> grunddatenNummern{190030, 190031, 190032, 190033, 40000, 40070, 40080, 40081, 40086, 40090,
                                      40092,  40093,  40094,  40095,  40100, 40108, 40109, 40110, 40120};

// A report about the declaration as a whole.
std::string gesamt(int fehler) {
    return std::to_string(fehler) + " ???????"
                                    "/-1/-1";
}

void pruefeAlle(const std::vector<Regelfall>& faelle) {
    for (const Regelfall& fall : faelle) test::pruefeRegelfall(fall, pruefeGrunddaten, grunddatenNummern);
}

TEST(RegelnGrunddaten, SauberFeuertInKeinemJahr) { test::pruefeSauberInJedemJahr(pruefeGrunddaten, grunddatenNummern); }

TEST(RegelnGrunddaten, ZeilenGruppeOkWirdJedesJahrGesetzt) {
    // 4001616 sets off 190030 only in some of these years, so the flag is checked both with and
    // without a message from the group.
    for (int jahr = 1999; jahr <= 2010; ++jahr) {
        SCOPED_TRACE(jahr);
        // Also when group A fires.
        auto fall = test::baueFall(jahr, test::basisMit({{"4001616", "1"}}));
        EXPECT_TRUE(test::pruefeStrecke(pruefeGrunddaten, *fall, jahr, false).zeilenGruppeOk);
    }
}

TEST(RegelnGrunddaten, Sonderfelder4001616NurMitAngabeB200) {
    // Given in reverse to show that messages follow the rule's own field order, 4001616 first, and
    // not the order of input.
    const test::Felder beide{{"4001617", "1"}, {"4001616", "1"}};
    const std::vector<std::string> zweimal{"190030 4001616/1/1", "190030 4001617/1/1"};
    // 190030 applies from 2004 to 2008 and reports each of the two fields that exists, even if it
    // is empty. Only the Angabe 200 lifts it, and it is compared as a number: " 0200" counts as
    // 200, while 201, 100 and an empty Angabe do not.
    pruefeAlle({
        {"beide, Angabe 100", 2004, beide, zweimal, "100"},
        {"beide, Angabe 100", 2008, beide, zweimal, "100"},
        {"vor dem ersten Jahr", 2003, beide, {}, "100"},
        {"nach dem letzten Jahr", 2009, beide, {}, "100"},
        {"Angabe 200", 2006, beide, {}, "200"},
        {"Angabe als Zahl gelesen", 2006, beide, {}, " 0200"},
        {"leere Angabe", 2005, {{"4001617", "1"}}, {"190030 4001617/1/1"}, ""},
        {"nur 4001616", 2007, {{"4001616", ""}}, {"190030 4001616/1/1"}, "201"},
        {"keines der Felder", 2004, {}, {}, "100"},
    });
}

TEST(RegelnGrunddaten, Felder4000902Bis4000904) {
    const test::Felder ohne902{{"4000903", "1"}, {"4000904", "1"}};
    // Three rules overlap here. 190031 reports 4000902 without 4000903, and 190033 reports 4000903
    // and 4000904 when 4000902 is missing; both fire in 2005 to 2007 and no longer in 2008. 190032
    // objects to 4000903 together with 4000904, with or without 4000902, and still fires in 2010.
    // That is why the same input gives four messages in 2006 but two in 2009.
    pruefeAlle({
        {"903 und 904 ohne 902",
         2006,
         ohne902,
         {"190032 4000903/1/1", "190032 4000904/1/1", "190033 4000903/1/1", "190033 4000904/1/1"}},
        {"903 und 904 ohne 902",
         2005,
         ohne902,
         {"190032 4000903/1/1", "190032 4000904/1/1", "190033 4000903/1/1", "190033 4000904/1/1"}},
        {"903 und 904 ohne 902", 2009, ohne902, {"190032 4000903/1/1", "190032 4000904/1/1"}},
        {"903 und 904 ohne 902", 2010, ohne902, {"190032 4000903/1/1", "190032 4000904/1/1"}},
        {"903 und 904 ohne 902", 2004, ohne902, {}},
        {"903 und 904 mit 902",
         2007,
         {{"4000902", "1"}, {"4000904", "1"}, {"4000903", "1"}},
         {"190032 4000903/1/1", "190032 4000904/1/1"}},
        {"902 allein", 2005, {{"4000902", "1"}}, {"190031 4000902/1/1"}},
        {"902 allein", 2007, {{"4000902", "1"}}, {"190031 4000902/1/1"}},
        {"902 allein", 2008, {{"4000902", "1"}}, {}},
        {"902 allein", 2004, {{"4000902", "1"}}, {}},
        {"902 mit 903", 2006, {{"4000902", "1"}, {"4000903", "1"}}, {}},
        {"904 allein", 2007, {{"4000904", "1"}}, {"190033 4000904/1/1"}},
        {"904 allein", 2008, {{"4000904", "1"}}, {}},
    });
}

TEST(RegelnGrunddaten, PflichtfelderUndFormate) {
    // A missing field is reported for the whole declaration, a malformed one at its own place, so
    // 4000401 yields 40110 when absent and 40109 when it has four digits. The format is exactly
    // five digits: "01234" passes, and "12a4", wrong in length and in content, still gives one
    // message. "1234\xFC" is five bytes long, so only the digit test can reject it. A required
    // field must stand in instance 1; 4000101 in instance 2 does not help. 4000601 and 4000602
    // must come together, and 40081 names the one that is there.
    pruefeAlle({
        {"weder 4001703 noch 4004202", 1999, {{"4004202", ohne}}, {gesamt(40000)}},
        {"4001703 statt 4004202", 2010, {{"4004202", ohne}, {"4001703", "1"}}, {}},
        {"4000101 fehlt", 2010, {{"4000101", ohne}}, {gesamt(40090)}},
        {"4000101 nur in Instanz 2", 2001, {{"4000101", ohne}, {"4000101/1/2", "X"}}, {gesamt(40090)}},
        {"4000201 fehlt", 1999, {{"4000201", ohne}}, {gesamt(40100)}},
        {"4000302 fuenf Ziffern", 2003, {{"4000302", "01234"}}, {}},
        {"4000302 vier Ziffern", 2003, {{"4000302", "1234"}}, {"40108 4000302/1/1"}},
        {"4000302 sechs Ziffern", 2003, {{"4000302", "123456"}}, {"40108 4000302/1/1"}},
        {"4000302 mit Buchstabe", 2003, {{"4000302", "12a45"}}, {"40108 4000302/1/1"}},
        {"4000302 zu kurz mit Buchstabe", 2002, {{"4000302", "12a4"}}, {"40108 4000302/1/1"}},
        {"4000302 leer", 2003, {{"4000302", ""}}, {"40108 4000302/1/1"}},
        {"4000302 mit Leerzeichen", 2003, {{"4000302", " 1234"}}, {"40108 4000302/1/1"}},
        {"4000401 vier Ziffern", 2008, {{"4000401", "1234"}}, {"40109 4000401/1/1"}},
        {"4000401 mit Umlaut", 2008, {{"4000401", "1234\xFC"}}, {"40109 4000401/1/1"}},
        {"4000401 fehlt", 2008, {{"4000401", ohne}}, {gesamt(40110)}},
        {"4000402 fehlt", 2008, {{"4000402", ohne}}, {gesamt(40120)}},
        {"4000501 fehlt", 2004, {{"4000501", ohne}}, {gesamt(40080)}},
        {"4000601 allein", 2004, {{"4000601", "1"}}, {"40081 4000601/1/1"}},
        {"4000602 allein", 2004, {{"4000602", "1"}}, {"40081 4000602/1/1"}},
        {"4000601 und 4000602", 2004, {{"4000601", "1"}, {"4000602", "1"}}, {}},
    });
}

TEST(RegelnGrunddaten, CodeIn4000501) {
    struct Code {
        const char* text;
        bool erlaubt;
    };
    // The accepted texts are members of zulaessigeCodes, but the number alone is not enough: "011"
    // is refused although it reads as 11. An empty text gives 40070, not 40080, because the field
    // exists.
    const Code codes[] = {
        {"11", true},  {"16", true},   {"19", true},  {"20", true},  {"29", true},  {"31", true},  {"35", true},
        {"49", true},  {"61", true},   {"79", true},  {"82", true},  {"91", true},  {"92", true},  {"99", true},
        {"10", false}, {"17", false},  {"18", false}, {"30", false}, {"33", false}, {"93", false}, {"00", false},
        {"7", false},  {"011", false}, {"", false},   {"1a", false}, {"-1", false},
    };
    for (const Code& code : codes) {
        test::pruefeRegelfall(
            {code.text,
             2000,
             {{"4000501", code.text}},
             code.erlaubt ? std::vector<std::string>{} : std::vector<std::string>{"40070 4000501/1/1"}},
            pruefeGrunddaten, grunddatenNummern);
    }
}

TEST(RegelnGrunddaten, PflichtfelderReihenfolge) {
    // The order belongs to the rules, neither sorted by number nor taken from the input: 40080
    // comes after 40120. A wrong format is reported at the place of its field, so 40109 and 40070
    // stand where 40110 and 40080 would. 4004202 in row 2 does not satisfy 40000.
    pruefeAlle({
        {"alle Pflichtfelder fehlen",
         2002,
         {{"4000101", ohne},
          {"4000201", ohne},
          {"4000401", ohne},
          {"4000402", ohne},
          {"4000501", ohne},
          {"4004202", ohne},
          {"4004202/2", "1"},
          {"4000302", "12a4"},
          {"4000601", "1"}},
         {gesamt(40000), gesamt(40090), gesamt(40100), "40108 4000302/1/1", gesamt(40110), gesamt(40120), gesamt(40080),
          "40081 4000601/1/1"}},
        {"Formate vor Pflicht",
         2010,
         {{"4000602", "1"}, {"4000501", "7"}, {"4000401", "1"}, {"4000302", "1"}, {"4000201", ohne}},
         {gesamt(40100), "40108 4000302/1/1", "40109 4000401/1/1", "40070 4000501/1/1", "40081 4000602/1/1"}},
    });
}

TEST(RegelnGrunddaten, Felder4000905Und4000906) {
    // From 2009 the two fields need each other. Both messages point at 4000905, even 40093, where
    // that is the missing field. A 4000905 in row 2 does not count, so that case gives 40093.
    pruefeAlle({
        {"905 allein", 2009, {{"4000905", "1"}}, {"40092 4000905/1/1"}},
        {"905 allein", 2008, {{"4000905", "1"}}, {}},
        {"906 allein", 2010, {{"4000906", "1"}}, {"40093 4000905/1/1"}},
        {"906 allein", 2008, {{"4000906", "1"}}, {}},
        {"beide", 2009, {{"4000905", "1"}, {"4000906", "1"}}, {}},
        {"905 nur in Zeile 2", 2009, {{"4000905/2", "1"}, {"4000906", "1"}}, {"40093 4000905/1/1"}},
    });
}

TEST(RegelnGrunddaten, Felder4000701Und4000702) {
    const test::Felder beide{{"4000702", "1"}, {"4000701", "1"}};
    const std::vector<std::string> zweimal{"40086 4000701/1/1", "40086 4000702/1/1"};
    // Only the pair is reported, and only from 2001 to 2008; one field alone is fine.
    pruefeAlle({
        {"beide", 2001, beide, zweimal},
        {"beide", 2008, beide, zweimal},
        {"beide", 2000, beide, {}},
        {"beide", 2009, beide, {}},
        {"nur 4000701", 2005, {{"4000701", "1"}}, {}},
    });
}

TEST(RegelnGrunddaten, Felder4001106Bis4001109) {
    // The four fields must be all present or all absent, and 40095 lists all four in this order,
    // whichever of them is missing.
    const std::vector<std::string> alleVier{"40095 4001107/1/1", "40095 4000703/1/1", "40095 4001108/1/1",
                                            "40095 4001109/1/1"};
    // 4001107 belongs to two rules: with 4001106 it breaks 40094, and as the only one of the four
    // it breaks 40095 as well. 4001106 is not among the four, so alone it gives no message.
    std::vector<std::string> mit40094{"40094 4001106/1/1", "40094 4001107/1/1"};
    mit40094.insert(mit40094.end(), alleVier.begin(), alleVier.end());
    const test::Felder vier{{"4001109", "1"}, {"4001108", "1"}, {"4000703", "1"}, {"4001107", "1"}};
    pruefeAlle({
        {"1106 und 1107", 2009, {{"4001107", "1"}, {"4001106", "1"}}, mit40094},
        {"1106 und 1107", 2008, {{"4001107", "1"}, {"4001106", "1"}}, {}},
        {"zwei der vier", 2010, {{"4001108", "1"}, {"4000703", "1"}}, alleVier},
        {"drei der vier", 2009, {{"4001108", "1"}, {"4000703", "1"}, {"4001109", "1"}}, alleVier},
        {"alle vier", 2009, vier, {}},
        {"1106 allein", 2009, {{"4001106", "1"}}, {}},
        {"zwei der vier", 2008, {{"4001108", "1"}, {"4000703", "1"}}, {}},
    });
}

TEST(RegelnGrunddaten, DirekteMeldungenUeberDieRichtigeSammleroperation) {
    // 4000905 stands in instance 2 only, which does not count for the rule, so 40093 fires as if
    // the field were missing.
    auto fall = test::baueFall(
        2009, test::basisMit(
                  {{"4000906", "1"}, {"4001107", "1"}, {"4001106", "1"}, {"4000905/1/2", "1"}, {"4004202", ohne}}));
    const auto lauf = test::pruefeStrecke(pruefeGrunddaten, *fall, 2009);
    EXPECT_EQ(lauf.meldungen, (std::vector<std::string>{gesamt(40000), "40093 4000905/1/1", "40094 4001106/1/1",
                                                        "40094 4001107/1/1", "40095 4001107/1/1", "40095 4000703/1/1",
                                                        "40095 4001108/1/1", "40095 4001109/1/1"}));
    // Entry i belongs to message i above. The texts look alike for both kinds, so only this list
    // shows that 40094 is reported as feldliste and 40095 as feld.
    EXPECT_EQ(lauf.arten, (std::vector<MeldungsArt>{MeldungsArt::feldliste, MeldungsArt::feld, MeldungsArt::feldliste,
                                                    MeldungsArt::feldliste, MeldungsArt::feld, MeldungsArt::feld,
                                                    MeldungsArt::feld, MeldungsArt::feld}));
    // Round brackets give eight entries of 1, one per message; braces would give the two entries 8
    // and 1.
    EXPECT_EQ(lauf.fehlerartCodes, std::vector<int>(8, 1));

    // 40092 and 40093 name the same field but differ in kind: feldliste here, feld for 40093
    // above.
    auto nur905 = test::baueFall(2009, test::basisMit({{"4000905", "1"}}));
    EXPECT_EQ(test::pruefeStrecke(pruefeGrunddaten, *nur905, 2009).arten,
              std::vector<MeldungsArt>{MeldungsArt::feldliste});
}

TEST(RegelnGrunddaten, ReihenfolgeUeberDieRegeln) {
    // Each case sets off several rules at once to fix their sequence: 190030, then the 4000902
    // rules, the required fields and formats, and after them either 40086 or the rules from 2009
    // on. Input that is out of its years stays silent, such as 4000906 in 2008, or 4001616 and
    // 4000701 in 2009.
    pruefeAlle({
        {"Sonderfelder, 4000902-Gruppe, Pflichtfelder",
         2006,
         {{"4000601", "1"}, {"4000904", "1"}, {"4000903", "1"}, {"4001617", "1"}, {"4000402", ohne}},
         {"190030 4001617/1/1", "190032 4000903/1/1", "190032 4000904/1/1", "190033 4000903/1/1", "190033 4000904/1/1",
          gesamt(40120), "40081 4000601/1/1"},
         "100"},
        {"Sonderfelder, Pflichtfelder, 4000701",
         2008,
         {{"4000702", "1"}, {"4000701", "1"}, {"4000101", ohne}, {"4001616", "1"}, {"4000906", "1"}},
         {"190030 4001616/1/1", gesamt(40090), "40086 4000701/1/1", "40086 4000702/1/1"}},
        {"ab 2009 ohne Sonderfelder und 4000701",
         2009,
         {{"4001616", "1"},
          {"4001617", "1"},
          {"4000701", "1"},
          {"4000702", "1"},
          {"4000906", "1"},
          {"4001107", "1"},
          {"4001106", "1"},
          {"4000302", "1"}},
         {"40108 4000302/1/1", "40093 4000905/1/1", "40094 4001106/1/1", "40094 4001107/1/1", "40095 4001107/1/1",
          "40095 4000703/1/1", "40095 4001108/1/1", "40095 4001109/1/1"}},
    });
}

}  // namespace
}  // namespace pluvik
