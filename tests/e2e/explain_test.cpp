/*
 * Runs the pluvik command as a user would and compares exit status, standard output and standard
 * error with fixed expectations. Each test starts its own runs through pluvik() and reads the
 * outcome from a Lauf, so the tests share no state and need no order. Text answers are compared as
 * whole strings, while JSON answers are split into lines and parsed before members are checked.
 * The failing calls cover bad numbers, a missing number and a mistyped command.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"

// pluvik explain: what error numbers mean, as text and as JSON, and numbers it does not know.
namespace pluvik::test {
namespace {

namespace json = boost::json;

// One number reports at a field, the other at the case as a whole, so a single run covers both
// shapes of entry.
TEST(PluvikExplain, CoderegelAlsText) {
    const Lauf lauf = pluvik({"explain", "40379", "10070"});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    // The literals join into one string compared byte for byte: a blank line separates the two
    // entries and none follows the last.
    EXPECT_EQ(lauf.aus, "40379: 4001302 ist nur bei den Schlüsseln 11, 20 bis 29, 92, 99 in 4000501 zulässig\n"
                        "  Prüfbereich: codefeld\n"
                        "  Jahre: ab 2004\n"
                        "  Meldet an: 4001302\n"
                        "  Liest: 4001302, 4000501\n"
                        "  Zulässige Schlüssel in 4000501: 11, 20 bis 29, 92, 99; bei jedem anderen meldet die Regel\n"
                        "\n"
                        "10070: Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben\n"
                        "  Prüfbereich: vorsatz\n"
                        "  Im Befund (… steht für den Wert im Fall):\n"
                        "    Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben; hier "
                        "…\n"
                        "  Jahre: alle Jahre\n"
                        "  Unterfallarten: 20, 21\n"
                        "  Meldet: den Fall als Ganzes, ohne Feld\n"
                        "  Liest: Vorsatzkennung (fall.vorsatzCode)\n"
                        "  Zulässige Werte der Vorsatzkennung: 1, 4; bei jedem anderen meldet die Regel\n");
}

// One object per number and line, in the order asked.
TEST(PluvikExplain, CoderegelAlsJson) {
    const Lauf lauf = pluvik({"explain", "--json", "40375", "40091"});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const std::vector<std::string> zeilenText = zeilen(lauf.aus);
    ASSERT_EQ(zeilenText.size(), 2u) << lauf.aus;
    const json::value code = json::parse(zeilenText[0]);
    EXPECT_EQ(code.at("fehlernummer"), 40375);
    EXPECT_EQ(code.at("text").as_string(),
              "4006002 ist bei den Schlüsseln 31, 32, 34, 35, 41 bis 44, 49, 51, 59, 61, 71 bis 74, 79, 81, 82, 91 in "
              "4000501 nicht zulässig");
    const json::value& regel = code.at("regeln").at(0);
    EXPECT_EQ(regel.at("jahre").as_string(), "ab 2003");
    // Comparing parsed values ignores the order of object members but not that of array elements.
    // The codes stand singly while the text shortens runs: 41, 42, 43, 44 becomes "41 bis 44", yet
    // the neighbours 81 and 82 keep their comma.
    EXPECT_EQ(regel.at("schluessel"), json::parse(R"({"feld": "4000501", "anlass": "innerhalb",
                              "codes": [31, 32, 34, 35, 41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91],
                              "text": "31, 32, 34, 35, 41 bis 44, 49, 51, 59, 61, 71 bis 74, 79, 81, 82, 91"})"));
    EXPECT_EQ(regel.at("liest"), json::parse(R"([{"feld": "4006002", "zeileVon": 1, "zeileBis": 1},
                                                 {"feld": "4000501", "zeileVon": 1, "zeileBis": 1}])"));
    const json::value steuernummer = json::parse(zeilenText[1]);
    EXPECT_EQ(steuernummer.at("fehlernummer"), 40091);
    // Several rules can share one number; they are gathered in this array and the number still
    // takes a single line.
    ASSERT_EQ(steuernummer.at("regeln").as_array().size(), 3u);
    EXPECT_EQ(steuernummer.at("befunde").at(0).as_string(), "Die Steuernummer 4001504 hat … statt 13 Zeichen: …");
}

// A number the catalogue does not report, or no number at all: exit status 2, each named on
// stderr, nothing on stdout.
TEST(PluvikExplain, UnbekannteNummerIstEinFehler) {
    // 40191 draws no complaint, but its explanation is held back too: one bad argument is enough
    // to keep standard output empty.
    const Lauf lauf = pluvik({"explain", "40191", "40099", "abc", "4o191"});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.aus, "");
    // "4o191" is one character away from 40191 and gets a suggestion; "abc" resembles no number
    // and gets an example instead.
    EXPECT_EQ(zeilen(lauf.fehler), (std::vector<std::string>{
                                       "pluvik: unbekannte Fehlernummer 40099; meinten Sie 40009?",
                                       "pluvik: \"abc\" ist keine Fehlernummer (eine ganze Zahl wie 40191)",
                                       "pluvik: \"4o191\" ist keine Fehlernummer; meinten Sie 40191?",
                                   }));
    const Lauf json = pluvik({"explain", "--json", "12345"});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.aus, "");
    // No pointer to the help follows here, unlike the call without a number below, though both end
    // with status 2.
    EXPECT_EQ(json.fehler, "pluvik: unbekannte Fehlernummer 12345\n");

    const Lauf ohne = pluvik({"explain"});
    EXPECT_EQ(ohne.status, 2);
    EXPECT_EQ(ohne.fehler,
              "pluvik: explain braucht eine Fehlernummer, etwa 40191\nAlle Optionen: pluvik explain --help\n");
    const Lauf vertippt = pluvik({"explian", "40191"});
    EXPECT_EQ(vertippt.status, 2);
    EXPECT_EQ(zeilen(vertippt.fehler).at(0),
              "pluvik: unbekannter Befehl \"explian\"; meinten Sie explain? (Befehle: check, explain, serve, info)");
}

}  // namespace
}  // namespace pluvik::test
