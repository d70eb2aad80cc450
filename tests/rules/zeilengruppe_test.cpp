#include <gtest/gtest.h>

#include "rules/regelgruppen.h"
#include "support/regel_lauf.h"

namespace pluvik {
namespace {

using test::Regelfall;

const std::set<int> zeilengruppenNummern{40001, 40002, 40003, 40004, 40005, 40006, 40007, 40008,
                                         40009, 40010, 40011, 40012, 40013, 40014, 40015};

void pruefeAlle(const std::vector<Regelfall>& faelle) {
    for (const Regelfall& fall : faelle) test::pruefeRegelfall(fall, pruefeZeilengruppe, zeilengruppenNummern);
}

std::string zeile(int n) { return std::to_string(n); }

TEST(RegelnZeilengruppe, SauberFeuertInKeinemJahrUndLaesstZeilenGruppeOk) {
    test::pruefeSauberInJedemJahr(pruefeZeilengruppe, zeilengruppenNummern);
}

TEST(RegelnZeilengruppe, ZeilenregelJeZeile) {
    for (int n = 1; n <= 5; ++n) {
        const std::string z = zeile(n);
        const std::string fehler = std::to_string(40000 + n);
        pruefeAlle({
            {"Betrag allein", 2005, {{"4002801/" + z, "100"}}, {fehler + " 4002801/" + z + "/1"}},
            {"Alternative allein", 2005, {{"4002806/" + z, "1"}}, {fehler + " 4002806/" + z + "/1"}},
            {"Betrag mit einer Alternative", 2005, {{"4002804/" + z, "1"}, {"4002801/" + z, "100"}}, {}},
        });
    }
}

// Reports each alternative that is set, in ascending field order even though the input names
// 4002806 first. The amount is present and 2010 lies outside the years of the hundreds rule, so no
// other rule joins in.
TEST(RegelnZeilengruppe, EineAlternativeJeZeile) {
    for (int n = 1; n <= 5; ++n) {
        const std::string z = zeile(n);
        const std::string fehler = std::to_string(40010 + n);
        pruefeAlle({
            {"zwei Alternativen",
             2010,
             {{"4002806/" + z, "1"}, {"4002802/" + z, "1"}, {"4002801/" + z, "100"}},
             {fehler + " 4002802/" + z + "/1", fehler + " 4002806/" + z + "/1"}},
        });
    }
}

// 150 leaves a remainder of 50. The one alternative keeps the other two rules quiet.
TEST(RegelnZeilengruppe, HunderterJeZeile) {
    for (int n = 1; n <= 5; ++n) {
        const std::string z = zeile(n);
        const std::string fehler = std::to_string(40005 + n);
        pruefeAlle({
            {"150", 2000, {{"4002803/" + z, "1"}, {"4002801/" + z, "150"}}, {fehler + " 4002801/" + z + "/1"}},
        });
    }
}

TEST(RegelnZeilengruppe, Randfaelle) {
    pruefeAlle({
        {"Zeile 03 mit Betrag und 4002804", 2003, {{"4002801/3", "100"}, {"4002804/3", "1"}}, {}},
        {"Zeile 03 nur Betrag", 2003, {{"4002801/3", "100"}}, {"40003 4002801/3/1"}},
        {"Zeile 03 nur 4002804", 2003, {{"4002804/3", "1"}}, {"40003 4002804/3/1"}},
        {"Zeile 02 zwei Alternativen",
         2002,
         {{"4002805/2", "1"}, {"4002802/2", "1"}, {"4002801/2", "150"}},
         {"40012 4002802/2/1", "40012 4002805/2/1"}},
        {"Zeile 01 alle sechs",
         2005,
         {{"4002806", "1"}, {"4002805", "1"}, {"4002804", "1"}, {"4002803", "1"}, {"4002802", "1"}, {"4002801", "100"}},
         {"40011 4002802/1/1", "40011 4002803/1/1", "40011 4002804/1/1", "40011 4002805/1/1", "40011 4002806/1/1"}},
        {"Zeile 04 zwei Alternativen ohne Betrag",
         2006,
         {{"4002806/4", "1"}, {"4002803/4", "1"}},
         {"40004 4002803/4/1", "40004 4002806/4/1", "40014 4002803/4/1", "40014 4002806/4/1"}},
        {"Zeile 06 wird nicht angesehen",
         2000,
         {{"4002801/6", "150"}, {"4002802/6", "1"}, {"4002803/6", "1"}, {"4002804/7", "1"}},
         {}},
        {"nur Instanz 2", 2000, {{"4002801/1/2", "150"}, {"4002802/2/2", "1"}}, {}},
        {"leerer Betrag mit Alternative", 2001, {{"4002801", ""}, {"4002802", "1"}}, {}},
    });
}

// The same 150 is reported in 2001 and accepted in 2002. Zero and negative multiples such as -300
// pass, while -150 fails like 150. The two large amounts need more than 32 bits: 4294967296 leaves
// 96 and must fire, 4294967300 leaves 0 and must not, whereas their lower 32 bits, 0 and 4, would
// give the opposite results.
TEST(RegelnZeilengruppe, HunderterNur1999Bis2001) {
    const test::Felder zeile05{{"4002802/5", "1"}, {"4002801/5", "150"}};
    pruefeAlle({
        {"150", 1999, zeile05, {"40010 4002801/5/1"}},
        {"150", 2000, zeile05, {"40010 4002801/5/1"}},
        {"150", 2001, zeile05, {"40010 4002801/5/1"}},
        {"150", 2002, zeile05, {}},
        {"200", 2000, {{"4002802/5", "1"}, {"4002801/5", "200"}}, {}},
        {"0", 2000, {{"4002802/5", "1"}, {"4002801/5", "0"}}, {}},
        {"-300", 2000, {{"4002802/5", "1"}, {"4002801/5", "-300"}}, {}},
        {"-150", 2000, {{"4002802/5", "1"}, {"4002801/5", "-150"}}, {"40010 4002801/5/1"}},
        {"Betrag ohne Alternative", 2000, {{"4002801/5", "150"}}, {"40005 4002801/5/1", "40010 4002801/5/1"}},
        // 2 to the 32 is 0 when cut to 32 bits.
        {"2 hoch 32", 2001, {{"4002802", "1"}, {"4002801", "4294967296"}}, {"40006 4002801/1/1"}},
        {"2 hoch 32 plus 4", 2001, {{"4002802", "1"}, {"4002801", "4294967300"}}, {}},
    });
}

TEST(RegelnZeilengruppe, ReihenfolgeDerDreiRegeln) {
    pruefeAlle({
        {"alle Zeilen je Regel",
         2001,
         {{"4002801/4", "250"}, {"4002802/2", "1"}, {"4002803", "1"}, {"4002802", "1"}, {"4002801", "150"}},
         {"40002 4002802/2/1", "40004 4002801/4/1", "40006 4002801/1/1", "40009 4002801/4/1", "40011 4002802/1/1",
          "40011 4002803/1/1"}},
    });
}

TEST(RegelnZeilengruppe, JedeFeuerndeRegelLoeschtZeilenGruppeOk) {
    struct Fall {
        const char* name;
        int jahr;
        test::Felder felder;
        bool ok;
    };
    // Each failing row breaks exactly one rule, so that rule alone must clear the mark. The amount
    // 1 in the last row is no multiple of 100, but in 2005 that is not checked.
    const Fall faelle[] = {
        {"nichts", 2000, {{"4002801", "100"}, {"4002802", "1"}}, true},
        {"Zeilenregel", 2005, {{"4002801/5", "100"}}, false},
        {"Hunderterregel allein", 2000, {{"4002801/3", "150"}, {"4002802/3", "1"}}, false},
        {"Alternativenregel allein", 2005, {{"4002801/2", "1"}, {"4002802/2", "1"}, {"4002803/2", "1"}}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto fall = test::baueFall(f.jahr, test::basisMit(f.felder));
        const auto lauf = test::pruefeStrecke(pruefeZeilengruppe, *fall, f.jahr);
        EXPECT_EQ(lauf.zeilenGruppeOk, f.ok);
        // The flag runs opposite to zeilenGruppeOk: 0 after a run without a finding, 1 after one
        // with a finding.
        EXPECT_EQ(lauf.flag, f.ok ? 0 : 1);
    }
}

}  // namespace
}  // namespace pluvik
