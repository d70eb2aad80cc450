#include "io/anzeige.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Values and fields as a clerk reads them.
namespace pluvik::io {
namespace {

TEST(Anzeige, GanzeZahlenMitTausenderpunkt) {
    const std::pair<const char*, const char*> faelle[] = {
        {"0", "0"},
        {"7", "7"},
        {"999", "999"},
        {"1000", "1.000"},
        {"20000", "20.000"},
        {"25565", "25.565"},
        {"-25565", "-25.565"},
        {"1234567", "1.234.567"},
        {"-9223372036854775808", "-9.223.372.036.854.775.808"},
    };
    for (const auto& [text, erwartet] : faelle) EXPECT_EQ(deutscheGanzzahl(text), erwartet) << text;
    // Only the canonical form: anything else is shown as given.
    for (const char* text : {"", "-", "007", "+5", " 5", "5 ", "1.000", "1,5", "abc", "-0", "00"})
        EXPECT_FALSE(deutscheGanzzahl(text)) << text;
    // Thousands points only in a field of a number letter: an amount, not a tax number.
    EXPECT_EQ(wertAnzeige("20000", 'N'), "20.000");
    EXPECT_EQ(wertAnzeige("20000", 'F'), "20.000");
    EXPECT_EQ(wertAnzeige("2801112345678", 'A'), "2801112345678");
    EXPECT_EQ(wertAnzeige("20000", ' '), "20000");
    EXPECT_EQ(wertAnzeige("007", 'N'), "\"007\"");
    EXPECT_EQ(wertAnzeige("12,5", 'F'), "\"12,5\"");
    EXPECT_EQ(wertAnzeige("", 'N'), "\"\"");
    EXPECT_EQ(wertAnzeige("Stra\xDF"
                          "e",
                          'A'),
              "\"Straße\"");
}

TEST(Anzeige, FormatInDenWortenDerHinweise) {
    const std::pair<char, const char*> faelle[] = {
        {'N', "ganze Zahl: nur Ziffern, ohne Punkt, Komma und Leerzeichen"},
        {'G', "ganze Zahl: nur Ziffern, ohne Punkt, Komma und Leerzeichen"},
        {'%', "Zahl: Ziffern mit höchstens einem Komma oder Punkt"},
        {'F', "Zahl: Ziffern mit höchstens einem Komma oder Punkt"},
        {'A', "Text"},
        {' ', "Text"},
    };
    for (const auto& [buchstabe, worte] : faelle) {
        EXPECT_EQ(formatInWorten(buchstabe), worte) << buchstabe;
        // A notice names the same rule for its letter.
        if (buchstabe != 'A' && buchstabe != ' ') {
            const std::string regel = std::string(worte).substr(std::string(worte).find(": ") + 2);
            EXPECT_NE(hinweisText({"4003501/1/1", "x y", buchstabe}).find(regel), std::string::npos) << buchstabe;
        }
    }
}

TEST(Anzeige, ErklaerungStattFragezeichen) {
    EXPECT_EQ(feldAnzeige({"???????", -1, -1}), "(Erklärung)");
    EXPECT_EQ(feldAnzeige({"4003701", 3, 1}), "4003701/3/1");
    EXPECT_EQ(feldAnzeige({"0200003", 12, 2}), "0200003/12/2");
}

TEST(Anzeige, WerteHinterDemText) {
    // The example: the value of the report's own field in its row.
    EXPECT_EQ(werteKlammer({{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}}, "4003701"), "(Zeile 3: 20.000)");
    EXPECT_EQ(werteKlammer({{"4003702/1/1", "50000", Herkunft::berechnet, 'N'},
                            {"4003701/3/1", "20000", Herkunft::eingabe, 'N'},
                            {"4003701/17/1", "30000", Herkunft::eingabe, 'N'},
                            {"4003601/1/1", std::nullopt, Herkunft::fehlt}},
                           "4003702"),
              "(4003702: 50.000 (berechnet), 4003701 Zeile 3: 20.000, 4003701 Zeile 17: 30.000, 4003601 fehlt)");
    EXPECT_EQ(werteKlammer({{"4003701/1/1", "7", Herkunft::geaendert}, {"0200003/12/2", "ABC", Herkunft::eingabe}},
                           "4003701"),
              "(4003701: 7 (geändert), 0200003 Zeile 12 Instanz 2: \"ABC\")");
    EXPECT_EQ(
        werteKlammer({{"fall.vorsatzCode", "2", Herkunft::eingabe}, {"fall.angabeB", "200", Herkunft::eingabe}}, ""),
        "(Vorsatzkennung: 2, Angabe B: 200)");
    EXPECT_EQ(werteKlammer({{"fall.vordrucke", "ESt1A, GewSt", Herkunft::eingabe}}, ""),
              "(Vordrucke: \"ESt1A, GewSt\")");
    // Absent fields side by side are named once, in their order.
    EXPECT_EQ(werteKlammer({{"4002801/2/1", "1000", Herkunft::eingabe, 'N'},
                            {"4002802/2/1", std::nullopt, Herkunft::fehlt},
                            {"4002803/2/1", std::nullopt, Herkunft::fehlt},
                            {"4002804/2/1", std::nullopt, Herkunft::fehlt},
                            {"fall.angabeB", "1", Herkunft::eingabe},
                            {"4000101/1/1", std::nullopt, Herkunft::fehlt},
                            {"4000201/1/1", std::nullopt, Herkunft::fehlt}},
                           "4002801"),
              "(Zeile 2: 1.000, 4002802 Zeile 2, 4002803 Zeile 2 und 4002804 Zeile 2 fehlen, Angabe B: 1, "
              "4000101 und 4000201 fehlen)");
    EXPECT_EQ(werteKlammer({{"4000101/1/1", std::nullopt, Herkunft::fehlt}}, ""), "(4000101 fehlt)");
    EXPECT_EQ(werteKlammer({}, "4003701"), "");
}

TEST(Anzeige, WerteDieNurDenTextWiederholen) {
    const MeldungsWert fehlt4000402{"4000402/1/1", std::nullopt, Herkunft::fehlt};
    const MeldungsWert fehlt4000401{"4000401/1/1", std::nullopt, Herkunft::fehlt};
    const MeldungsWert da4000601{"4000601/1/1", "1", Herkunft::eingabe};
    struct Fall {
        std::vector<MeldungsWert> werte;
        std::string text;
        bool nurImText;
    };
    const Fall faelle[] = {
        {{fehlt4000402}, "Pflichtangabe 4000402 fehlt", true},
        {{fehlt4000402, fehlt4000401}, "4000401 und 4000402 fehlen beide", false},  // no "fehlt"
        {{fehlt4000402}, "Pflichtangabe 4000401 fehlt", false},                     // another field
        {{fehlt4000402, da4000601}, "Pflichtangabe 4000402 fehlt", false},          // a value to show
        {{}, "Pflichtangabe 4000402 fehlt", false},
    };
    for (const Fall& f : faelle) EXPECT_EQ(werteNurImText(f.werte, f.text), f.nurImText) << f.text;
}

}  // namespace
}  // namespace pluvik::io
