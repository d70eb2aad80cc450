// The field access with Zeile and Instanz as numbers asks the case exactly what the text form
// asks, and answers the same.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "quor/data/feld_schluessel.h"
#include "rules/primitive.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FeldSchluessel;

// Records every presence and value question as "art feld/instanz/zeile".
class FragenderFall : public quor::data::QuorErklSteuerFall {
public:
    // An ordinary case underneath: the overrides only note the question and pass it on, so the
    // answers are those of the base class.
    FragenderFall()
        : QuorErklSteuerFall(
              quor::data::Fallkennung(quor::data::OrdnungsbegriffTeile{"2801012345678", "", ""},
                                      quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY")),
              test::basisKopf()) {}

    bool istFeldVorhanden(int reserviert, std::string_view feld, int instanz, int zeile) const override {
        fragen.push_back("v " + adresse(feld, instanz, zeile));
        return QuorErklSteuerFall::istFeldVorhanden(reserviert, feld, instanz, zeile);
    }
    const std::string& getWert(bool* flag, std::string_view feld, int instanz, int zeile) const override {
        fragen.push_back("w " + adresse(feld, instanz, zeile));
        return QuorErklSteuerFall::getWert(flag, feld, instanz, zeile);
    }
    // Takes Instanz before Zeile, as FeldSchluessel does.
    void setze(const std::string& feld, int instanz, int zeile, const std::string& wert) {
        setWert(FeldSchluessel(feld, instanz, zeile), wert, true);
    }

    // Mutable because the overridden questions are const and still have to add to the log.
    mutable std::vector<std::string> fragen;

private:
    // Writes Instanz before Zeile, the reverse of what test::meldungen prints: "4003701/1/99" here
    // is Zeile 99 of Instanz 1, while "4003701/3/2" in a report is Zeile 3 of Instanz 2.
    static std::string adresse(std::string_view feld, int instanz, int zeile) {
        return std::string(feld) + "/" + std::to_string(instanz) + "/" + std::to_string(zeile);
    }
};

class FeldzugriffZahlform : public ::testing::Test {
protected:
    // One field at places that tell the coordinates apart: Zeile 3 exists only under Instanz 2,
    // Zeile 7 is present but empty, and Zeile 0 and INT_MAX are the edges that wildcards and very
    // large texts lead to.
    void SetUp() override {
        fall.setze("4003701", 1, 1, "30100");
        fall.setze("4003701", 1, 99, "00042");
        fall.setze("4003701", 1, 7, "");
        fall.setze("4003701", 2, 3, "-12");
        fall.setze("4003701", 1, 0, "5");
        fall.setze("4003701", 1, INT_MAX, "9");
    }
    FragenderFall fall;
    quor::data::PruefErgebnis ergebnis;
    // Refers to the case and the collector, so it is declared after both and is set up once they
    // exist.
    Feldzugriff lauf{fall, ergebnis};
};

// Conversion reads the leading number and ignores what follows: "1x" gives 1. Texts without one,
// wildcards included, give 0, which the case treats as any coordinate. Values beyond int stop at
// its limits: "2147483648" gives INT_MAX and does not wrap round to a negative row.
TEST(FeldzugriffKoordinate, WieString2LongInnerhalbVonInt) {
    const struct {
        const char* text;
        int zahl;
    } faelle[] = {
        {"01", 1},
        {"09", 9},
        {"10", 10},
        {"99", 99},
        {"00", 0},
        {"00001", 1},
        {"00002", 2},
        {"1", 1},
        {"001", 1},
        {"", 0},
        {"?", 0},
        {"??", 0},
        {"?????", 0},
        {"+3", 3},
        {" 7", 7},
        {"-5", -5},
        {"1x", 1},
        {"x1", 0},
        {"0000000001", 1},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"123456789", 123456789},
    };
    for (const auto& f : faelle) EXPECT_EQ(koordinate(f.text), f.zahl) << '"' << f.text << '"';
}

