/*
 * Takes reports, built by hand or produced by running the rules, and checks that regelnDerMeldung
 * leads back to the catalogue rows behind them and geleseneFelder to what those rows read. Rows
 * are compared as positions among the rows of their number, fields as short texts. The tests go
 * from a table of chosen shapes, over the reports that the trigger declarations produce, to
 * katalogWerte, which takes the year from the case instead of a parameter.
 */
#include "io/katalog_werte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formal/vorsatz.h"
#include "rules/katalog.h"
#include "rules/logische_plausipruefung.h"
#include "support/ausloeser.h"
#include "support/test_fall.h"

// The registry as the source of the values behind each report: which row a report comes from,
// and which fields that row reads, for every shape of row and for every report the catalogue can
// make.
namespace pluvik::io {
namespace {

using quor::data::GemeldetesFeld;
using quor::data::Meldung;
using quor::data::MeldungsArt;

// The list of fields is the default kind; cases about a single field or the case as a whole pass
// their own. Fehlerart is fixed at 1, as no test here varies it.
Meldung meldung(int nummer, std::vector<GemeldetesFeld> felder, MeldungsArt art = MeldungsArt::feldliste) {
    return Meldung{art, quor::data::Fehlerart(1), quor::data::Fehlernummer(nummer), std::move(felder), ""};
}

// "4003701/3/1", a range "4003701/1-99/1", any Zeile and Instanz "4009201/*", a header member
// "fall.angabeB".
std::vector<std::string> alsText(const std::vector<GelesenesFeld>& felder) {
    std::vector<std::string> texte;
    for (const GelesenesFeld& f : felder) {
        // Asked first, because such an entry is named by its header member and not by key, Zeile
        // and Instanz.
        if (!f.kopfMitglied.empty()) {
            texte.push_back("fall." + std::string(f.kopfMitglied));
        } else if (f.jedeStelle()) {
            texte.push_back(std::string(f.feldkennung) + "/*");
        } else {
            // Equal bounds shrink to one number: 3 to 3 is written "3", 1 to 99 "1-99".
            const std::string zeilen = f.zeileVon == f.zeileBis
                                           ? std::to_string(f.zeileVon)
                                           : std::to_string(f.zeileVon) + "-" + std::to_string(f.zeileBis);
            texte.push_back(std::string(f.feldkennung) + "/" + zeilen + "/" + std::to_string(f.instanz));
        }
    }
    return texte;
}

// The positions of the rows found among the rows of their number.
std::vector<std::size_t> zeilenIndizes(const Meldung& m, int jahr) {
    const Regeln alle = findeRegeln(m.fehlernummer.nummer);
    std::vector<std::size_t> indizes;
    // The subtraction is meaningful only while both functions hand out rows of the same contiguous
    // array; a pointer to a copied Regel would give no valid index.
    for (const Regel* r : regelnDerMeldung(m, jahr)) indizes.push_back(static_cast<std::size_t>(r - alle.data()));
    return indizes;
}

// Takes the place of a real field in a report on the whole declaration. It is not itself among the
// fields read: 40090 lists 4000101, which its condition looks at.
const GemeldetesFeld erklaerung{"???????", -1, -1};

// Number, year and reported field together select the rows. 40020 gives row 0 in 2001 and row 1 in
// 2002; 190030 gives row 1 for 4001617 and row 0 for 4001616. Where these cannot decide, as with
// the three causes of 40091, all matching rows come back and their fields are merged without
// repeats.
TEST(KatalogWerte, ZeileUndGeleseneFelderJeMeldung) {
    struct Fall {
        const char* wozu;
        Meldung meldung;
        int jahr;
        std::vector<std::size_t> zeilen;
        std::vector<std::string> felder;
    };
    // Row positions count from 0. An empty list means that no row matched, and then the reported
    // fields stand alone. The order of the expected fields matters too: a reported real field
    // comes first, followed by the others the row reads.
    const Fall faelle[] = {
        {"a row field at the report's own row", meldung(40191, {{"4003701", 3, 1}}), 2005, {0}, {"4003701/3/1"}},
        {"a total and the rows it sums",
         meldung(40025, {{"4003702", 1, 1}}),
         2005,
         {0},
         {"4003702/1/1", "4003701/1-99/1"}},
        {"a code rule and its code field",
         meldung(40379, {{"4001302", 1, 1}}),
         2005,
         {0},
         {"4001302/1/1", "4000501/1/1"}},
        {"two rows of one number, told apart by the field",
         meldung(190030, {{"4001617", 1, 1}}),
         2005,
         {1},
         {"4001617/1/1", "fall.angabeB"}},
        {"the other of them", meldung(190030, {{"4001616", 1, 1}}), 2005, {0}, {"4001616/1/1", "fall.angabeB"}},
        {"40162 in one direction",
         meldung(40162, {{"4001702", 1, 1}}),
         2005,
         {0},
         {"4001702/1/1", "4001701/1/1", "4001703/1/1"}},
        {"40162 in the other",
         meldung(40162, {{"4001703", 1, 1}}),
         2005,
         {1},
         {"4001703/1/1", "4001701/1/1", "4001702/1/1"}},
        {"40020 up to 2001",
         meldung(40020, {{"4002807", 1, 1}}),
         2001,
         {0},
         {"4002807/1/1", "4002801/1-5/1", "4002802/1-5/1", "4002803/1-5/1", "4002804/1-5/1", "4002805/1-5/1",
          "4002806/1-5/1"}},
        {"40020 from 2002",
         meldung(40020, {{"4002807", 1, 1}}),
         2002,
         {1},
         {"4002807/1/1", "4002801/1-5/1", "4002802/1-5/1", "4002803/1-5/1", "4002804/1-5/1", "4002805/1-5/1",
          "4002806/1-5/1"}},
        {"the causes of one check: what any of them reads",
         meldung(40091, {{"4001504", 1, 1}}),
         2006,
         {0, 1, 2},
         {"4001504/1/1", "fall.angabeB"}},
        {"a field reported because it is missing",
         meldung(40093, {{"4000905", 1, 1}}, MeldungsArt::feld),
         2009,
         {0},
         {"4000905/1/1", "4000906/1/1"}},
        {"the whole declaration: what its condition reads", meldung(40090, {erklaerung}), 2005, {0}, {"4000101/1/1"}},
        {"one of two required", meldung(40000, {erklaerung}), 2005, {0}, {"4001703/1/1", "4004202/1/1"}},
        {"a header step", meldung(10070, {}, MeldungsArt::fall), 2005, {0}, {"fall.vorsatzCode"}},
        {"the form test", meldung(4, {}, MeldungsArt::fall), 2005, {0}, {"fall.vordrucke", "fall.vorsatzCode"}},
        {"read at any Zeile and Instanz", meldung(40461, {{"4009201", 1, 1}}), 2010, {0}, {"4009201/*", "4001501/*"}},
        {"a sum the host checks",
         meldung(40019, {{"4002807", 1, 1}}, MeldungsArt::feld),
         2010,
         {0},
         {"4002807/1/1", "4002801/1-5/1", "4002802/1-5/1", "4002803/1-5/1", "4002804/1-5/1", "4002805/1-5/1",
          "4002806/1-5/1"}},
        {"a report at a field among many the row reports at",
         meldung(40217, {{"4003701", 7, 1}}),
         2007,
         {0},
         {"4003701/7/1", "4003501/1/1", "4003601/1/1", "4003702/1/1", "4003801/1/1", "4004011/1/1", "4004111/1/1",
          "4004211/1/1", "4004302/1-99/1", "4004311/1/1", "4004312/1/1", "4004411/1/1", "4001601/1/1", "4001602/1/1",
          "4003402/1/1"}},
        {"no row in the year: the reported field alone",
         meldung(40191, {{"4003701", 3, 1}}),
         2010,
         {},
         {"4003701/3/1"}},
        {"no row at that field", meldung(40379, {{"4001303", 1, 1}}), 2005, {}, {"4001303/1/1"}},
        {"a number no rule reports", meldung(99999, {{"4000101", 1, 1}, erklaerung}), 2005, {}, {"4000101/1/1"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wozu);
        // Rows and fields are compared separately, so a failure shows whether the wrong row was
        // chosen or the right one was read wrongly.
        EXPECT_EQ(zeilenIndizes(f.meldung, f.jahr), f.zeilen);
        EXPECT_EQ(alsText(geleseneFelder(f.meldung, f.jahr)), f.felder);
    }
}

// Every report the catalogue makes, for every declaration that makes one fire in every year of its
// rows, comes from the row the declaration aims at, and lists its own field first.
TEST(KatalogWerte, JedeMeldungDesKatalogsFindetIhreZeile) {
    std::size_t geprueft = 0;
    // The list holds pointers because an initializer list cannot hold references, and plain values
    // would copy both halves.
    for (const auto* liste : {&test::ausloeserErsteHaelfte(), &test::ausloeserZweiteHaelfte()}) {
        for (const test::Ausloeser& a : *liste) {
            // Kept as a reference into the catalogue, since the search below compares addresses
            // and not contents.
            const Regel& ziel = findeRegeln(a.fehler)[a.zeile];
            for (int jahr = 1999; jahr <= 2010; ++jahr) {
                // Years outside the row's validity are skipped, as the row cannot report there.
                if (!ziel.giltIn(jahr)) continue;
                SCOPED_TRACE(std::to_string(a.fehler) + "/" + std::to_string(a.zeile) + " in " + std::to_string(jahr));
                quor::data::FallKopf kopf = test::basisKopf();
                kopf.angabeB = a.angabeB;
                auto fall = test::baueFall(jahr, test::basisMit(a.aenderungen), kopf);
                test::TestLauf t(*fall, jahr);
                logischePlausipruefung(t.lauf);
                for (const Meldung& m : t.ergebnis.meldungen()) {
                    // A declaration may set off further rules; only reports with the number it
                    // aims at are judged.
                    if (m.fehlernummer.nummer != a.fehler) continue;
                    const std::vector<const Regel*> regeln = regelnDerMeldung(m, jahr);
                    // Membership and not equality, because one report can lead to several rows, as
                    // 40091 does.
                    EXPECT_NE(std::find(regeln.begin(), regeln.end(), &ziel), regeln.end());
                    const std::vector<GelesenesFeld> felder = geleseneFelder(m, jahr);
                    // Must stop the test on failure, since front() on an empty list is undefined.
                    ASSERT_FALSE(felder.empty());
                    const GemeldetesFeld& gemeldet = m.felder.at(0);
                    // Two shapes have no position to compare: a report on the whole declaration
                    // carries no real field, and a field read at any Zeile and Instanz has no
                    // single place.
                    if (gemeldet.feldkennung != "???????" && !felder.front().jedeStelle()) {
                        EXPECT_EQ(felder.front().feldkennung, gemeldet.feldkennung);
                        EXPECT_EQ(felder.front().zeileVon, gemeldet.zeile);
                        EXPECT_EQ(felder.front().zeileBis, gemeldet.zeile);
                        EXPECT_EQ(felder.front().instanz, gemeldet.instanz);
                    }
                    ++geprueft;
                }
            }
        }
    }
    // Without this bound the loops would also pass if no rule fired and nothing had been compared.
    EXPECT_GT(geprueft, 500u);
    // The header numbers come from pruefeVorsatz and not from logischePlausipruefung, so they need
    // their own run with code, form and Unterfallart set.
    for (const test::VorsatzAusloeser& v : test::vorsatzAusloeser()) {
        SCOPED_TRACE(v.fehler);
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.vorsatzCode = v.vorsatzCode;
        if (v.mitFormular) kopf.vordrucke.emplace_back("ESt1A");
        // The year must be one in which the number's first row holds, or the lookup would find no
        // row: 2005 where possible, otherwise 2002.
        const int jahr = findeRegeln(v.fehler).front().giltIn(2005) ? 2005 : 2002;
        auto fall = test::baueFall(jahr, {}, kopf, v.unterfallart);
        test::TestLauf t(*fall, jahr, v.unterfallart);
        pruefeVorsatz(t.lauf);
        // Exactly one report is required, so that front() below is surely the one aimed at.
        ASSERT_EQ(t.ergebnis.meldungen().size(), 1u);
        const Meldung& m = t.ergebnis.meldungen().front();
        EXPECT_EQ(zeilenIndizes(m, jahr), std::vector<std::size_t>{0});
        // back() fits both shapes of row: number 4 reads fall.vordrucke and then fall.vorsatzCode,
        // while a step such as 10070 reads the code alone.
        EXPECT_EQ(alsText(geleseneFelder(m, jahr)).back(), "fall.vorsatzCode");
    }
}

// The source answers in the year of the case's period.
TEST(KatalogWerte, QuelleLiestDasJahrDesFalls) {
    const Meldung m = meldung(40020, {{"4002807", 1, 1}});
    // These years lie on either side of the change from row 0 to row 1 of 40020.
    for (const int jahr : {2001, 2002}) {
        auto fall = test::baueFall(jahr, {});
        // katalogWerte() returns a callable, and the second pair of parentheses calls it with
        // report and case. The expected side passes the year by hand, so this pins agreement; the
        // lists themselves are pinned in the table above.
        EXPECT_EQ(alsText(katalogWerte()(m, *fall)), alsText(geleseneFelder(m, jahr)));
    }
    // 40191 has no row in 2010, so the answer falls back to the reported field.
    auto fall2010 = test::baueFall(2010, {});
    EXPECT_EQ(alsText(katalogWerte()(meldung(40191, {{"4003701", 3, 1}}), *fall2010)),
              std::vector<std::string>{"4003701/3/1"});
    // Here a row does apply: the total 4003702 comes with the range of rows it sums.
    auto fall2005 = test::baueFall(2005, {});
    EXPECT_EQ(alsText(katalogWerte()(meldung(40025, {{"4003702", 1, 1}}), *fall2005)),
              (std::vector<std::string>{"4003702/1/1", "4003701/1-99/1"}));
}

}  // namespace
}  // namespace pluvik::io
