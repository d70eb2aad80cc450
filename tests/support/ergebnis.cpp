/*
 * Runs the built command once over a batch of fixture files and parses its output, one JSON object
 * per line, into a map by file name. meldungenKurz then flattens the reports of such an object
 * into short strings that tests can compare.
 */
#include "support/ergebnis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/prozess.h"

namespace pluvik::test {

std::map<std::string, boost::json::object> pruefeFixtures(const std::string& verzeichnis,
                                                          const std::vector<std::string>& dateien,
                                                          const std::string& feldformate) {
    std::string tabelle = feldformate;
    // The option --feldformate is passed in either case, so without a table an empty file is
    // created in the temporary folder.
    if (tabelle.empty()) {
        tabelle = ::testing::TempDir() + "pluvik_leere_feldformate.tsv";
        std::ofstream(tabelle).flush();
    }
    std::vector<std::string> argumente{"check", "--json", "--ignore-registration", "--feldformate", tabelle};
    // Joined without a separator, so verzeichnis has to end with a slash; the keys below are cut
    // at the same length.
    for (const std::string& d : dateien) argumente.push_back(verzeichnis + d);
    Lauf lauf = fuehreAus(PLUVIK_BIN, argumente);
    EXPECT_NE(lauf.status, 2) << lauf.fehler;
    std::map<std::string, boost::json::object> ergebnisse;
    for (const std::string& zeile : zeilen(lauf.aus)) {
        boost::json::object o = boost::json::parse(zeile).as_object();
        // The name is copied out because o is moved into the map afterwards.
        std::string datei(o.at("datei").as_string());
        ergebnisse[datei.substr(verzeichnis.size())] = std::move(o);
    }
    return ergebnisse;
}

std::vector<std::string> meldungenKurz(const boost::json::object& ergebnis) {
    std::vector<std::string> texte;
    for (const auto& m : ergebnis.at("meldungen").as_array()) {
        const auto& o = m.as_object();
        // A report without fields becomes its number alone, with no trailing blank.
        std::string text = std::to_string(o.at("fehlernummer").as_int64());
        for (const auto& f : o.at("felder").as_array()) {
            const auto& feld = f.as_object();
            text += " " + std::string(feld.at("feldkennung").as_string()) + "/" +
                    std::to_string(feld.at("zeile").as_int64()) + "/" + std::to_string(feld.at("instanz").as_int64());
        }
        texte.push_back(text);
    }
    return texte;
}

}  // namespace pluvik::test