// Amounts of plain digits are read without the host's conversion, every other text by it: the
// number is string2Int64's in every case.
TEST(FeldzugriffGanzzahl, WieString2Int64) {
    // Eighteen digits are the limit for the short way, since 999999999999999999 still fits into 64
    // bits whatever the digits are, while a number of nineteen may not. The text with a zero byte
    // inside is given its length of 4, as it would otherwise end after "12".
    const std::string texte[] = {
        // Plain digits, up to 18 of them.
        "",
        "0",
        "7",
        "30100",
        "00042",
        "000000000000000000",
        "999999999999999999",
        // More digits, signs, blanks and other characters: the host's conversion.
        "1000000000000000000",
        "9223372036854775807",
        "9223372036854775808",
        "99999999999999999999999",
        "-9223372036854775808",
        "-9223372036854775809",
        "-12",
        "+12",
        " 12",
        "\t12",
        "12 ",
        "12a",
        "a12",
        "1.5",
        "1,5",
        "-",
        "+",
        " ",
        "/",
        ":",
        "\xB2",
        "1\xFF",
        std::string("12\0"
                    "3",
                    4),
        std::string(1, '\0'),
    };
    for (const std::string& text : texte)
        EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts(text), quor::common::string2Int64(text)) << '"' << text << '"';
    // Every length up to past 64 bits, all digits and with one other character at each place (the
    // bytes just outside '0' to '9' among them).
    const std::string ziffern = "98765432109876543210987";
    // Goes up to 23 digits, well past the 19 of the largest 64-bit number, so the change from one
    // way of reading to the other and the overflow are both crossed.
    for (std::size_t laenge = 1; laenge <= ziffern.size(); ++laenge) {
        const std::string text = ziffern.substr(0, laenge);
        EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts(text), quor::common::string2Int64(text)) << text;
        // Eight characters at each place of each length make 2208 altered texts. A minus sign in
        // front of "98" gives "-8", a valid negative number; further in, it is a foreign
        // character.
        for (std::size_t stelle = 0; stelle < laenge; ++stelle)
            for (const char anderes : {'/', ':', ' ', '-', 'a', '\0', '\xFF', '\x80'}) {
                std::string mit = text;
                mit[stelle] = anderes;
                EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts(mit), quor::common::string2Int64(mit))
                    << text << " mit " << static_cast<int>(anderes) << " an " << stelle;
            }
    }
    // Texts of four and eight digits are held against std::stoll, so the result does not rest on
    // string2Int64 alone. Base 10 is its default, so leading zeros do not make a number octal.
    for (const std::string text : {"0000", "9999", "00000000", "99999999", "10000000", "00000001", "1000", "0001"})
        EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts(text), std::stoll(text)) << text;
    EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts("999999999999999999"), 999999999999999999);
    // One more than the largest value stays at INT64_MAX.
    EXPECT_EQ(feldzugriff_intern::ganzzahlDesTexts("9223372036854775808"), INT64_MAX);
}

TEST_F(FeldzugriffZahlform, VorhandenUndZahlFragenWieDieTextform) {
    // Twelve rows and five Instanz texts give 60 pairs, among them wildcards, an empty text, a
    // negative row and one with a trailing letter.
    const char* const zeilen[] = {"01", "99", "07", "03", "00", "1", "001", "??", "", "2147483647", "-1", "5x"};
    const char* const instanzen[] = {"00001", "00002", "1", "?????", "00000"};
    for (const char* zeile : zeilen) {
        for (const char* instanz : instanzen) {
            SCOPED_TRACE(std::string(zeile) + " " + instanz);
            fall.fragen.clear();
            const bool daText = feldVorhanden(lauf, "4003701", zeile, instanz);
            const std::int64_t zahlText = feldWertGanzzahl(lauf, "4003701", zeile, instanz);
            // Copied before the log is cleared for the number form.
            const std::vector<std::string> fragenText = fall.fragen;

            fall.fragen.clear();
            const bool daZahl = feldVorhandenAn(lauf, "4003701", koordinate(zeile), koordinate(instanz));
            const std::int64_t zahlZahl = feldWertGanzzahlAn(lauf, "4003701", koordinate(zeile), koordinate(instanz));
            EXPECT_EQ(daZahl, daText);
            EXPECT_EQ(zahlZahl, zahlText);
            // Equal answers would not be enough: the same questions must come in the same order,
            // so a lookup that was added or dropped shows up here.
            EXPECT_EQ(fall.fragen, fragenText);
        }
    }
}

