#include "io/hinweise.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/anzeige.h"
#include "support/test_fall.h"

// Which input values each format letter reads, and the notices for those it cannot.
namespace pluvik::io {
namespace {

using quor::data::FeldformatTabelle;

std::shared_ptr<const FeldformatTabelle> tabelle(const std::string& text) {
    return std::make_shared<const FeldformatTabelle>(FeldformatTabelle::leseText(text, "t.tsv"));
}

TEST(Hinweise, GuteUndSchlechteWerteJeFormatbuchstabe) {
    struct Fall {
        std::string buchstaben;
        std::vector<std::string> gut;
        std::vector<std::string> schlecht;
    };
    const Fall faelle[] = {
        {"GMNOU",
         {"0", "007", "60000", "-5", "+5", " 42 ", "\t42", "", "  ", "99999999999999999999999"},
         {"abc", "60 000", "60.000", "60.000,00", "60,5", "1e5", "1E5", "--5", "+", "-", "5-", "0x10", "٤٢",
          std::string("4\0"
                      "2",
                      3),
          "12.5", "1,5", "\xB2"}},
        {"%FPRSV",
         {"0", "12,50", "12.50", "-0.5", "+3,1", " 7 ", "", "007,00", "1234567"},
         {"abc", "1.234,56", "12,", ",5", ".5", "1e5", "12,5,0", "60 000", "- 5", "12.5 EUR"}},
        {"A 1xz", {"abc", "60 000", "1e5", "", "\x01"}, {}},
    };
    for (const Fall& f : faelle)
        for (const char b : f.buchstaben) {
            for (const std::string& wert : f.gut) EXPECT_TRUE(passtZumFormat(b, wert)) << b << " \"" << wert << "\"";
            for (const std::string& wert : f.schlecht)
                EXPECT_FALSE(passtZumFormat(b, wert)) << b << " \"" << wert << "\"";
        }
}

// The case of the issue: garbage in whole-number fields of a 2010 case, which no normalisation
// touches, and a decimal field holding text; fields without a format and those the run wrote are
// not looked at.
TEST(Hinweise, JeFeldMitWertWieEingegeben) {
    const Feldformate formate(tabelle("4003501\tN\t0\n4003601\tN\t0\n4003701\tN\t0\n4002807\tF\t0\n4000101\tA\t1\n"));
    auto fall = test::baueFall(2010, test::basisMit({{"4003501", "abc"},
                                                     {"4003601", "60 000"},
                                                     {"4003701/3", "20000"},
                                                     {"4003701/4", "60.000,00"},
                                                     {"4002807", "zw\xF6lf"},
                                                     {"4000101", "1e5 GmbH"},
                                                     {"4009999", "x"}}));
    fall->schliesseEingabeAb();
    fall->setWert(quor::data::FeldSchluessel("4003701", 1, 5), "kein Wert", true);  // written by the run
    const std::vector<Hinweis> hinweise = findeHinweise(*fall, formate);
    ASSERT_EQ(hinweise.size(), 4u);
    EXPECT_EQ(hinweise[0].feld, "4003501/1/1");
    EXPECT_EQ(hinweise[0].wert, "abc");
    EXPECT_EQ(hinweise[0].format, 'N');
    EXPECT_EQ(hinweise[1].feld, "4003601/1/1");
    EXPECT_EQ(hinweise[1].wert, "60 000");
    EXPECT_EQ(hinweise[2].feld, "4003701/4/1");
    EXPECT_EQ(hinweise[3].feld, "4002807/1/1");
    EXPECT_EQ(hinweise[3].format, 'F');
    EXPECT_EQ(
        hinweisText(hinweise[1]),
        "\"60 000\" ist keine ganze Zahl (Format N: nur Ziffern, ohne Punkt, Komma und Leerzeichen); gelesen als 60");
    EXPECT_EQ(hinweisText(hinweise[2]), "\"60.000,00\" ist keine ganze Zahl (Format N: nur Ziffern, ohne Punkt, Komma "
                                        "und Leerzeichen); gelesen als 60");
    EXPECT_EQ(hinweisText(hinweise[3]),
              "\"zwölf\" ist keine Zahl (Format F: Ziffern mit höchstens einem Komma oder Punkt); gelesen als 0");
    EXPECT_EQ(
        hinweisText(Hinweis{"4002807/1/1", "1.234,56", 'F'}),
        "\"1.234,56\" ist keine Zahl (Format F: Ziffern mit höchstens einem Komma oder Punkt); gelesen als 1,234");
    EXPECT_EQ(hinweisText(Hinweis{"4003601/1/1", "-123456abc", 'N'}),
              "\"-123456abc\" ist keine ganze Zahl (Format N: nur Ziffern, ohne Punkt, Komma und Leerzeichen); gelesen "
              "als -123.456");
}

// A value the run rewrote is judged as it was given: the rules may see a cleaned form, the
// person who typed it should hear about what was typed.
TEST(Hinweise, GeaenderterWertZaehltWieEingegeben) {
    const Feldformate formate(tabelle("4003601\tN\t0\n4003501\tN\t0\n"));
    auto fall = test::baueFall(2005, test::basisMit({{"4003601", "60 000"}, {"4003501", "007"}}));
    fall->schliesseEingabeAb();
    fall->setWert(quor::data::FeldSchluessel("4003601", 1, 1), "60000", true);
    fall->setWert(quor::data::FeldSchluessel("4003501", 1, 1), "abc", true);
    const std::vector<Hinweis> hinweise = findeHinweise(*fall, formate);
    ASSERT_EQ(hinweise.size(), 1u);
    EXPECT_EQ(hinweise[0].feld, "4003601/1/1");
    EXPECT_EQ(hinweise[0].wert, "60 000");
}

// Each thread remembers the letters it looked up; a second table, even one built where the first
// stood, is asked afresh.
TEST(Hinweise, JedeTabelleGiltFuerSich) {
    auto fall = test::baueFall(2010, test::basisMit({{"4003601", "abc"}}));
    fall->schliesseEingabeAb();
    {
        const Feldformate ganzzahl(tabelle("4003601\tN\t0\n"));
        EXPECT_EQ(findeHinweise(*fall, ganzzahl).size(), 1u);
    }
    {
        const Feldformate text(tabelle("4003601\tA\t0\n"));
        EXPECT_TRUE(findeHinweise(*fall, text).empty());
    }
    const Feldformate leer(tabelle(""));
    EXPECT_TRUE(findeHinweise(*fall, leer).empty());
    // The bundled table knows 4003601 as a whole number.
    EXPECT_EQ(Feldformate::standard().buchstabe("4003601"), 'N');
    EXPECT_EQ(findeHinweise(*fall, Feldformate::standard()).size(), 1u);
    // Keys of other lengths are asked of the table each time.
    const Feldformate lang(tabelle("40036011\tN\t0\n"));
    EXPECT_EQ(lang.buchstabe("40036011"), 'N');
    EXPECT_EQ(lang.buchstabe("400360"), ' ');
}

}  // namespace
}  // namespace pluvik::io
