/*
 * Runs a small table of rules for chosen years and compares the calls made and the messages
 * raised, once row by row and once through a prebuilt plan, which must give the same result. The
 * rule functions only note which rows they were handed in a shared list, so a run clears that list
 * first and copies it out afterwards. Further tests cover years at the ends of int, grouping of
 * neighbouring rows, lookup by error number and the description of a rule.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/feldzugriff.h"
#include "rules/regel.h"
#include "support/test_fall.h"

// Running the rows of a table and describing them.
namespace pluvik {
namespace {

// What the named functions of the rows below were called with.
std::vector<std::vector<int>> aufrufe;

// Notes the error numbers of one call as one entry, so grouped rows show up as {2, 3} and separate
// calls as separate entries.
void merkeAufruf(RegelKontext&, Regeln zeilen) {
    std::vector<int> nummern;
    for (const Regel& r : zeilen) nummern.push_back(r.fehler);
    aufrufe.push_back(nummern);
}
// Does the same under another function, because neighbouring rows are grouped by the function they
// name.
void merkeAuchAufruf(RegelKontext& k, Regeln zeilen) { merkeAufruf(k, zeilen); }

// A pair with a shared function is called once with both rows if either applies: 2003 fits only
// row 2, yet the call gets {2, 3}. jedesJahr on row 5 keeps its pair called in 2002, which fits
// neither row. Row 1 reports 4000101 when it is given without 4000201; row 6 reports both fields
// when both are given.
constexpr Regel tabelle[] = {
    {1, nur(2001), Voraussetzung{"4000101", "4000201"}},
    {2, nur(2003), Verfahren{merkeAufruf, meldet({"4000101"})}},
    {3, nur(2004), Verfahren{merkeAufruf, meldet({"4000101"})}},
    {4, nur(2004), Verfahren{merkeAuchAufruf, meldet({"4000101"})}},
    {5, nur(2001), Verfahren{merkeAuchAufruf, meldet({"4000101"}), Aufruf::jedesJahr}},
    {6, alleJahre, Ausschluss{"4000101", "4000301"}},
};

struct Lauf {
    std::vector<std::vector<int>> aufrufe;
    std::vector<std::string> meldungen;
};

// The rows run one by one, or through the plan worked out once for every year.
enum class Weg { zeilen, plan };

// Fills 4000101 and 4000301 but not 4000201, so rows 1 and 6 have something to report.
Lauf pruefe(int jahr, Weg weg = Weg::zeilen) {
    auto fall = test::baueFall(jahr, {{"4000101", "1"}, {"4000301", "1"}});
    test::TestLauf t(*fall, jahr);
    aufrufe.clear();
    RegelKontext k{t.lauf, jahr};
    if (weg == Weg::zeilen) {
        pruefeRegeln(k, tabelle);
    } else {
        // Built on the first plan run and shared by the later ones, so one plan has to answer for
        // all years.
        static const Regelplan plan(tabelle);
        plan.pruefe(k);
    }
    return {aufrufe, test::meldungen(t.ergebnis)};
}

TEST(Regel, ZeilenInIhrenJahrenUndVerfahrenEinmalJeFolge) {
    using V = std::vector<std::vector<int>>;
    // 2 and 3 are one algorithm, 4 and 5 another; 5 is called in every year.
    EXPECT_EQ(pruefe(2001).aufrufe, (V{{4, 5}}));
    EXPECT_EQ(pruefe(2001).meldungen, (std::vector<std::string>{"1 4000101/1/1", "6 4000101/1/1", "6 4000301/1/1"}));
    EXPECT_EQ(pruefe(2003).aufrufe, (V{{2, 3}, {4, 5}}));
    EXPECT_EQ(pruefe(2003).meldungen, (std::vector<std::string>{"6 4000101/1/1", "6 4000301/1/1"}));
    EXPECT_EQ(pruefe(2004).aufrufe, (V{{2, 3}, {4, 5}}));
    EXPECT_EQ(pruefe(2002).aufrufe, (V{{4, 5}}));
}

TEST(Regel, DerPlanRuftInJedemJahrWasDieZeilenRufen) {
    using V = std::vector<std::vector<int>>;
    EXPECT_EQ(pruefe(2003, Weg::plan).aufrufe, (V{{2, 3}, {4, 5}}));
    EXPECT_EQ(pruefe(2001, Weg::plan).meldungen,
              (std::vector<std::string>{"1 4000101/1/1", "6 4000101/1/1", "6 4000301/1/1"}));
    // Years beyond every bound of the rows, down to the ends of int, as the row at the bound's side.
    for (int jahr :
         {Jahre::offenUnten + 1, -1, 0, 1000, 1999, 2000, 2001, 2002, 2003, 2004, 2005, 3000, Jahre::offenOben}) {
        const Lauf zeilen = pruefe(jahr);
        const Lauf plan = pruefe(jahr, Weg::plan);
        EXPECT_EQ(plan.aufrufe, zeilen.aufrufe) << jahr;
        EXPECT_EQ(plan.meldungen, zeilen.meldungen) << jahr;
    }
    EXPECT_EQ(pruefe(1000, Weg::plan).aufrufe, (V{{4, 5}}));
    EXPECT_EQ(pruefe(1000, Weg::plan).meldungen, (std::vector<std::string>{"6 4000101/1/1", "6 4000301/1/1"}));
}

// A table whose rows apply in all years, and one with a single year left out.
TEST(Regel, DerPlanOhneJahresgrenzenUndMitAusnahme) {
    constexpr Regel immer[] = {{6, alleJahre, Ausschluss{"4000101", "4000301"}}};
    constexpr Regel ohne2004[] = {{7, ab(2002).ohne(2004), Ausschluss{"4000101", "4000301"}}};
    static const Regelplan planImmer(immer);
    static const Regelplan planOhne(ohne2004);
    for (int jahr : {Jahre::offenUnten, 1990, 2001, 2002, 2003, 2004, 2005, Jahre::offenOben}) {
        auto fall = test::baueFall(jahr, {{"4000101", "1"}, {"4000301", "1"}});
        test::TestLauf t(*fall, jahr);
        RegelKontext k{t.lauf, jahr};
        // Both plans write to one collector, so the messages of 6 come before those of 7.
        planImmer.pruefe(k);
        planOhne.pruefe(k);
        std::vector<std::string> erwartet{"6 4000101/1/1", "6 4000301/1/1"};
        if (jahr >= 2002 && jahr != 2004) erwartet.insert(erwartet.end(), {"7 4000101/1/1", "7 4000301/1/1"});
        EXPECT_EQ(test::meldungen(t.ergebnis), erwartet) << jahr;
    }
}

// Bounds at the ends of int, and a table no plan holds.
TEST(Regel, DerPlanAnDenGrenzenVonInt) {
    constexpr Regel oben[] = {{8, nur(Jahre::offenOben - 1), Ausschluss{"4000101", "4000301"}}};
    constexpr Regel unten[] = {{9, nur(Jahre::offenUnten + 1), Ausschluss{"4000101", "4000301"}}};
    const Regelplan planOben(oben);
    const Regelplan planUnten(unten);
    for (int jahr : {Jahre::offenUnten, Jahre::offenUnten + 1, Jahre::offenUnten + 2, 2008, Jahre::offenOben - 2,
                     Jahre::offenOben - 1, Jahre::offenOben}) {
        // The case stays in 2008; only the year in the context moves, and it alone decides which
        // row reports.
        auto fall = test::baueFall(2008, {{"4000101", "1"}, {"4000301", "1"}});
        test::TestLauf t(*fall, 2008);
        RegelKontext k{t.lauf, jahr};
        planOben.pruefe(k);
        planUnten.pruefe(k);
        std::vector<std::string> erwartet;
        if (jahr == Jahre::offenOben - 1) erwartet = {"8 4000101/1/1", "8 4000301/1/1"};
        if (jahr == Jahre::offenUnten + 1) erwartet = {"9 4000101/1/1", "9 4000301/1/1"};
        EXPECT_EQ(test::meldungen(t.ergebnis), erwartet) << jahr;
    }
    // Each row alone fits in a plan, but together their years lie almost the whole int range
    // apart, and the constructor throws.
    constexpr Regel weit[] = {oben[0], unten[0]};
    EXPECT_THROW(Regelplan{weit}, std::length_error);
}

// A step is the run of neighbouring rows with the same function, counted from the front of the
// span: starting at row 3 leaves only row 3, although row 2 shares its function. An empty span
// gives an empty step. regelMit searches only the span it gets, so 4 throws although the whole
// table has it.
TEST(Regel, SchrittAbUndRegelMit) {
    const Regeln alle = tabelle;
    EXPECT_EQ(schrittAb(alle).size(), 1u);
    EXPECT_EQ(schrittAb(alle.subspan(1)).size(), 2u);
    EXPECT_EQ(schrittAb(alle.subspan(2)).size(), 1u);
    EXPECT_EQ(schrittAb(alle.subspan(3)).size(), 2u);
    EXPECT_TRUE(schrittAb(alle.subspan(6)).empty());
    EXPECT_EQ(regelMit(alle.subspan(1, 2), 3).fehler, 3);
    EXPECT_THROW(regelMit(alle.subspan(1, 2), 4), std::logic_error);
}

TEST(Regel, BeschreibungGemeldeteFelderZuerst) {
    // Voraussetzung reports its first field but reads both, the reported one first.
    const Regel voraussetzung{1, alleJahre, Voraussetzung{"4003702", "4003601"}};
    Beschreibung b = beschreibe(voraussetzung);
    EXPECT_EQ(b.art, quor::data::MeldungsArt::feldliste);
    ASSERT_EQ(b.meldet.size(), 1u);
    EXPECT_EQ(b.meldet[0], Meldeort("4003702"));
    ASSERT_EQ(b.liest.size(), 2u);
    EXPECT_EQ(b.liest[0], Feldstelle("4003702"));
    EXPECT_EQ(b.liest[1], Feldstelle("4003601"));
    EXPECT_EQ(b.code.liste, nullptr);

    // Declared by a named function; a reported field read elsewhere is listed as read, each once.
    const Regel verfahren{2, alleJahre,
                          Verfahren{merkeAufruf, meldet({"4009201", wennVorhanden("4000501")})
                                                     .liestAuch({inZeilen("4009201", 0, 0), "4000501", "fall.angabeB"})
                                                     .alsFeldFehler()
                                                     .mitCode(codeIn(mengeB, CodeAnlass::innerhalb))}};
    // For 4009201 the more precise inZeilen entry from liestAuch takes the place of the plain
    // field. mitCode names no field, yet the description gives 4000501 as codefeld.
    b = beschreibe(verfahren);
    EXPECT_EQ(b.art, quor::data::MeldungsArt::feld);
    ASSERT_EQ(b.meldet.size(), 2u);
    EXPECT_TRUE(b.meldet[1].nurWennVorhanden);
    ASSERT_EQ(b.liest.size(), 3u);
    EXPECT_EQ(b.liest[0], inZeilen("4009201", 0, 0));
    EXPECT_EQ(b.liest[1], Feldstelle("4000501"));
    EXPECT_EQ(b.liest[2], Feldstelle("fall.angabeB"));
    EXPECT_TRUE(b.liest[2].istKopfangabe());
    EXPECT_EQ(b.code.liste, &mengeB);
    EXPECT_EQ(b.code.codefeld, "4000501");
    EXPECT_EQ(b.code.anlass, CodeAnlass::innerhalb);

    // A report about the whole declaration names no field to read.
    b = beschreibe(Regel{3, alleJahre, Pflichtangabe{{"4001703", "4004202"}}});
    ASSERT_EQ(b.meldet.size(), 1u);
    EXPECT_TRUE(b.meldet[0].gesamteErklaerung());
    ASSERT_EQ(b.liest.size(), 2u);
    EXPECT_EQ(b.liest[0], Feldstelle("4001703"));
}

}  // namespace
}  // namespace pluvik
