/*
 * Runs the two follow-up computations on small declaration cases and checks the totals and the
 * flag they write, and also which fields they ask for and how often they write. ProtokollFall sits
 * in place of the normal case and logs presence queries and writes; Rechner ties it to a run and
 * starts one computation at a time. The tables give the input fields and the expected targets,
 * where nullptr stands for a field that must not exist. Query order is compared exactly, so a
 * change that only reorders or saves questions fails here too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/feldzugriff.h"
#include "data/zeilen.h"
#include "quor/data/pruef_ergebnis.h"
#include "rules/folgeberechnung.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FeldSchluessel;
using quor::data::Veranlagungszeitraum;

// A declaration case that records its presence queries and writes.
class ProtokollFall : public quor::data::QuorErklSteuerFall {
public:
    ProtokollFall(int jahr, const test::Felder& felder)
        : QuorErklSteuerFall(quor::data::Fallkennung({"2801012345678", "", ""}, quor::data::Unterfallart(20),
                                                     Veranlagungszeitraum(jahr, "YYYY")),
                             test::basisKopf()) {
        auto vorlage = test::baueFall(jahr, felder);
        // The base class's setWert is named outright because a plain call would reach the override
        // below, and schreibvorgaenge would then start at the number of input fields instead of 0.
        for (std::size_t i = 0; i < vorlage->anzahlFelder(); ++i)
            QuorErklSteuerFall::setWert(vorlage->schluesselAn(i), vorlage->wertAn(i), true);
    }
    // Logs field, row, instance, although the parameters bring the instance before the row. Row 3
    // of 4003701 in instance 1 becomes "4003701/3/1".
    bool istFeldVorhanden(int reserviert, std::string_view feld, int instanz, int zeile) const override {
        fragen.push_back(std::string(feld) + "/" + std::to_string(zeile) + "/" + std::to_string(instanz));
        return QuorErklSteuerFall::istFeldVorhanden(reserviert, feld, instanz, zeile);
    }
    void setWert(const FeldSchluessel& schluessel, const std::string& wert, bool flag) override {
        ++schreibvorgaenge;
        QuorErklSteuerFall::setWert(schluessel, wert, flag);
    }

    // Mutable because the const query istFeldVorhanden appends to it.
    mutable std::vector<std::string> fragen;
    int schreibvorgaenge = 0;
};

// Both computations run with the slots pointing at the case, as in a run.
struct Rechner {
    explicit Rechner(int jahr, const test::Felder& felder) : fall(jahr, felder), lauf(fall, jahr) {}
    void erste() { EXPECT_TRUE(ersteFolgeberechnung(lauf.lauf)); }
    void zweite() { EXPECT_TRUE(zweiteFolgeberechnung(lauf.lauf)); }
    const std::string* wert(const std::string& kennung) const { return test::wertVon(fall, kennung); }

    // Must stay ahead of lauf: members are constructed in declaration order, and lauf is
    // constructed from fall.
    ProtokollFall fall;
    test::TestLauf lauf;
};

// Keeps an absent field apart from an empty one: soll as nullptr demands absence, while "" demands
// a field that exists with an empty value.
void pruefeWert(const std::string* ist, const char* soll, const std::string& wo) {
    if (soll == nullptr) {
        EXPECT_EQ(ist, nullptr) << wo << ": " << (ist ? *ist : "");
    } else {
        // ASSERT leaves this function before the null pointer would be dereferenced below; the
        // caller carries on with its next check.
        ASSERT_NE(ist, nullptr) << wo;
        EXPECT_EQ(*ist, soll) << wo;
    }
}

struct SummenFall {
    const char* name;
    int jahr;
    test::Felder felder;
    const char* s1;  // 4003702 afterwards; nullptr: absent
    const char* s2;  // 4004312 afterwards
};

// Rows 1 to 99 count, so row 100 alone yields no total. An empty source counts as 0, and a target
// that exists, even empty, is kept. Totals up to 2147483646 are written, 2147483647 is not. Below
// zero the two differ: -10 + 5 leaves 4003702 absent but gives 4004312 the value -5. In the
// overflow case the 4004302 rows would end at -9223372036854775804, which fits 64 bits, yet the
// step at row 2 does not, and that already rules out a total. 4004312 is computed in 2002 but not
// in 2001.
const SummenFall summenFaelle[] = {
    {"zwei Zeilen",
     2008,
     {{"4003701/3", "100"}, {"4003701/7", "250"}, {"4004302/3", "1"}, {"4004302/99", "2"}},
     "350",
     "3"},
    {"Ziel schon da", 2008, {{"4003702", "1"}, {"4003701/3", "100"}, {"4004312", ""}, {"4004302", "5"}}, "1", ""},
    {"leere Quellen", 2008, {{"4003701/1", ""}, {"4003701/2", ""}, {"4004302/1", ""}}, "0", "0"},
    {"keine Quelle", 2008, {{"4003701/100", "5"}}, nullptr, nullptr},
    {"negativ",
     2008,
     {{"4003701/1", "-10"}, {"4003701/2", "5"}, {"4004302/1", "-10"}, {"4004302/2", "5"}},
     nullptr,
     "-5"},
    {"sehr negativ", 2008, {{"4004302/1", "-2147483649"}}, nullptr, "-2147483649"},
    {"2147483646",
     2008,
     {{"4003701/1", "2147483000"}, {"4003701/2", "646"}, {"4004302", "2147483646"}},
     "2147483646",
     "2147483646"},
    {"2147483647",
     2008,
     {{"4003701/1", "2147483000"}, {"4003701/2", "647"}, {"4004302", "2147483647"}},
     nullptr,
     nullptr},
    // Beyond 64 bits no total is written.
    {"Ueberlauf",
     2008,
     {{"4003701/1", "9223372036854775807"},
      {"4003701/2", "1"},
      {"4003701/3", "-5"},
      {"4004302/1", "-9223372036854775808"},
      {"4004302/2", "-1"},
      {"4004302/3", "5"}},
     nullptr,
     nullptr},
    {"2001 ohne S2", 2001, {{"4003701", "7"}, {"4004302", "8"}}, "7", nullptr},
    {"2002 mit S2", 2002, {{"4003701", "7"}, {"4004302", "8"}}, "7", "8"},
    {"1999", 1999, {{"4003701/99", "9"}}, "9", nullptr},
    {"2010", 2010, {{"4003701", "7"}, {"4004302", "8"}}, "7", "8"},
};

TEST(Folgeberechnung, Spaltensummen) {
    for (const SummenFall& f : summenFaelle) {
        Rechner r(f.jahr, f.felder);
        r.erste();
        pruefeWert(r.wert("4003702"), f.s1, std::string(f.name) + " 4003702");
        pruefeWert(r.wert("4004312"), f.s2, std::string(f.name) + " 4004312");
        EXPECT_TRUE(r.lauf.ergebnis.meldungen().empty());
    }
}

// Per row the target and the source are both asked; a row that fires asks them again and reads the value.
TEST(Folgeberechnung, FragenDerSpaltensumme) {
    for (bool zielDa : {false, true}) {
        test::Felder felder{{"4003701/3", "7"}};
        if (zielDa) felder.emplace_back("4003702", "1");
        // In 2001 the sum for 4004312 does not run, so the log holds the questions of the 4003702
        // sum alone.
        Rechner r(2001, felder);
        r.erste();
        std::vector<std::string> erwartet;
        // This makes 99 × 2 = 198 questions, and 201 when row 3 fires. An existing target does not
        // end the loop early.
        for (int zeile = 1; zeile <= 99; ++zeile) {
            const std::string quelle = "4003701/" + std::to_string(zeile) + "/1";
            erwartet.insert(erwartet.end(), {"4003702/1/1", quelle});
            if (zeile == 3 && !zielDa) erwartet.insert(erwartet.end(), {"4003702/1/1", quelle, quelle});
        }
        EXPECT_EQ(r.fall.fragen, erwartet) << zielDa;
        EXPECT_EQ(r.fall.schreibvorgaenge, zielDa ? 0 : 1);
    }
}

TEST(Folgeberechnung, ZweiterLaufSchreibtNichts) {
    Rechner r(2008, {{"4003701/3", "100"}, {"4004302/2", "-4"}});
    r.erste();
    EXPECT_EQ(r.fall.schreibvorgaenge, 2);
    // Changes the source behind the counter's back, so that a recomputation would give 999 instead
    // of 100. The target from the first run exists by now, and that alone keeps the second run
    // from writing.
    r.fall.QuorErklSteuerFall::setWert(FeldSchluessel("4003701", 1, 3), "999", true);
    r.fall.schreibvorgaenge = 0;
    r.erste();
    EXPECT_EQ(r.fall.schreibvorgaenge, 0);
    EXPECT_EQ(*r.wert("4003702"), "100");
    EXPECT_EQ(*r.wert("4004312"), "-4");
}

struct ZweiteFall {
    const char* name;
    int jahr;
    test::Felder felder;
    const char* merkmal;  // 4002204 afterwards
    const char* summe;    // 4002807 afterwards
};

// The flag 4002204 becomes "1" in 2008 and 2009 if row 1 of 4002203 exists, whatever its value.
// The weighted sum covers 1999 to 2009 and rows 1 to 5, so the 1000 in row 6 adds nothing. A row's
// amount in 4002801 is multiplied by the weights of the fields 4002802 to 4002806 that exist, even
// empty ones: 10 with 4002806 gives 60. Fractions are dropped, as 3 × 2.5 = 7.5 gives 7. An amount
// without such a field gives "0", a negative total is not written, and an existing target stays.
const ZweiteFall zweiteFaelle[] = {
    {"M 2008", 2008, {{"4002203", "1"}}, "1", nullptr},
    {"M 2009", 2009, {{"4002203", ""}}, "1", nullptr},
    {"M 2007", 2007, {{"4002203", "1"}}, nullptr, nullptr},
    {"M 2010", 2010, {{"4002203", "1"}}, nullptr, nullptr},
    {"M Ziel da", 2008, {{"4002203", "1"}, {"4002204", "7"}}, "7", nullptr},
    {"M Quelle in Zeile 2", 2008, {{"4002203/2", "1"}}, nullptr, nullptr},
    {"W 54", 2008, {{"4002801", "10"}, {"4002803", "X"}, {"4002805", "X"}}, nullptr, "54"},
    {"W 4", 2008, {{"4002801/2", "3"}, {"4002803/2", ""}}, nullptr, "4"},
    {"W alle Merkmale",
     2005,
     {{"4002801", "1"}, {"4002802", ""}, {"4002803", ""}, {"4002804", ""}, {"4002805", ""}, {"4002806", ""}},
     nullptr,
     "14"},
    {"W 2,5", 2008, {{"4002801/5", "3"}, {"4002804/5", ""}}, nullptr, "7"},
    {"W ohne Merkmal", 2008, {{"4002801", "10"}}, nullptr, "0"},
    {"W Merkmal ohne Betrag", 2008, {{"4002801", "10"}, {"4002802", ""}, {"4002806/2", ""}}, nullptr, "10"},
    {"W nur Zeile 6", 2008, {{"4002801/6", "1000"}, {"4002806/6", ""}}, nullptr, nullptr},
    {"W negativ", 2008, {{"4002801", "-5"}, {"4002802", ""}}, nullptr, nullptr},
    {"W Ziel da", 2008, {{"4002807", "1"}, {"4002801", "10"}, {"4002802", ""}}, nullptr, "1"},
    {"W 1999", 1999, {{"4002801", "10"}, {"4002806", ""}}, nullptr, "60"},
    {"W 2001", 2001, {{"4002801", "10"}, {"4002806", ""}}, nullptr, "60"},
    {"W 2009", 2009, {{"4002801", "10"}, {"4002806", ""}}, nullptr, "60"},
    {"W 2010", 2010, {{"4002801", "10"}, {"4002806", ""}}, nullptr, nullptr},
    {"M und W",
     2008,
     {{"4002203", "1"},
      {"4002801", "10"},
      {"4002803", "X"},
      {"4002801/2", "10"},
      {"4002805/2", "X"},
      {"4002801/6", "1000"},
      {"4002806/6", "X"}},
     "1",
     "54"},
};

TEST(Folgeberechnung, MerkmalUndGewichteteSumme) {
    for (const ZweiteFall& f : zweiteFaelle) {
        Rechner r(f.jahr, f.felder);
        r.zweite();
        pruefeWert(r.wert("4002204"), f.merkmal, std::string(f.name) + " 4002204");
        pruefeWert(r.wert("4002807"), f.summe, std::string(f.name) + " 4002807");
        EXPECT_TRUE(r.lauf.ergebnis.meldungen().empty());
    }
}

TEST(Folgeberechnung, FragenDesMerkmals) {
    // The year is tested before any field: in 2010 neither part applies, and not one question is
    // asked.
    Rechner r(2010, {{"4002203", "1"}});
    r.zweite();
    EXPECT_TRUE(r.fall.fragen.empty());
    // The weighted sum asks for its target once, not per row like the column sums, and with no
    // amount in a row it does not go on to ask for the fields that carry the weights.
    Rechner m(2008, {{"4002204", "1"}});
    m.zweite();
    // Both questions, also when the target is already there; then W's target.
    EXPECT_EQ(m.fall.fragen, (std::vector<std::string>{"4002204/1/1", "4002203/1/1", "4002807/1/1", "4002801/1/1",
                                                       "4002801/2/1", "4002801/3/1", "4002801/4/1", "4002801/5/1"}));
}

}  // namespace
}  // namespace pluvik