TEST_F(FeldzugriffZahlform, WerteDerZeilen) {
    // The last column lists the questions expected. An absent field costs one, a present field
    // two, even when its value is empty.
    const struct {
        int zeile;
        int instanz;
        std::int64_t zahl;
        std::vector<std::string> fragen;
    } faelle[] = {
        {1, 1, 30100, {"v 4003701/1/1", "w 4003701/1/1"}},
        {99, 1, 42, {"v 4003701/1/99", "w 4003701/1/99"}},
        {7, 1, 0, {"v 4003701/1/7", "w 4003701/1/7"}},  // present, empty
        {8, 1, 0, {"v 4003701/1/8"}},                   // absent: the value is not asked
        {3, 2, -12, {"v 4003701/2/3", "w 4003701/2/3"}},
        {3, 1, 0, {"v 4003701/1/3"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        fall.fragen.clear();
        // Zeile 3 shows the Instanz at work: under Instanz 2 it holds -12, under Instanz 1 it is
        // absent and reads as 0.
        EXPECT_EQ(feldWertGanzzahlAn(lauf, "4003701", f.zeile, f.instanz), f.zahl);
        EXPECT_EQ(fall.fragen, f.fragen);
    }
    // The default Instanz is the first.
    fall.fragen.clear();
    EXPECT_TRUE(feldVorhandenAn(lauf, "4003701", 99));
    EXPECT_EQ(fall.fragen, std::vector<std::string>{"v 4003701/1/99"});
}

TEST_F(FeldzugriffZahlform, ListenprimitiveFragenWieDieTextform) {
    // Only the middle field has entries, so a primitive that stops early leaves a different log
    // from one that goes through the whole list.
    const FeldListe liste{"4003702", "4003701", "4004302"};
    const char* const zeilen[] = {"01", "03", "99", "1", "??"};
    for (const char* zeile : zeilen) {
        for (const char* instanz : {"00001", "00002"}) {
            for (bool soll : {false, true}) {
                SCOPED_TRACE(std::string(zeile) + " " + instanz + " " + (soll ? "soll" : "nicht"));
                fall.fragen.clear();
                // Both text calls write into one log, so the number calls below have to run in the
                // same order. With soll false the primitives look for absent fields.
                const bool irgendeinText = irgendeinFeldVorhandenGleich(lauf, liste, zeile, instanz, soll);
                const bool alleText = alleFelderVorhandenGleich(lauf, liste, zeile, instanz, soll);
                const std::vector<std::string> fragenText = fall.fragen;

                fall.fragen.clear();
                const int zeileNr = koordinate(zeile);
                const int instanzNr = koordinate(instanz);
                // The same names as above, chosen by argument type: integers for Zeile and Instanz
                // select the number form.
                EXPECT_EQ(irgendeinFeldVorhandenGleich(lauf, liste, zeileNr, instanzNr, soll), irgendeinText);
                EXPECT_EQ(alleFelderVorhandenGleich(lauf, liste, zeileNr, instanzNr, soll), alleText);
                EXPECT_EQ(fall.fragen, fragenText);
            }
        }
    }
}

// The table primitives convert their Instanz text once and still ask every (field, row) pair.
TEST_F(FeldzugriffZahlform, TabellenprimitiveMitInstanztext) {
    // The number beside each field is its count of rows: three for 4003701 and one for 4003501
    // make the four questions checked below. The entries at rows 7 and 99 lie outside the table
    // and are not reported.
    const FeldZeilenTabelle tabelle{{"4003701", 3}, {"4003501", 1}};
    const struct {
        const char* instanz;
        bool keines;
        std::vector<std::string> meldungen;
    } faelle[] = {
        {"00001", false, {"40400 4003701/1/1"}},
        {"00002", false, {"40400 4003701/3/2"}},
        {"1", false, {"40400 4003701/1/1"}},
        {"00003", true, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.instanz);
        fall.fragen.clear();
        // The collector belongs to the fixture and would otherwise still hold the reports of the
        // case before.
        ergebnis.leeren();
        EXPECT_EQ(keinFeldVorhanden(lauf, tabelle, f.instanz), f.keines);
        // All four questions are asked even when the answer is already settled by a field found.
        // The assertion also protects front() below from an empty log.
        ASSERT_EQ(fall.fragen.size(), 4u);
        // The question for 4003501 comes first although the table names it second.
        EXPECT_EQ(fall.fragen.front(), std::string("v 4003501/") + std::to_string(koordinate(f.instanz)) + "/1");
        // Runs after the log has been checked, so whatever it asks does not count towards the
        // four. For "00002" it reports row 3, the only one of the table's rows with an entry
        // there.
        meldeAnVorhandenenZeilen(lauf, tabelle, f.instanz, 40400);
        EXPECT_EQ(test::meldungen(ergebnis), f.meldungen);
    }
}

}  // namespace
}  // namespace pluvik
