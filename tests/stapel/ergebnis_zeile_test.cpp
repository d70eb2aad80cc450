/*
 * Feeds single lines to leseErgebnisZeile and looks at its return value and at the
 * GelesenesErgebnis it fills. The first test expects each line to be accepted and compares every
 * field read from it; the second expects lines that lack the needed shape to be refused.
 */
#include "stapel/ergebnis_zeile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pluvik::stapel {
namespace {

// The lines pluvik check --jsonl writes, read back; a value or a name that only looks like a
// member of interest, deeper down, does not count.
TEST(ErgebnisZeile, LiestQuelleAusgangNummernUndHinweise) {
    struct Fall {
        std::string zeile;
        std::string quelle;
        bool eingabeFehler;
        // Stays -1 when the line carries fehler instead of ergebnis, so it can't be mistaken for
        // the 0 of a passed case.
        int ergebnis;
        std::vector<int> nummern;
        std::size_t hinweise;
    };
    // The second case yields 10070 and 40090 only: the id whose value is fehlernummer, the 7 and
    // the ergebnis 5 inside a message's felder, and the 9 in the outer felder all have to be
    // passed over. The fourth needs the escaped quotes in quelle undone.
    const Fall faelle[] = {
        {R"({"quelle":"a.jsonl:1","ergebnis":0,"meldungen":[],"felder":{"4000101/1/1":"x"},"fall":{}})",
         "a.jsonl:1",
         false,
         0,
         {},
         0},
        {R"({"quelle":"a.jsonl:2","id":"fehlernummer","ergebnis":1,"meldungen":[{"art":"fall","fehlernummer":10070,)"
         R"("felder":[],"werte":[{"feld":"fall.vorsatzCode","wert":"2"}]},{"fehlernummer":40090,"felder":[{"ergebnis":)"
         R"(5,"fehlernummer":7}]}],"felder":{"fehlernummer":"9"},"fall":{}})",
         "a.jsonl:2",
         false,
         1,
         {10070, 40090},
         0},
        {R"({"quelle":"a.jsonl:3","ergebnis":0,"meldungen":[],"hinweise":[{"feld":"4003501/1/1","wert":"abc"},)"
         R"({"feld":"4003601/1/1","wert":"60 000"}],"felder":{}})",
         "a.jsonl:3",
         false,
         0,
         {},
         2},
        {R"({"quelle":"b \"x\".jsonl:4","fehler":"b \"x\".jsonl:4:3: kein gültiges JSON: Syntaxfehler"})",
         "b \"x\".jsonl:4",
         true,
         -1,
         {},
         0},
        {R"({"quelle":")" + std::string(100000, 'q') + R"(:5","ergebnis":1,"meldungen":[]})",
         std::string(100000, 'q') + ":5",
         false,
         1,
         {},
         0},
    };
    for (const Fall& f : faelle) {
        // Cut to 60 characters, since the last case is over 100000 long and would flood a failure
        // message.
        SCOPED_TRACE(f.zeile.substr(0, 60));
        GelesenesErgebnis e;
        // Leftovers from an earlier line: the call must replace them, which shows in the cases
        // that expect no numbers.
        e.fehlernummern = {1, 2};
        ASSERT_TRUE(leseErgebnisZeile(f.zeile, e));
        EXPECT_EQ(e.quelle, f.quelle);
        EXPECT_EQ(e.eingabeFehler, f.eingabeFehler);
        EXPECT_EQ(e.ergebnis, f.ergebnis);
        EXPECT_EQ(e.fehlernummern, f.nummern);
        EXPECT_EQ(e.hinweise, f.hinweise);
    }
}

TEST(ErgebnisZeile, AnderesIstKeineErgebniszeile) {
    // Among the near misses are an ergebnis given as text, a quelle given as a number, a second
    // value after a complete object, and the right members one level too deep or inside a list.
    // The last is an input document, with neither quelle nor ergebnis.
    const char* const zeilen[] = {
        "",
        "{",
        "kein JSON",
        R"([{"quelle":"a:1","ergebnis":0}])",
        R"({"ergebnis":0,"meldungen":[]})",
        R"({"quelle":"a:1","meldungen":[]})",
        R"({"quelle":"a:1","ergebnis":"0"})",
        R"({"quelle":7,"ergebnis":0})",
        R"({"quelle":"a:1","ergebnis":0} {})",
        R"({"x":{"quelle":"a:1","ergebnis":0}})",
        R"({"unterfallart": 20, "zeitraum": 2008, "felder": {}})",
    };
    for (const char* zeile : zeilen) {
        GelesenesErgebnis e;
        EXPECT_FALSE(leseErgebnisZeile(zeile, e)) << zeile;
    }
}

}  // namespace
}  // namespace pluvik::stapel
