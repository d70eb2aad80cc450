/*
 * Checks the German wording of numbers, field addresses and the values behind a report. The tests
 * go from small parts to larger ones: single numbers and the notices for wrong input, then fields
 * with their rows, then one value with its origin and comparison, then the bracket that joins
 * several values. The last two ask when that bracket would merely repeat the text, and compare the
 * words exported as JSON with the functions that give the same words. The expected strings are
 * exact, so a changed blank or comma fails here.
 */
#include "io/anzeige.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

// Values and fields as a clerk reads them.
namespace pluvik::io {
namespace {

TEST(Anzeige, GanzeZahlenMitTausenderpunkt) {
    // The points are set in the text itself, counted from the right and after the sign. The last
    // entry is the smallest 64-bit integer, whose amount without the sign would not fit in the
    // same type.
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
    // The letter decides how the same digits appear: 'N' and 'F' get points, 'A' and a blank do
    // not. A text that is not a canonical whole number is put in quotes, so "007" in a number
    // field shows the reader exactly what was entered.
    EXPECT_EQ(wertAnzeige("20000", 'F'), "20.000");
    EXPECT_EQ(wertAnzeige("2801112345678", 'A'), "2801112345678");
    EXPECT_EQ(wertAnzeige("20000", ' '), "20000");
    EXPECT_EQ(wertAnzeige("007", 'N'), "\"007\"");
    EXPECT_EQ(wertAnzeige("12,5", 'F'), "\"12,5\"");
    EXPECT_EQ(wertAnzeige("", 'N'), "\"\"");
    // The input byte 0xDF is the Latin-1 "ß" and comes out as UTF-8. The literal is split because
    // "\xDFe" would be read as one longer hex escape that takes in the "e".
    EXPECT_EQ(wertAnzeige("Stra\xDF"
                          "e",
                          'A'),
              "\"Straße\"");
}

TEST(Anzeige, FormatInDenWortenDerHinweise) {
    // 'G' shares the rule of 'N', and '%' that of 'F'. Letters for text have no rule about digits,
    // only the word "Text".
    const std::pair<char, const char*> faelle[] = {
        {'N', "ganze Zahl: nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. 30000"},
        {'G', "ganze Zahl: nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. 30000"},
        {'%', "Dezimalzahl: Ziffern mit höchstens einem Komma oder Punkt, z. B. 1234,56"},
        {'F', "Dezimalzahl: Ziffern mit höchstens einem Komma oder Punkt, z. B. 1234,56"},
        {'A', "Text"},
        {' ', "Text"},
    };
    for (const auto& [buchstabe, worte] : faelle) {
        EXPECT_EQ(formatInWorten(buchstabe), worte) << buchstabe;
        // A notice names the same rule for its letter.
        if (buchstabe != 'A' && buchstabe != ' ') {
            // Takes the part after the colon, for 'N' from "nur Ziffern" on. "Text" has no colon:
            // find would return npos, and npos + 2 wraps round to 1, so the letters for text must
            // be skipped before this line.
            const std::string regel = std::string(worte).substr(std::string(worte).find(": ") + 2);
            EXPECT_NE(hinweisText({"4003501/1/1", "x y", buchstabe}).find(regel), std::string::npos) << buchstabe;
        }
    }
}

// Rows as the form writes them, in two digits; the row of a field the catalogue reads over rows
// also when it is the first.
TEST(Anzeige, FelderUndZeilenWieImVordruck) {
    // Each entry is the field number, the row and the instance. Instance 1 is left out and a
    // higher one is named. Row 1 is named for 4003701 but not for 4003501, which has no rows. The
    // seven question marks stand for a report on the whole declaration.
    const std::pair<quor::data::GemeldetesFeld, const char*> faelle[] = {
        {{"???????", -1, -1}, "(Erklärung)"},
        {{"4003701", 3, 1}, "4003701 Zeile 03"},
        {{"4003701", 1, 1}, "4003701 Zeile 01"},
        {{"4002803", 5, 1}, "4002803 Zeile 05"},
        {{"4003701", 99, 1}, "4003701 Zeile 99"},
        {{"4003501", 1, 1}, "4003501"},
        {{"4001601", 2, 1}, "4001601 Zeile 02"},
        {{"0200003", 12, 2}, "0200003 Zeile 12 Instanz 2"},
        {{"4009201", 1, 3}, "4009201 Instanz 3"},
        // A report at any Zeile or Instanz of its field (the host's -1).
        {{"4003701", -1, -1}, "4003701 jede Zeile jede Instanz"},
        {{"4003501", -1, 1}, "4003501 jede Zeile"},
        {{"4003701", 4, -1}, "4003701 Zeile 04 jede Instanz"},
    };
    for (const auto& [feld, text] : faelle) EXPECT_EQ(feldAnzeige(feld), text);
    EXPECT_EQ(zeileText(3), "Zeile 03");
    // Two digits are the least width, not a limit.
    EXPECT_EQ(zeileText(100), "Zeile 100");
    EXPECT_EQ(adressAnzeige("4003701/17/1"), "4003701 Zeile 17");
    // A text that is not of the form field/row/instance is returned unchanged, while wertName
    // below turns the same header entry into its readable name.
    EXPECT_EQ(adressAnzeige("fall.angabeB"), "fall.angabeB");
    EXPECT_EQ(wertName("fall.angabeB"), "Angabe B");
    // The second argument is the field the report is made at. Its number is already in front of
    // the line, so the row is enough. For 4003501, which has no rows, nothing would be left, and
    // the number stays.
    EXPECT_EQ(wertName("4003701/3/1", "4003701"), "Zeile 03");
    EXPECT_EQ(wertName("4003701/3/1", "4003702"), "4003701 Zeile 03");
    EXPECT_EQ(wertName("4003501/1/1", "4003501"), "4003501");
}

// What the rule read beside what was entered, and what it compared with.
TEST(Anzeige, GelesenUndErwartet) {
    struct Fall {
        MeldungsWert wert;
        const char* anzeige;
        const char* text;
    };
    // The members are the address, the value as entered, its origin, the letter and, where it
    // differs, the value the rule read. The point is read as a decimal point, so "30.000" is 30
    // and not thirty thousand; the display has to show both.
    MeldungsWert gelesen{"4003601/1/1", "30.000", Herkunft::eingabe, 'N', "30"};
    MeldungsWert geaendert{"4005201/1/1", "12.50", Herkunft::geaendert, 'P', "12"};
    MeldungsWert mindestens{"4003701/3/1", "25565", Herkunft::erwartet, 'N'};
    mindestens.vergleich = Vergleich::mindestens;
    MeldungsWert hoechstens{"4004411/1/1", "-5", Herkunft::erwartet, 'N'};
    hoechstens.vergleich = Vergleich::hoechstens;
    // An expected value is held with a decimal point and shown in German form: 1400.5 becomes
    // "1.400,5". Without one of the other comparisons no word stands before it.
    MeldungsWert gewichtet{"4002807/1/1", "1400.5", Herkunft::erwartet, 'N'};
    MeldungsWert endung{"4001103/1/1", "2003", Herkunft::erwartet, 'A'};
    endung.vergleich = Vergleich::endetAuf;
    // The two columns differ where the origin has to be told: the longer text adds "(geändert)" or
    // "(berechnet)", the shorter one leaves it out because it can be shown elsewhere.
    const Fall faelle[] = {
        {gelesen, "eingetragen \"30.000\", gelesen als 30", "eingetragen \"30.000\", gelesen als 30"},
        {geaendert, "\"12.50\", gelesen als 12", "\"12.50\" (geändert), gelesen als 12"},
        {{"4003702/1/1", "50000", Herkunft::berechnet, 'N'}, "50.000", "50.000 (berechnet)"},
        {{"4003701/1/1", std::nullopt, Herkunft::fehlt, 'N'}, "fehlt", "fehlt"},
        {mindestens, "mindestens 25.565", "mindestens 25.565"},
        {hoechstens, "höchstens -5", "höchstens -5"},
        {gewichtet, "1.400,5", "1.400,5"},
        {endung, "endet auf 2003", "endet auf 2003"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.anzeige);
        EXPECT_EQ(wertAnzeige(f.wert), f.anzeige);
        EXPECT_EQ(wertText(f.wert), f.text);
    }
    EXPECT_EQ(herkunftText(Herkunft::erwartet), "erwartet");
    // Of these, the text is for readers and the name is the key used in JSON. They happen to agree
    // for this origin; for eingabe the text is "eingegeben".
    EXPECT_EQ(herkunftName(Herkunft::erwartet), "erwartet");
    // The key is written in ASCII, unlike the displayed word "höchstens".
    EXPECT_EQ(vergleichName(Vergleich::hoechstens), "hoechstens");
    // Tiny remainders of binary arithmetic vanish: 0.7000000000001 reads "0,7", and
    // 1400.0000000000002 reads "1.400" with no comma. Real decimals stay, as in -12,125. The value
    // -0.25 keeps its sign although its whole part is 0.
    EXPECT_EQ(deutscheDezimalzahl(0.7000000000001), "0,7");
    EXPECT_EQ(deutscheDezimalzahl(-12.125), "-12,125");
    EXPECT_EQ(deutscheDezimalzahl(-0.25), "-0,25");
    EXPECT_EQ(deutscheDezimalzahl(1400.0000000000002), "1.400");
    EXPECT_EQ(deutscheDezimalzahl(1234567.5), "1.234.567,5");
}

TEST(Anzeige, WerteHinterDemText) {
    // The example: the value of the report's own field in its row.
    EXPECT_EQ(werteKlammer({{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}}, "4003701"), "(Zeile 03: 20.000)");
    // The order of the list is kept. The reported field 4003702 has no rows and so keeps its
    // number, the rows of the other field are named with it, and a missing value reads "4003601
    // fehlt" without a colon.
    EXPECT_EQ(werteKlammer({{"4003702/1/1", "50000", Herkunft::berechnet, 'N'},
                            {"4003701/3/1", "20000", Herkunft::eingabe, 'N'},
                            {"4003701/17/1", "30000", Herkunft::eingabe, 'N'},
                            {"4003601/1/1", std::nullopt, Herkunft::fehlt}},
                           "4003702"),
              "(4003702: 50.000 (berechnet), 4003701 Zeile 03: 20.000, 4003701 Zeile 17: 30.000, 4003601 fehlt)");
    // No letter is given here, so the 7 stands as it is. "ABC" gets quotes because it is not a
    // number.
    EXPECT_EQ(werteKlammer({{"4003701/1/1", "7", Herkunft::geaendert}, {"0200003/12/2", "ABC", Herkunft::eingabe}},
                           "4003701"),
              "(Zeile 01: 7 (geändert), 0200003 Zeile 12 Instanz 2: \"ABC\")");
    // Header entries appear under their readable names. The report has no field, hence the empty
    // second argument.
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
              "(Zeile 02: 1.000, 4002802 Zeile 02, 4002803 Zeile 02 und 4002804 Zeile 02 fehlen, Angabe B: 1, "
              "4000101 und 4000201 fehlen)");
    // A single missing field takes the singular verb; two or more side by side take "fehlen".
    EXPECT_EQ(werteKlammer({{"4000101/1/1", std::nullopt, Herkunft::fehlt}}, ""), "(4000101 fehlt)");
    // Without values the result is empty, not a pair of empty brackets, so a caller can append it
    // to the text as it is. The same holds below when the text already states each value.
    EXPECT_EQ(werteKlammer({}, "4003701"), "");
    // What the text states is left out: the value it names, the expected value.
    MeldungsWert genannt{"4003701/3/1", "20000", Herkunft::eingabe, 'N'};
    genannt.imText = true;
    MeldungsWert erwartet{"4003701/3/1", "25565", Herkunft::erwartet, 'N'};
    erwartet.imText = true;
    EXPECT_EQ(werteKlammer({genannt, erwartet}, "4003701"), "");
    EXPECT_EQ(werteKlammer({genannt, {"4003601/1/1", "30.000", Herkunft::eingabe, 'N', "30"}}, "4003701"),
              "(4003601: eingetragen \"30.000\", gelesen als 30)");
    // Once the text does not state it, the expected value appears and is marked "erwartet", so
    // that it is not taken for what was entered in row 03.
    erwartet.imText = false;
    EXPECT_EQ(werteKlammer({erwartet}, "4003701"), "(Zeile 03 erwartet: 25.565)");
}

TEST(Anzeige, WerteDieNurDenTextWiederholen) {
    const MeldungsWert fehlt4000402{"4000402/1/1", std::nullopt, Herkunft::fehlt};
    const MeldungsWert fehlt4000401{"4000401/1/1", std::nullopt, Herkunft::fehlt};
    const MeldungsWert da4000601{"4000601/1/1", "1", Herkunft::eingabe};
    MeldungsWert daImText = da4000601;
    daImText.imText = true;
    struct Fall {
        std::vector<MeldungsWert> werte;
        std::string text;
        bool nurImText;
    };
    // The answer is true when the text already tells each value. A missing field counts as told if
    // the text has its number and the word "fehlt"; another value counts if it is marked imText.
    // One value that is still to be shown makes the whole list false, and so does an empty list,
    // which repeats nothing.
    const Fall faelle[] = {
        {{fehlt4000402}, "Pflichtfeld 4000402 fehlt", true},
        {{fehlt4000402, fehlt4000401}, "4000401 und 4000402 fehlen beide", false},  // no "fehlt"
        {{fehlt4000402}, "Pflichtfeld 4000401 fehlt", false},                       // another field
        {{fehlt4000402, da4000601}, "Pflichtfeld 4000402 fehlt", false},            // a value to show
        {{}, "Pflichtfeld 4000402 fehlt", false},
        {{daImText}, "4000601 ist angegeben", true},  // stated by the text
        {{daImText, da4000601}, "4000601 ist angegeben", false},
    };
    for (const Fall& f : faelle) EXPECT_EQ(werteNurImText(f.werte, f.text), f.nurImText) << f.text;
}

// The words as JSON for a front end that shows results itself: the same the text output and the
// reports use, for every origin, comparison and named header entry.
TEST(Anzeige, WoerterAlsJsonWieInDenBerichten) {
    const boost::json::object woerter = boost::json::parse(anzeigeWoerterJson()).as_object();
    const boost::json::object& herkunft = woerter.at("herkunft").as_object();
    // Together with the loop over the five origins this rules out a further or misspelt key.
    EXPECT_EQ(herkunft.size(), 5u);
    for (const Herkunft h :
         {Herkunft::eingabe, Herkunft::geaendert, Herkunft::berechnet, Herkunft::fehlt, Herkunft::erwartet})
        EXPECT_EQ(herkunft.at(herkunftName(h)).as_string(), herkunftText(h));
    EXPECT_EQ(herkunft.at("eingabe").as_string(), "eingegeben");
    const boost::json::object& vergleich = woerter.at("vergleich").as_object();
    EXPECT_EQ(vergleich.at("hoechstens").as_string(), "höchstens");
    // Equality has no word of its own: the key exists, so a front end can look it up, but nothing
    // is put before the value.
    EXPECT_EQ(vergleich.at("gleich").as_string(), "");
    const boost::json::object& kopf = woerter.at("kopf").as_object();
    // Goes over the members the JSON has, so it would not notice one that is absent. The two
    // lookups below pin the entries for angabeB and vorsatzCode.
    for (const auto& [mitglied, name] : kopf) EXPECT_EQ(name.as_string(), kopfName(mitglied)) << mitglied;
    EXPECT_EQ(kopf.at("angabeB").as_string(), "Angabe B");
    EXPECT_EQ(kopf.at("vorsatzCode").as_string(), "Vorsatzkennung");
    EXPECT_EQ(woerter.at("erklaerung").as_string(), feldAnzeige({"???????", -1, -1}));
    // The JSON gives the bare word; a front end has to add the blank and the row in two digits
    // itself to get the same text.
    EXPECT_EQ(std::string(woerter.at("zeile").as_string()) + " 03", zeileText(3));
    EXPECT_EQ(woerter.at("hinweis").as_string(), "Hinweis");
    EXPECT_EQ(woerter.at("gelesenAls").as_string(), "gelesen als");
    EXPECT_EQ(woerter.at("streng").as_string(), strengGrund());
    EXPECT_EQ(woerter.at("nichtBestanden").as_string(), "nicht bestanden");
    EXPECT_EQ(woerter.at("eingabefehler").as_string(), "Eingabefehler");
}

}  // namespace
}  // namespace pluvik::io
