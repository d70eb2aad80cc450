/*
 * Pins the exact wording and JSON shape of what the front ends say about an error number. Typed
 * text goes through frageNummer, which yields a number or a message; erklaerungAlsText and
 * erklaerungAlsJson then describe such a number from its rules. Text is compared literally, whole
 * or by a distinctive piece, while JSON is parsed before comparison. The middle tests use
 * hand-picked numbers whose rules have different shapes; the last test walks alleFehlernummern and
 * checks the explanations against fehlerText and findeRegeln. The tests keep no state between
 * them, so their order does not matter.
 */
#include "io/erklaerung.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "io/fehlertexte.h"
#include "rules/katalog.h"

// What `explain` and every other front end say of an error number, from the registry.
namespace pluvik::io {
namespace {

namespace json = boost::json;

// Excluded years are printed as they were given, without a check against the range: jahre(2004,
// 2010).ohne(2003) still says "außer 2003" although 2003 lies before 2004. Two exclusions are
// joined by "und", and an unlimited range keeps its phrase "alle Jahre" in front of them.
TEST(Erklaerung, JahreAufDeutsch) {
    struct Fall {
        Jahre jahre;
        const char* text;
    };
    const Fall faelle[] = {
        {alleJahre, "alle Jahre"},
        {ab(2009), "ab 2009"},
        {bis(2001), "bis 2001"},
        {nur(2003), "nur 2003"},
        {jahre(1999, 2001), "1999 bis 2001"},
        {jahre(2004, 2010).ohne(2003), "2004 bis 2010 außer 2003"},
        {jahre(2001, 2008).ohne(2003).ohne(2005), "2001 bis 2008 außer 2003 und 2005"},
        {alleJahre.ohne(2002), "alle Jahre außer 2002"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(jahreText(f.jahre), f.text);
}

// The result carries either a number and an empty error, or 0 and a message. Since 0 means that no
// number was found, the input "0" is refused like an unregistered one. Leading zeros are dropped:
// "040191" gives 40191.
TEST(Erklaerung, NummernWieGefragt) {
    struct Fall {
        const char* text;
        int nummer;
        const char* fehler;
    };
    // Digits alone count as a number that may be unknown, even twenty nines that fit no int; other
    // input is called no error number, and so are a sign and a leading blank. A suggestion appears
    // when a registered number is close, as 40009 is to 40099 with one digit changed, while 12
    // gets none. The invalid byte FF is shown as the UTF-8 replacement character, which keeps the
    // message valid UTF-8.
    const Fall faelle[] = {
        {"40379", 40379, ""},
        {"4", 4, ""},
        {"10070", 10070, ""},
        {"040191", 40191, ""},
        {"40099", 0, "unbekannte Fehlernummer 40099; meinten Sie 40009?"},
        {"12", 0, "unbekannte Fehlernummer 12"},
        {"77777777", 0, "unbekannte Fehlernummer 77777777"},
        {"99999999999999999999", 0, "unbekannte Fehlernummer 99999999999999999999"},
        {"0", 0, "unbekannte Fehlernummer 0; meinten Sie 4?"},
        {"4o191", 0, "\"4o191\" ist keine Fehlernummer; meinten Sie 40191?"},
        {"x", 0, "\"x\" ist keine Fehlernummer (eine ganze Zahl wie 40191)"},
        {"abc", 0, "\"abc\" ist keine Fehlernummer (eine ganze Zahl wie 40191)"},
        {"", 0, "\"\" ist keine Fehlernummer (eine ganze Zahl wie 40191)"},
        {"-5", 0, "\"-5\" ist keine Fehlernummer (eine ganze Zahl wie 40191)"},
        {" 40191", 0, "\" 40191\" ist keine Fehlernummer; meinten Sie 40191?"},
        {"\xFF", 0, "\"\xEF\xBF\xBD\" ist keine Fehlernummer (eine ganze Zahl wie 40191)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const GefragteNummer gefragt = frageNummer(f.text);
        EXPECT_EQ(gefragt.nummer, f.nummer);
        EXPECT_EQ(gefragt.fehler, f.fehler);
    }
    // The count is fixed, so adding a number to the catalogue or removing one has to change this
    // line too.
    EXPECT_EQ(alleFehlernummern().size(), 134u);
    EXPECT_EQ(alleFehlernummern().front(), 4);
    // With the ascending order checked here, the first element 4 is also the smallest number.
    EXPECT_TRUE(std::is_sorted(alleFehlernummern().begin(), alleFehlernummern().end()));
}

// A code rule: its text with the codes, the years, where it reports, what it reads, the list.
TEST(Erklaerung, CoderegelAlsTextUndJson) {
    // A number with one rule has its details directly below the headline, indented by two spaces
    // and without a rule heading. Code runs are collapsed here to "20 bis 29".
    EXPECT_EQ(erklaerungAlsText(40379),
              "40379: 4001302 ist nur bei den Schlüsseln 11, 20 bis 29, 92, 99 in 4000501 zulässig\n"
              "  Prüfbereich: codefeld\n"
              "  Jahre: ab 2004\n"
              "  Meldet an: 4001302\n"
              "  Liest: 4001302, 4000501\n"
              "  Zulässige Schlüssel in 4000501: 11, 20 bis 29, 92, 99; bei jedem anderen meldet die Regel\n");
    // Parsing both sides makes the comparison ignore member order and white space, but array order
    // still counts. An open end of the years is null in "bis", and the codes are written out one
    // by one: 11, the ten from 20 to 29, 92 and 99 make thirteen entries beside the collapsed
    // "text".
    EXPECT_EQ(json::parse(erklaerungAlsJson(40379)), json::parse(R"({"fehlernummer": 40379,
                  "text": "4001302 ist nur bei den Schlüsseln 11, 20 bis 29, 92, 99 in 4000501 zulässig",
                  "bereich": "codefeld",
                  "regeln": [{"jahre": "ab 2004", "von": 2004, "bis": null, "ausser": [], "art": "feldliste",
                              "meldet": [{"feld": "4001302", "zeileVon": 1, "zeileBis": 1, "nurWennVorhanden": false}],
                              "liest": [{"feld": "4001302", "zeileVon": 1, "zeileBis": 1},
                                        {"feld": "4000501", "zeileVon": 1, "zeileBis": 1}],
                              "schluessel": {"feld": "4000501", "anlass": "ausserhalb",
                                             "codes": [11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99],
                                             "text": "11, 20 bis 29, 92, 99"}}]})"));
    // A list of forbidden codes says the rule fires for them.
    EXPECT_NE(erklaerungAlsText(40375).find("  Die Regel greift bei den Schlüsseln in 4000501: 31, 32, 34, 35, 41 bis "
                                            "44, 49, 51, 59, 61, 71 bis 74, 79, 81, 82, 91\n"),
              std::string::npos);
    // "innerhalb" means the rule reports when the code is in the list, "ausserhalb" (as for 40379)
    // when it is not. A consumer that ignores "anlass" would read the list the wrong way round.
    EXPECT_EQ(json::parse(erklaerungAlsJson(40375)).at("regeln").at(0).at("schluessel").at("anlass"), "innerhalb");
}

// Several rows of one number, each described; the texts a finding can have, "…" for the case's
// values; each row's own where each of several rows has one, by the rows' order.
TEST(Erklaerung, JedeZeileEinerNummer) {
    // With several rules the details move under "Regel n von m" and are indented by four spaces.
    // The finding texts stand once, above the rules, because here they belong to the number and
    // not to a certain rule; the headings therefore end after the count.
    EXPECT_EQ(
        erklaerungAlsText(40091),
        "40091: Die Steuernummer 4001504 ist ungültig\n"
        "  Prüfbereich: feldpaare\n"
        "  Im Befund (… steht für den Wert im Fall):\n"
        "    Die Steuernummer 4001504 hat … statt 13 Zeichen: …\n"
        "    Die Steuernummer 4001504 darf nur aus Ziffern bestehen; an Stelle … steht …\n"
        "    Die Steuernummer 4001504 beginnt mit …, das kein Bundesland bezeichnet; bekannt sind 10, 11, 21 bis "
        "24, 26 bis 28, 30 bis 32, 40, 41, 50 bis 59, 90 bis 99\n"
        "    An der fünften Stelle der Steuernummer 4001504 muss eine 0 stehen; hier …\n"
        "    Bei Angabe B 200 im Fallkopf muss an der fünften Stelle der Steuernummer 4001504 eine 0 stehen; hier "
        "…\n"
        "  Regel 1 von 3\n"
        "    Jahre: 2004 bis 2008\n"
        "    Meldet an: 4001504\n"
        "    Liest: 4001504\n"
        "  Regel 2 von 3\n"
        "    Jahre: 2004 bis 2008\n"
        "    Meldet an: 4001504\n"
        "    Liest: 4001504, Angabe B (fall.angabeB)\n"
        "  Regel 3 von 3\n"
        "    Jahre: 2004 bis 2008\n"
        "    Meldet an: 4001504\n"
        "    Liest: 4001504, Angabe B (fall.angabeB)\n");
    const json::value j40091 = json::parse(erklaerungAlsJson(40091));
    EXPECT_EQ(j40091.at("befunde").as_array().size(), 5u);
    // A rule without a text of its own leaves "ursache" out altogether, so readers must test for
    // the member before they use it.
    EXPECT_FALSE(j40091.at("regeln").at(2).as_object().contains("ursache"));
    const json::value j40020 = json::parse(erklaerungAlsJson(40020));
    // Stops the test here if the count is wrong, since the next lines index rules 0 and 1.
    ASSERT_EQ(j40020.at("regeln").as_array().size(), 2u);
    EXPECT_EQ(j40020.at("regeln").at(0).at("jahre"), "1999 bis 2001");
    EXPECT_EQ(j40020.at("regeln").at(1).at("von"), 2002);
    EXPECT_TRUE(j40020.at("regeln").at(1).at("bis").is_null());
    // The three "…" replace values known once a case is checked; the closing 5 is the rule's own
    // limit and therefore stays a number.
    EXPECT_EQ(j40020.at("regeln").at(1).at("ursache").as_string(),
              "4002807 (…) weicht um … von der gewichteten Summe … der Zeilen 01 bis 05 ab; zulässig sind höchstens 5");
    EXPECT_EQ(j40020.at("befunde").as_array().size(), 2u);
    // The two directions of 40162, each its row's, the field it reports at named.
    const std::string t40162 = erklaerungAlsText(40162);
    // Here the rules have their own texts, so each heading carries one. The first direction fires
    // when at least one of 4001701 and 4001702 is given, so either may be absent and both are
    // marked "(wo vorhanden)". The whole text is streamed on failure because a failed find would
    // show no more than a position.
    EXPECT_NE(t40162.find("  Regel 1 von 2: 4001701 oder 4001702 ist angegeben, aber 4001703 fehlt\n    Jahre: alle "
                          "Jahre\n    Meldet an: 4001701 (wo vorhanden), 4001702 (wo vorhanden)\n    Liest: 4001701, "
                          "4001702, 4001703\n"),
              std::string::npos)
        << t40162;
    // In this direction 4001703 is certainly given when the rule fires, so it has no "(wo
    // vorhanden)".
    EXPECT_NE(t40162.find("  Regel 2 von 2: 4001703 ist angegeben, aber 4001701 und 4001702 fehlen beide\n    Jahre: "
                          "alle Jahre\n    Meldet an: 4001703\n"),
              std::string::npos)
        << t40162;
    // A finding text that names the field it is not reported at leaves it out of "{feld}".
    EXPECT_NE(
        erklaerungAlsText(40001).find(
            "    4002802, 4002803, 4002804, 4002805 oder 4002806 ist in Zeile 01 angegeben, aber 4002801 fehlt dort\n"),
        std::string::npos);
    // A number without finding texts has none to show.
    EXPECT_FALSE(json::parse(erklaerungAlsJson(40379)).as_object().contains("befunde"));
}

// The header check's steps, a whole-declaration report, rows over Zeilen and over every Zeile.
TEST(Erklaerung, KopfErklaerungUndZeilen) {
    // A header value is listed by its name with the member path in brackets, where a field would
    // have its number.
    EXPECT_EQ(erklaerungAlsText(10070),
              "10070: Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben\n"
              "  Prüfbereich: vorsatz\n"
              "  Im Befund (… steht für den Wert im Fall):\n"
              "    Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben; hier …\n"
              "  Jahre: alle Jahre\n"
              "  Unterfallarten: 20, 21\n"
              "  Meldet: den Fall als Ganzes, ohne Feld\n"
              "  Liest: Vorsatzkennung (fall.vorsatzCode)\n"
              "  Zulässige Werte der Vorsatzkennung: 1, 4; bei jedem anderen meldet die Regel\n");
    const json::value j10070 = json::parse(erklaerungAlsJson(10070));
    EXPECT_EQ(j10070.at("regeln").at(0).at("art"), "fall");
    EXPECT_EQ(j10070.at("regeln").at(0).at("unterfallarten"), json::parse("[20, 21]"));
    // A header value has no rows, so its entry consists of the path and has no "zeileVon" or
    // "zeileBis".
    EXPECT_EQ(j10070.at("regeln").at(0).at("liest"), json::parse(R"([{"feld": "fall.vorsatzCode"}])"));
    EXPECT_EQ(j10070.at("regeln").at(0).at("schluessel").at("feld"), "fall.vorsatzCode");

    const json::value j40090 = json::parse(erklaerungAlsJson(40090));
    // A report on the whole declaration is one entry whose "feld" is null, not an empty list.
    EXPECT_EQ(j40090.at("regeln").at(0).at("meldet"), json::parse(R"([{"feld": null, "nurWennVorhanden": false}])"));
    EXPECT_NE(erklaerungAlsText(40090).find("  Meldet an: die Erklärung als Ganzes\n  Liest: 4000101\n"),
              std::string::npos);

    EXPECT_NE(erklaerungAlsText(40461).find("  Liest: 4009201 in jeder Zeile und Instanz, 4001501 in jeder Zeile und "
                                            "Instanz\n"),
              std::string::npos);
    // The pair 0 and 0 stands for every row and instance, which the text spells out; 1 and 1, as
    // in 40379, is row 1 and is not mentioned in the text.
    EXPECT_EQ(json::parse(erklaerungAlsJson(40461)).at("regeln").at(0).at("liest").at(1),
              json::parse(R"({"feld": "4001501", "zeileVon": 0, "zeileBis": 0})"));
    // The trailing comma pins the end of the row range while leaving the fields after it open.
    EXPECT_NE(erklaerungAlsText(40019).find("  Liest: 4002807, 4002801 Zeilen 01 bis 05, 4002802 Zeilen 01 bis 05,"),
              std::string::npos);
    EXPECT_NE(
        erklaerungAlsText(40003).find("  Meldet an: 4002801 Zeile 03 (wo vorhanden), 4002802 Zeile 03 (wo vorhanden),"),
        std::string::npos);
}

// Every number the catalogue reports has its explanation: its text, each of its rows.
TEST(Erklaerung, JedeNummerDesKatalogs) {
    for (const int n : alleFehlernummern()) {
        SCOPED_TRACE(n);
        // Parsing throws on malformed JSON, so this line also proves that the output is well
        // formed for the number.
        const json::value j = json::parse(erklaerungAlsJson(n));
        EXPECT_EQ(j.at("fehlernummer"), n);
        EXPECT_EQ(j.at("text").as_string(), fehlerText(n));
        EXPECT_FALSE(j.at("bereich").as_string().empty());
        // The explanation must not drop or merge rules, even those whose texts are equal, as in
        // 40091.
        EXPECT_EQ(j.at("regeln").as_array().size(), findeRegeln(n).size());
        const std::string text = erklaerungAlsText(n);
        // Compares the first line alone; the rest depends on the number's rules.
        EXPECT_EQ(text.substr(0, text.find('\n')), std::to_string(n) + ": " + std::string(fehlerText(n)));
        EXPECT_EQ(text.back(), '\n');
    }
}

}  // namespace
}  // namespace pluvik::io
