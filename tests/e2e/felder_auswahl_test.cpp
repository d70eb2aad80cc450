/*
 * Runs the same batch once per --felder choice and compares the results line by line. The expected
 * "geaendert" fields are worked out from the input and the "alle" result, so both are first
 * brought to the same address form and to text values. After the field check, felder is removed
 * and the remaining objects must be equal. A second test covers single files, text output and a
 * wrong choice.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// --felder alle|geaendert|keine: which fields a JSON result echoes; nothing else changes.
namespace pluvik::test {
namespace {

namespace json = boost::json;

using Felder = std::map<std::string, std::string>;

const std::string programm = PLUVIK_BIN;

// "Feldkennung[/Zeile[/Instanz]]" as the results write it: "Feldkennung/Zeile/Instanz".
std::string alsAdresse(const std::string& schluessel) {
    // Starts with one empty part so that back() is valid for the first character.
    std::vector<std::string> teile{""};
    for (const char c : schluessel) {
        if (c == '/')
            teile.emplace_back();
        else
            teile.back() += c;
    }
    while (teile.size() < 3) teile.emplace_back("1");
    // Going through int drops leading zeros: "4003701/01/00002" becomes "4003701/1/2", and
    // "4003701" alone becomes "4003701/1/1". An empty or non-numeric part makes stoi throw, which
    // fails the test.
    return teile[0] + "/" + std::to_string(std::stoi(teile[1])) + "/" + std::to_string(std::stoi(teile[2]));
}

// Input values may be JSON numbers while results hold strings, so anything that is no string is
// serialized: 5 becomes "5". Two spellings of one address fall together, and the later one wins.
Felder eingabeFelder(const json::object& dokument) {
    Felder felder;
    for (const auto& [schluessel, wert] : dokument.at("felder").as_object())
        felder[alsAdresse(std::string(schluessel))] =
            wert.is_string() ? std::string(wert.as_string()) : json::serialize(wert);
    return felder;
}

// Keys are taken as they are, because results already write the full address; as_string throws if
// a value is not a string.
Felder ergebnisFelder(const json::object& ergebnis) {
    Felder felder;
    for (const auto& [schluessel, wert] : ergebnis.at("felder").as_object())
        felder[std::string(schluessel)] = std::string(wert.as_string());
    return felder;
}

// Every line but the summary's timing.
std::string ohneZeit(const std::string& fehler) {
    // Timing differs from run to run, so its line has to go before the standard error of two runs
    // can be compared.
    std::string rest;
    for (const std::string& zeile : zeilen(fehler))
        if (zeile.rfind("Zeit: ", 0) != 0) rest += zeile + "\n";
    return rest;
}

// Generated cases of every year with a field-format table that rewrites values, and the completion
// fixtures, whose runs add fields: geaendert is exactly the fields of "alle" that the input lacked
// or held with another value; keine is none; the findings, the rest of each line, bad lines, the
// summary and the exit status are the same for all three.
TEST(PluvikFelder, GeaendertIstWasDerLaufHinzufuegteOderAenderte) {
    std::string eingabe = erzeugeFaelle(1500, 4711);
    for (const char* fixture : {"bestanden_s.json", "fehler.json", "ordnungsbegriff_o.json"})
        eingabe += alsZeile(std::string(PLUVIK_FIXTURES) + "/vervollstaendigung/" + fixture) + "\n";
    const TempDatei datei("felder_auswahl.jsonl", eingabe);
    const std::string feldformate = std::string(PLUVIK_FIXTURES) + "/stufen/feldformate.tsv";
    std::map<std::string, Lauf> laeufe;
    for (const char* auswahl : {"alle", "geaendert", "keine"})
        laeufe[auswahl] =
            fuehreAus(programm, {"check", "--jsonl", "--summary", "--ignore-registration", "--feldformate", feldformate,
                                 "--felder", auswahl, "-j", "3", datei.pfad()});
    // A run without --felder must give the same output as "alle", which makes "alle" the default.
    const Lauf ohneOption = fuehreAus(programm, {"check", "--jsonl", "--summary", "--ignore-registration",
                                                 "--feldformate", feldformate, "-j", "3", datei.pfad()});
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both complete outputs.
    EXPECT_TRUE(ohneOption.aus == laeufe["alle"].aus);
    for (const char* auswahl : {"geaendert", "keine"}) {
        EXPECT_EQ(laeufe[auswahl].status, laeufe["alle"].status) << auswahl;
        EXPECT_EQ(ohneZeit(laeufe[auswahl].fehler), ohneZeit(laeufe["alle"].fehler)) << auswahl;
    }
    EXPECT_NE(laeufe["alle"].fehler.find("Zusammenfassung: "), std::string::npos);

    // Blank lines get no result line. Dropping them here keeps input i and result i together,
    // which also relies on results coming in input order despite the three jobs.
    std::vector<std::string> eingaben;
    for (const std::string& zeile : zeilen(eingabe))
        if (zeile.find_first_not_of(" \t\r") != std::string::npos) eingaben.push_back(zeile);
    const std::vector<std::string> alle = zeilen(laeufe["alle"].aus);
    const std::vector<std::string> geaendert = zeilen(laeufe["geaendert"].aus);
    const std::vector<std::string> keine = zeilen(laeufe["keine"].aus);
    ASSERT_EQ(alle.size(), eingaben.size());
    ASSERT_EQ(geaendert.size(), alle.size());
    ASSERT_EQ(keine.size(), alle.size());
    std::size_t hinzugefuegt = 0, umgeschrieben = 0, unveraendert = 0, unbrauchbar = 0;
    for (std::size_t i = 0; i < alle.size(); ++i) {
        SCOPED_TRACE(alle[i]);
        json::object a = json::parse(alle[i]).as_object();
        // This has to come before the input line is parsed: a bad line may not be JSON at all, and
        // json::parse would throw. Such lines must be identical under all three choices.
        if (a.contains("fehler")) {
            ++unbrauchbar;
            EXPECT_EQ(geaendert[i], alle[i]);
            EXPECT_EQ(keine[i], alle[i]);
            continue;
        }
        json::object g = json::parse(geaendert[i]).as_object();
        json::object k = json::parse(keine[i]).as_object();
        const Felder vorher = eingabeFelder(json::parse(eingaben[i]).as_object());
        // Builds the expected selection from "alle": an address the input lacks is added, one with
        // another value is rewritten, one with the same value is left out. If the input has "007"
        // and the result "7", the field is expected with "7".
        Felder erwartet;
        for (const auto& [adresse, wert] : ergebnisFelder(a)) {
            const auto gegeben = vorher.find(adresse);
            if (gegeben == vorher.end()) {
                erwartet[adresse] = wert;
                ++hinzugefuegt;
            } else if (gegeben->second != wert) {
                erwartet[adresse] = wert;
                ++umgeschrieben;
            } else {
                ++unveraendert;
            }
        }
        EXPECT_EQ(ergebnisFelder(g), erwartet);
        // The felder member itself stays, as an empty object.
        EXPECT_TRUE(k.at("felder").as_object().empty());
        // Only after the field checks above may felder be erased; what is left, findings included,
        // must not depend on the choice.
        a.erase("felder");
        g.erase("felder");
        k.erase("felder");
        EXPECT_EQ(g, a);
        EXPECT_EQ(k, a);
    }
    // The inputs show each kind.
    EXPECT_GT(hinzugefuegt, 100u);
    // Without these minimums the loop would also pass on a batch in which nothing was rewritten or
    // no line was bad.
    EXPECT_GT(umgeschrieben, 20u);
    EXPECT_GT(unveraendert, 1000u);
    EXPECT_GT(unbrauchbar, 3u);
}

// Whole files take the option as lines do; text results have no fields and stay as they are; an
// unknown choice is bad usage.
TEST(PluvikFelder, DateienTextUndFalscheWahl) {
    const std::string fall = std::string(PLUVIK_FIXTURES) + "/vervollstaendigung/bestanden_s.json";
    const Lauf keine = fuehreAus(programm, {"check", "--json", "--felder", "keine", fall});
    ASSERT_EQ(keine.status, 0) << keine.fehler;
    EXPECT_TRUE(json::parse(keine.aus).at("felder").as_object().empty());
    const Lauf geaendert = fuehreAus(programm, {"check", "--json", "--felder", "geaendert", fall});
    // In this case 4002807 is added or changed by the run, while 4000101 must not be listed as
    // such.
    const json::object felder = json::parse(geaendert.aus).at("felder").as_object();
    EXPECT_TRUE(felder.contains("4002807/1/1"));
    EXPECT_FALSE(felder.contains("4000101/1/1"));
    EXPECT_EQ(fuehreAus(programm, {"check", "--felder", "keine", fall}).aus, fuehreAus(programm, {"check", fall}).aus);
    // The wrong choice must be refused before any result is printed, and the message has to name
    // the option.
    const Lauf falsch = fuehreAus(programm, {"check", "--felder", "einige", fall});
    EXPECT_EQ(falsch.status, 2);
    EXPECT_NE(falsch.fehler.find("--felder"), std::string::npos) << falsch.fehler;
    EXPECT_EQ(falsch.aus, "");
}

}  // namespace
}  // namespace pluvik::test
