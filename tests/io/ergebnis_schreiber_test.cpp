/*
 * Pins down how one result is written as a line of JSON and as readable text. Cases carry Latin-1
 * bytes and the JSON must come out as UTF-8, with boost::json as the yardstick for escapes. Two
 * helpers supply a shared case and its messages, and the tests wrap both in a FallErgebnis and
 * compare whole strings or parsed members. Further tests sweep special bytes through many
 * positions, narrow the fields written, append to filled buffers and add the optional extras.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "io/ergebnis_schreiber.h"
#include "io/latin1.h"
#include "quor/data/feld_schluessel_liste.h"

namespace pluvik::io {
namespace {

using namespace quor::data;

// The fields are deliberately not in sorted order: the expected JSON lists them as they were set
// here, with 4000101 before 0200003 before 0100076.
std::unique_ptr<QuorErklSteuerFall> beispielFall() {
    auto fall = std::make_unique<QuorErklSteuerFall>(Fallkennung(OrdnungsbegriffTeile{"2701012345678", "T\xE4il2", ""},
                                                                 Unterfallart(20), Veranlagungszeitraum(2008, "YYYY")),
                                                     FallKopf{});
    fall->setWert(FeldSchluessel("4000101", 1, 1), "Holzbau GmbH", true);
    // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
    // would become part of it.
    fall->setWert(FeldSchluessel("4000201", 1, 1),
                  "Hauptstra\xDF"
                  "e 1",
                  true);
    fall->setWert(FeldSchluessel("0200003", 2, 12), "abc", true);
    // An empty value still counts as a field and is written as "0100076/0/0":"".
    fall->setWert(FeldSchluessel("0100076", 0, 0), "", true);
    return fall;
}

// Covers the three kinds the JSON tells apart in "art": a message on the case as a whole, one on a
// list of fields and one on a single field.
void beispielMeldungen(PruefErgebnis& ergebnis) {
    ergebnis.addFehler(Fehlerart(0), Fehlernummer(10070), "");
    // The placeholder name and the two -1 go into the JSON unchanged, while the text output shows
    // "(Erklärung)" instead.
    ergebnis.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40090), FeldSchluesselListe("???????"), 0, -1, -1, "");
    ergebnis.addFeldFehler(Fehlerart(1), Fehlernummer(40093), 0, "4000905", 1, 1, "");
    ergebnis.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40169), FeldSchluesselListe("4003902;4004303"), 0, 2, 3,
                                 "");
}

TEST(ErgebnisSchreiber, JsonZeileMitAllenTeilen) {
    auto fall = beispielFall();
    // Set only in this test, so that the "fall" part shows a filled angabeH; other tests leave it
    // unset and get an empty string.
    fall->setAngabeH("04");
    PruefErgebnis pruef;
    beispielMeldungen(pruef);
    const std::string datei = "faelle/fall.json";
    const std::string zeile = ergebnisAlsJson(FallErgebnis{datei, 1, *fall, pruef});
    // The comparison fixes the order of the members as well as their content. "Täil2" and
    // "Hauptstraße" went in as single Latin-1 bytes and are expected here as UTF-8.
    EXPECT_EQ(
        zeile,
        R"({"datei":"faelle/fall.json","ergebnis":1,"meldungen":[)"
        R"({"art":"fall","fehlerart":0,"fehlernummer":10070,)"
        R"("text":"Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben","felder":[]},)"
        R"({"art":"feldliste","fehlerart":1,"fehlernummer":40090,"text":"Pflichtfeld 4000101 fehlt",)"
        R"("felder":[{"feldkennung":"???????","zeile":-1,"instanz":-1}]},)"
        R"({"art":"feld","fehlerart":1,"fehlernummer":40093,"text":"4000906 ist angegeben, aber 4000905 fehlt",)"
        R"("felder":[{"feldkennung":"4000905","zeile":1,"instanz":1}]},)"
        R"({"art":"feldliste","fehlerart":1,"fehlernummer":40169,)"
        R"("text":"4003802, 4003902, 4004002, 4004102, 4004203 oder 4004303 ist angegeben, aber 4002203 fehlt",)"
        R"("felder":[{"feldkennung":"4003902","zeile":3,"instanz":2},)"
        R"({"feldkennung":"4004303","zeile":3,"instanz":2}]}],)"
        R"("felder":{"4000101/1/1":"Holzbau GmbH","4000201/1/1":"Hauptstraße 1","0200003/12/2":"abc","0100076/0/0":""},)"
        R"("fall":{"teil1":"2701012345678","teil2":"Täil2","teil3":"","angabeH":"04"}})");
    EXPECT_EQ(zeile.find('\n'), std::string::npos);
    EXPECT_NO_THROW(boost::json::parse(zeile));
}

TEST(ErgebnisSchreiber, LeererLaufUndEscapes) {
    auto fall = std::make_unique<QuorErklSteuerFall>(
        Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2008, "YYYY")), FallKopf{});
    // The length 8 is given because the text ends in a null byte, which would be cut off if the
    // literal were read as a C string. The eight bytes are a, quote, b, backslash, c, newline,
    // 0x01 and 0x00.
    fall->setWert(FeldSchluessel("4000101", 1, 1), std::string("a\"b\\c\n\x01\0", 8), true);
    PruefErgebnis pruef;
    const std::string datei = "-";
    const std::string zeile = ergebnisAlsJson(FallErgebnis{datei, 0, *fall, pruef});
    const boost::json::value wert = boost::json::parse(zeile);
    EXPECT_EQ(wert.at("datei").as_string(), "-");
    EXPECT_EQ(wert.at("ergebnis").as_int64(), 0);
    // Without messages the array is still there, only empty.
    EXPECT_TRUE(wert.at("meldungen").as_array().empty());
    EXPECT_EQ(std::string(wert.at("felder").at("4000101/1/1").as_string()), std::string("a\"b\\c\n\x01\0", 8));
    EXPECT_EQ(wert.at("fall").at("angabeH").as_string(), "");
    // The value contains a real newline. It has to leave as an escape, or one case would spread
    // over two lines.
    EXPECT_EQ(zeile.find('\n'), std::string::npos);
}

// The line is written by hand; it must read exactly as boost::json writes the same value: every
// Latin-1 byte in values, keys, case parts and file names, escapes and two-byte characters alike.
TEST(ErgebnisSchreiber, JsonZeileWieBoostJsonSieSchreibt) {
    std::string alleBytes;
    // Counts in int, since a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) alleBytes += static_cast<char>(b);
    const std::string texte[] = {"",
                                 "abc",
                                 "\"",
                                 "\\",
                                 std::string(1, '\0'),
                                 "\x1F\x7F\x80\xFF",
                                 alleBytes,
                                 "Stra\xDF"
                                 "e \"1\"\t\r\n\b\f"};
    for (const std::string& text : texte) {
        SCOPED_TRACE(testing::PrintToString(text));
        // The text goes into the first and third part of the case, so the same escapes are tested
        // there as in the field values.
        auto fall = std::make_unique<QuorErklSteuerFall>(
            Fallkennung(OrdnungsbegriffTeile{text, "2", text}, Unterfallart(20), Veranlagungszeitraum(2008, "YYYY")),
            FallKopf{});
        fall->setWert(FeldSchluessel("4000101", 1, 1), text, true);
        // The extreme int values check that sign and all digits reach the key, as
        // "4003701/-2147483648/2147483647". The smallest one is written as a subtraction because
        // 2147483648 does not fit an int.
        fall->setWert(FeldSchluessel("4003701", 2147483647, -2147483647 - 1), text + "x", true);
        // Here the field name itself holds a Latin-1 byte, a quote, a backslash and a control
        // character, so keys must be escaped like values. The split keeps the last "1" out of the
        // hex escape.
        fall->setWert(FeldSchluessel("40\xC4\"\\\x01"
                                     "1",
                                     3, 4),
                      text, true);
        fall->setAngabeH(text);
        PruefErgebnis pruef;
        beispielMeldungen(pruef);
        // Field names inside a message take another way into the line than the keys under
        // "felder", so they get a Latin-1 byte too.
        pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40093), 0,
                            "40\xC4"
                            "0905",
                            7, 99, "");
        const std::string datei = "d/" + text;
        const std::string zeile = ergebnisAlsJson(FallErgebnis{datei, 1, *fall, pruef});
        boost::json::error_code fehler;
        // This overload reports errors through the code instead of throwing, so a failure can
        // print the offending line.
        const boost::json::value wert = boost::json::parse(zeile, fehler);
        ASSERT_FALSE(fehler) << zeile;
        // Parsing keeps the order of the members, so writing the value again gives the same bytes
        // only if spacing, escapes and number forms agree with boost::json.
        EXPECT_EQ(zeile, boost::json::serialize(wert));
        EXPECT_EQ(zeile.find('\n'), std::string::npos);
        // Long texts outgrow the first guess of the line's length: nothing may be lost on the way.
        const std::string utf8 = latin1NachUtf8(text);
        // The round trip above would also succeed for a line with a lost or wrong character. This
        // compares against the separately converted input.
        EXPECT_EQ(std::string(wert.at("felder").at("4000101/1/1").as_string()), utf8);
        EXPECT_EQ(std::string(wert.at("felder").at("4003701/-2147483648/2147483647").as_string()), utf8 + "x");
        EXPECT_EQ(std::string(wert.at("fall").at("angabeH").as_string()), utf8);
    }
}

// The writer looks at eight bytes at a time: a byte to escape or to widen at every place of texts
// of every length around those blocks is found, as boost::json writes it, and a Textpuffer gets
// the same line as a std::string (also behind text it holds, and past the room made at first).
TEST(ErgebnisSchreiber, BesondereBytesAnJederStelle) {
    const std::string besondere[] = {"\"", "\\", std::string(1, '\0'), "\x1F", "\x7F", "\x80", "\xE4", "\xFF"};
    // Lengths up to 25 cover three full blocks of eight and one byte more. With every position and
    // eight special bytes that makes 2808 texts.
    for (std::size_t laenge = 0; laenge <= 25; ++laenge)
        for (std::size_t stelle = 0; stelle <= laenge; ++stelle)
            for (const std::string& b : besondere) {
                std::string text(laenge, 'a');
                // A position equal to the length means no special byte at all, which also covers
                // the plain text and the empty one.
                if (stelle < laenge) text[stelle] = b[0];
                SCOPED_TRACE(testing::PrintToString(text));
                QuorErklSteuerFall fall(Fallkennung(OrdnungsbegriffTeile{text, "", ""}, Unterfallart(20),
                                                    Veranlagungszeitraum(2008, "YYYY")),
                                        FallKopf{});
                fall.setWert(FeldSchluessel("4000101", 1, 1), text, true);
                // The name takes at most the first seven bytes, so a special byte reaches the key
                // only at positions 0 to 6.
                fall.setWert(FeldSchluessel(text.substr(0, 7), 1, 1), text, true);
                PruefErgebnis pruef;
                // The prefix moves the special byte two places on: position 7 in the value is
                // position 9 in the file name.
                const std::string datei = "d/" + text;
                const FallErgebnis ergebnis{datei, 1, fall, pruef};
                const std::string zeile = ergebnisAlsJson(ergebnis);
                boost::json::error_code fehler;
                const boost::json::value wert = boost::json::parse(zeile, fehler);
                ASSERT_FALSE(fehler) << zeile;
                // ASSERT rather than EXPECT, so that one mistake does not repeat itself through
                // thousands of combinations.
                ASSERT_EQ(zeile, boost::json::serialize(wert));
                ASSERT_EQ(std::string(wert.at("felder").at("4000101/1/1").as_string()), latin1NachUtf8(text));

                Textpuffer puffer("davor\n");
                haengeErgebnisAlsJsonAn(puffer, ergebnis);
                ASSERT_EQ(std::string_view(puffer), "davor\n" + zeile);
            }
    // Far past the first room: 2,000 fields of 100 bytes.
    QuorErklSteuerFall gross(Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2008, "YYYY")),
                             FallKopf{});
    // The names run from 4000000 to 4001999, so no field overwrites another. The third argument
    // stays within 1 to 99: i = 98 gives 99, i = 99 gives 1 again.
    for (int i = 0; i < 2000; ++i)
        gross.setWert(FeldSchluessel(std::to_string(4000000 + i), 1, 1 + i % 99), std::string(100, 'x'), true);
    PruefErgebnis pruef;
    const std::string datei = "gross.json";
    const FallErgebnis ergebnis{datei, 1, gross, pruef};
    Textpuffer puffer;
    haengeErgebnisAlsJsonAn(puffer, ergebnis);
    EXPECT_EQ(std::string_view(puffer), ergebnisAlsJson(ergebnis));
    // The values alone come to 200,000 bytes, so keys and punctuation must push the size above
    // that.
    EXPECT_GT(puffer.size(), 2000u * 100u);
}

// geaendert: the fields the run added or whose value it changed, against the case as read; a field
// rewritten with its own value, or back to it, is no change.
TEST(ErgebnisSchreiber, FelderAlleGeaendertKeine) {
    auto fall = beispielFall();
    // Draws the line for "geaendert": what beispielFall set before this call is the case as read,
    // and the later calls are measured against it.
    fall->schliesseEingabeAb();
    fall->setWert(FeldSchluessel("4000201", 1, 1), "Ringstr. 2", true);
    // The same value again, so the field must not show up as changed.
    fall->setWert(FeldSchluessel("4000101", 1, 1), "Holzbau GmbH", true);
    // Changed and then set back by the next call. Only the final value counts, not the number of
    // writes.
    fall->setWert(FeldSchluessel("0200003", 2, 12), "xyz", true);
    fall->setWert(FeldSchluessel("0200003", 2, 12), "abc", true);
    // A field the case did not have before, so it counts as changed and comes last in the output.
    fall->setWert(FeldSchluessel("4002807", 1, 1), "54", true);
    PruefErgebnis pruef;
    beispielMeldungen(pruef);
    const std::string datei = "f.json";
    struct Fall {
        FelderAuswahl auswahl;
        const char* felder;
    };
    // Leaves out the selection and serves as the reference, which also shows that all fields are
    // written by default.
    const std::string alle = ergebnisAlsJson(FallErgebnis{datei, 1, *fall, pruef});
    for (const Fall& f :
         {Fall{FelderAuswahl::alle, R"({"4000101/1/1":"Holzbau GmbH","4000201/1/1":"Ringstr. 2","0200003/12/2":"abc",)"
                                    R"("0100076/0/0":"","4002807/1/1":"54"})"},
          Fall{FelderAuswahl::geaendert, R"({"4000201/1/1":"Ringstr. 2","4002807/1/1":"54"})"},
          Fall{FelderAuswahl::keine, "{}"}}) {
        SCOPED_TRACE(f.felder);
        const std::string zeile = ergebnisAlsJson(FallErgebnis{datei, 1, *fall, pruef, "datei", nullptr, f.auswahl});
        boost::json::object wert = boost::json::parse(zeile).as_object();
        EXPECT_EQ(boost::json::serialize(wert.at("felder")), f.felder);
        // Everything else as with every field.
        boost::json::object ohne = boost::json::parse(alle).as_object();
        ohne.erase("felder");
        wert.erase("felder");
        // Equality of boost::json objects does not depend on member order, so this compares
        // content only.
        EXPECT_EQ(wert, ohne);
    }
}

// Appending keeps what the text held and writes the same line after it.
TEST(ErgebnisSchreiber, AnhaengenHinterVorhandenenText) {
    auto fall = beispielFall();
    PruefErgebnis pruef;
    beispielMeldungen(pruef);
    const std::string datei = "f.json";
    const FallErgebnis ergebnis{datei, 1, *fall, pruef};
    std::string text = "davor\n";
    haengeErgebnisAlsJsonAn(text, ergebnis);
    EXPECT_EQ(text, "davor\n" + ergebnisAlsJson(ergebnis));
    // Clearing usually keeps the memory, so the second call writes into a used string and must
    // still give just the line.
    text.clear();
    haengeErgebnisAlsJsonAn(text, ergebnis);
    EXPECT_EQ(text, ergebnisAlsJson(ergebnis));
}

TEST(ErgebnisSchreiber, TextZeilen) {
    auto fall = beispielFall();
    PruefErgebnis pruef;
    beispielMeldungen(pruef);
    const std::string datei = "fall.json";
    EXPECT_EQ(ergebnisAlsText(FallErgebnis{datei, 1, *fall, pruef}),
              "fall.json: nicht bestanden (4 Meldungen)\n"
              "  10070: Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben\n"
              "  40090 (Erklärung): Pflichtfeld 4000101 fehlt\n"
              "  40093 4000905: 4000906 ist angegeben, aber 4000905 fehlt\n"
              "  40169 4003902 Zeile 03 Instanz 2, 4004303 Zeile 03 Instanz 2: 4003802, 4003902, 4004002, 4004102, "
              "4004203 oder 4004303 ist angegeben, aber 4002203 fehlt\n");
    PruefErgebnis leer;
    EXPECT_EQ(ergebnisAlsText(FallErgebnis{datei, 0, *fall, leer}), "fall.json: bestanden\n");
    // A single message switches the headline to the singular "1 Meldung".
    PruefErgebnis eine;
    eine.addFeldFehler(Fehlerart(1), Fehlernummer(40083), 0, "4001601", 1, 1, "");
    EXPECT_EQ(ergebnisAlsText(FallErgebnis{datei, 1, *fall, eine}),
              "fall.json: nicht bestanden (1 Meldung)\n  40083 4001601: 4001601 mit dem Zeitraum 01.01-31.12 ist "
              "nicht zulässig\n");
    // A number the catalogue does not know is shown without a text.
    PruefErgebnis fremd;
    fremd.addFeldFehler(Fehlerart(1), Fehlernummer(99999), 0, "4001601", 1, 1, "");
    EXPECT_EQ(ergebnisAlsText(FallErgebnis{datei, 1, *fall, fremd}),
              "fall.json: nicht bestanden (1 Meldung)\n  99999 4001601\n");
    // The text output drops the colon along with the missing text, but the JSON keeps the "text"
    // member and leaves it empty.
    const boost::json::value wert = boost::json::parse(ergebnisAlsJson(FallErgebnis{datei, 1, *fall, fremd}));
    EXPECT_EQ(wert.at("meldungen").at(0).at("text").as_string(), "");
}

// A line of JSON Lines names its source as "quelle" (a line that cannot be used: fehler_objekt_test).
TEST(ErgebnisSchreiber, QuelleStattDatei) {
    auto fall = beispielFall();
    PruefErgebnis pruef;
    const std::string quelle = "faelle.jsonl:7";
    // The fifth member is the name of the JSON key for the source, so "quelle" takes the place of
    // "datei" rather than standing beside it.
    const boost::json::value wert =
        boost::json::parse(ergebnisAlsJson(FallErgebnis{quelle, 0, *fall, pruef, "quelle"}));
    EXPECT_EQ(wert.at("quelle").as_string(), "faelle.jsonl:7");
    EXPECT_EQ(wert.as_object().count("datei"), 0u);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(boost::json::serialize(wert).rfind(R"({"quelle":"faelle.jsonl:7","ergebnis":0,)", 0), 0u);
}

// The parts beyond the plug-in's result, each only when it has something to say: the id as
// written, "registriert": false, the values behind a report, the notices. Under --streng a case
// with notices reads "nicht bestanden" although the plug-in's code stays 0.
TEST(ErgebnisSchreiber, ZusatzNurWennErEtwasSagt) {
    auto fall = beispielFall();
    PruefErgebnis pruef;
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40191), 0, "4003701", 1, 3, "");
    FallZusatz zusatz;
    // The flag says whether the id was a number. With false it is written as an escaped string,
    // with true, as for 4711 below, without quotes.
    zusatz.id = FallId{"A-17 \"Nord\"", false};
    // The JSON only says "registriert":false; the reason itself appears in the headline of the
    // text output.
    zusatz.nichtRegistriert = "das Jahr 2011 ist für Unterfallart 20 nicht registriert";
    // Both values belong to the first message. The one without content becomes null in the JSON
    // and "4003601 fehlt" in the text.
    zusatz.werte = {{{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}, {"4003601/1/1", std::nullopt, Herkunft::fehlt}}};
    zusatz.hinweise = {{"4003601/1/1", "60 000", 'N'}};
    const std::string datei = "f.json";
    const std::string zeile = ergebnisAlsJson(FallErgebnis{datei, 1, *fall, pruef, "datei", &zusatz});
    EXPECT_EQ(
        zeile.rfind(R"({"datei":"f.json","id":"A-17 \"Nord\"","ergebnis":1,"registriert":false,"meldungen":[)", 0), 0u)
        << zeile;
    const boost::json::value wert = boost::json::parse(zeile);
    EXPECT_EQ(boost::json::serialize(wert), zeile);
    const auto& werte = wert.at("meldungen").at(0).at("werte").as_array();
    ASSERT_EQ(werte.size(), 2u);
    EXPECT_EQ(werte[0].at("feld").as_string(), "4003701/3/1");
    EXPECT_EQ(werte[0].at("wert").as_string(), "20000");
    EXPECT_EQ(werte[0].at("herkunft").as_string(), "eingabe");
    EXPECT_TRUE(werte[1].at("wert").is_null());
    EXPECT_EQ(werte[1].at("herkunft").as_string(), "fehlt");
    const auto& hinweis = wert.at("hinweise").at(0);
    EXPECT_EQ(hinweis.at("feld").as_string(), "4003601/1/1");
    EXPECT_EQ(hinweis.at("wert").as_string(), "60 000");
    EXPECT_EQ(hinweis.at("format").as_string(), "N");
    EXPECT_EQ(hinweis.at("text").as_string(),
              "\"60 000\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. 30000); gelesen "
              "als 60");
    EXPECT_FALSE(hinweis.as_object().contains("art"));
    // The members' order: hinweise right after meldungen.
    EXPECT_LT(zeile.find("\"hinweise\""), zeile.find("\"felder\":{"));
    // The headline counts messages and notices separately and shows the id quoted and escaped as
    // in JSON. The value 20000 is grouped as 20.000 here, while the JSON above keeps it as
    // entered.
    EXPECT_EQ(ergebnisAlsText(FallErgebnis{datei, 1, *fall, pruef, "datei", &zusatz}),
              "f.json (id \"A-17 \\\"Nord\\\"\"): nicht bestanden (1 Meldung, 1 Hinweis; nicht registriert: das Jahr "
              "2011 ist "
              "für Unterfallart 20 nicht registriert)\n"
              "  40191 4003701 Zeile 03: 4003701 darf in keiner Zeile unter dem Mindestbetrag von 25.565 liegen "
              "(Zeile 03: 20.000, 4003601 fehlt)\n"
              "  Hinweis 4003601: \"60 000\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, "
              "z. B. 30000); gelesen als 60\n");

    // A passed case: notices alone, an integer id; --streng turns the outcome, not the code.
    PruefErgebnis leer;
    FallZusatz nurHinweis;
    nurHinweis.id = FallId{"4711", true};
    nurHinweis.hinweise = zusatz.hinweise;
    // Holds a pointer to nurHinweis, so setting streng further down changes what this same object
    // reports.
    const FallErgebnis gut{datei, 0, *fall, leer, "datei", &nurHinweis};
    EXPECT_TRUE(bestanden(gut));
    EXPECT_EQ(ergebnisAlsJson(gut).rfind(R"({"datei":"f.json","id":4711,"ergebnis":0,"meldungen":[],"hinweise":[)", 0),
              0u);
    EXPECT_EQ(ergebnisAlsText(gut).substr(0, ergebnisAlsText(gut).find('\n')),
              "f.json (id 4711): bestanden (1 Hinweis)");
    // The member is written only when the outcome differs from what the code says, so it is absent
    // for an ordinary pass.
    EXPECT_FALSE(boost::json::parse(ergebnisAlsJson(gut)).as_object().contains("bestanden"));
    nurHinweis.streng = true;
    EXPECT_FALSE(bestanden(gut));
    // And says why, in text and JSON.
    EXPECT_EQ(ergebnisAlsText(gut).substr(0, ergebnisAlsText(gut).find('\n')),
              "f.json (id 4711): nicht bestanden (1 Hinweis; mit --streng zählt ein Fall mit Hinweisen als nicht "
              "bestanden)");
    EXPECT_EQ(boost::json::parse(ergebnisAlsJson(gut)).at("ergebnis").as_int64(), 0);
    // The extra member stands right behind the unchanged code 0, so a reader meets both together.
    EXPECT_EQ(ergebnisAlsJson(gut).rfind(R"({"datei":"f.json","id":4711,"ergebnis":0,"bestanden":false,)", 0), 0u);
    // A case the plug-in failed fails on its own: no reason to add.
    const FallErgebnis schlecht{datei, 1, *fall, pruef, "datei", &zusatz};
    // Reaches schlecht through the pointer it already holds.
    zusatz.streng = true;
    EXPECT_FALSE(boost::json::parse(ergebnisAlsJson(schlecht)).as_object().contains("bestanden"));
    EXPECT_EQ(ergebnisAlsText(schlecht).find("--streng"), std::string::npos);
    // Nothing to say: the line is the one without any.
    const FallZusatz nichts;
    // Passing default extras and passing none must give the same bytes, so callers may hand over
    // the pointer every time.
    EXPECT_EQ(ergebnisAlsJson(FallErgebnis{datei, 0, *fall, leer, "datei", &nichts}),
              ergebnisAlsJson(FallErgebnis{datei, 0, *fall, leer}));
}

}  // namespace
}  // namespace pluvik::io
