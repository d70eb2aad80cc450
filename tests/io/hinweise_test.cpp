#include "io/hinweise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "io/anzeige.h"
#include "rules/datumsfelder.h"
#include "rules/katalog.h"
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
    // The form in words with an example, never the letter; what the rules read instead.
    EXPECT_EQ(hinweisText(hinweise[1]), "\"60 000\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und "
                                        "Leerzeichen, z. B. 30000); gelesen als 60");
    EXPECT_EQ(hinweisText(hinweise[2]), "\"60.000,00\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und "
                                        "Leerzeichen, z. B. 30000); gelesen als 60");
    EXPECT_EQ(hinweisText(hinweise[3]), "\"zwölf\" ist keine Dezimalzahl (Ziffern mit höchstens einem Komma oder "
                                        "Punkt, z. B. 1234,56); gelesen als 0");
    EXPECT_EQ(hinweisText(Hinweis{"4002807/1/1", "1.234,56", 'F'}),
              "\"1.234,56\" ist keine Dezimalzahl (Ziffern mit höchstens einem Komma oder Punkt, z. B. 1234,56); "
              "gelesen als 1,234");
    EXPECT_EQ(hinweisText(Hinweis{"4003601/1/1", "-123456abc", 'N'}),
              "\"-123456abc\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. 30000); "
              "gelesen als -123.456");
    for (const Hinweis& h : hinweise) EXPECT_EQ(hinweisText(h).find("Format"), std::string::npos) << hinweisText(h);
}

// The catalogue's date and period fields get a notice for a text that is no date or period of their
// form, or one that does not exist; the rules read them whatever the field-format table says.
TEST(Hinweise, DatumUndZeitraumDieEsNichtGibt) {
    struct Fall {
        const char* feld;
        const char* wert;
        int jahr;
        const char* text;  // none: no notice
    };
    const Fall faelle[] = {
        {"4001103", "31.12.2008", 2008, nullptr},
        {"4001103", "29.02.2008", 2008, nullptr},
        {"4001103", "", 2008, nullptr},
        {"4001103", "31.02.2006", 2006,
         "\"31.02.2006\" ist kein gültiges Datum: der Februar 2006 hat 28 Tage (z. B. 31.12.2006)"},
        {"4001103", "29.02.2005", 2005,
         "\"29.02.2005\" ist kein gültiges Datum: der Februar 2005 hat 28 Tage (z. B. 31.12.2005)"},
        {"4001103", "31.04.2004", 2004,
         "\"31.04.2004\" ist kein gültiges Datum: der April 2004 hat 30 Tage (z. B. 31.12.2004)"},
        {"4001103", "15.13.2008", 2008,
         "\"15.13.2008\" ist kein gültiges Datum: einen Monat 13 gibt es nicht (z. B. 31.12.2008)"},
        {"4001103", "00.12.2008", 2008,
         "\"00.12.2008\" ist kein gültiges Datum: einen Tag 0 gibt es nicht (z. B. 31.12.2008)"},
        {"4001103", "2008-13-45", 2008, "\"2008-13-45\" ist kein Datum der Form Tag.Monat.Jahr (z. B. 31.12.2008)"},
        {"4001103", "1.1.2008", 2008, "\"1.1.2008\" ist kein Datum der Form Tag.Monat.Jahr (z. B. 31.12.2008)"},
        {"4001103", " 31.12.2008", 2008, "\" 31.12.2008\" ist kein Datum der Form Tag.Monat.Jahr (z. B. 31.12.2008)"},
        {"4001601", "01.02-31.12", 2008, nullptr},
        {"4001601", "01.01-29.02", 2008, nullptr},
        {"4001601", "01.02-31.02", 2008,
         "\"01.02-31.02\" ist kein gültiger Zeitraum: der Februar 2008 hat 29 Tage (z. B. 01.01-30.06)"},
        {"4001601", "01.01-29.02", 2007,
         "\"01.01-29.02\" ist kein gültiger Zeitraum: der Februar 2007 hat 28 Tage (z. B. 01.01-30.06)"},
        {"4001601", "32.01-30.06", 2007,
         "\"32.01-30.06\" ist kein gültiger Zeitraum: der Januar 2007 hat 31 Tage (z. B. 01.01-30.06)"},
        {"4001601", "01.01.-31.12.", 2007,
         "\"01.01.-31.12.\" ist kein Zeitraum der Form Tag.Monat-Tag.Monat (z. B. 01.01-30.06)"},
        {"4001601", "x", 2007, "\"x\" ist kein Zeitraum der Form Tag.Monat-Tag.Monat (z. B. 01.01-30.06)"},
        // Only where the rules read them: Zeile 01, Instanz 1.
        {"4001601/2", "01.02-31.02", 2008, nullptr},
    };
    // The fields are those the catalogue's rules read so.
    for (const Datumsfeld& d : datumsfelder) {
        const Beschreibung b = beschreibe(findeRegeln(d.fehler).front());
        EXPECT_NE(std::find(b.liest.begin(), b.liest.end(), Feldstelle(d.feld)), b.liest.end()) << d.feld;
    }
    const Feldformate ohneFormate(tabelle(""));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " " + f.wert);
        auto fall = test::baueFall(f.jahr, test::basisMit({{f.feld, f.wert}}));
        fall->schliesseEingabeAb();
        for (const Feldformate* formate : {&ohneFormate, &Feldformate::standard()}) {
            const std::vector<Hinweis> hinweise = findeHinweise(*fall, *formate);
            if (f.text == nullptr) {
                EXPECT_TRUE(hinweise.empty()) << hinweisText(hinweise.front());
                continue;
            }
            ASSERT_EQ(hinweise.size(), 1u);
            EXPECT_EQ(hinweise[0].feld, std::string(f.feld) + "/1/1");
            EXPECT_EQ(hinweise[0].wert, f.wert);
            EXPECT_EQ(hinweise[0].art,
                      std::string_view(f.feld) == "4001103" ? Hinweisart::datum : Hinweisart::zeitraum);
            EXPECT_EQ(hinweisText(hinweise[0]), f.text);
        }
    }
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
