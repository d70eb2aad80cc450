/*
 * Compares the complete field map and the case identity after a run with expected maps, so a
 * surplus field fails the test just as a missing or changed one does. The expected maps are built
 * in layers: common entries, amounts where needed, then what the run adds or what the fixture
 * lacks. All fixtures go through one call, and its results are looked up by file name.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "support/ergebnis.h"

// The completed case as the command shows it: derived fields in "felder", the new identity in "fall".
namespace pluvik {
namespace {

using Texte = std::map<std::string, std::string>;

// Every value has to be a string; a number or null makes as_string throw and fails the test.
Texte alsTexte(const boost::json::object& objekt) {
    Texte texte;
    for (const auto& [schluessel, wert] : objekt) texte[std::string(schluessel)] = std::string(wert.as_string());
    return texte;
}

struct Erwartung {
    const char* datei;
    int ergebnis;
    // Error numbers in the order of the reports; the comparison is sensitive to order.
    std::vector<int> meldungen;
    Texte felder;  // every field after the run
    Texte fall;
};

// The street is split into two literals because a hex escape takes in every hex digit that
// follows: in one piece, the "e" after \x9F would become part of the escape. This map and betraege
// must stand above erwartungen, since objects of one file are initialised from top to bottom.
const Texte basis = {{"4000101/1/1", "Holzbau GmbH"},
                     {"4000201/1/1", "Hauptstra\xC3\x9F"
                                     "e 1"},
                     {"4000401/1/1", "12345"},
                     {"4000402/1/1", "Musterstadt"},
                     {"4000501/1/1", "11"},
                     {"4004202/1/1", "1"}};

// Works on its own copy of felder, so the shared maps stay unchanged. Entries of dazu replace
// existing ones, and ohne is applied last, so a key named in both is gone.
Texte mit(Texte felder, const Texte& dazu, const std::vector<std::string>& ohne = {}) {
    for (const auto& [k, v] : dazu) felder[k] = v;
    for (const auto& k : ohne) felder.erase(k);
    return felder;
}

const Texte betraege = {{"4001504/1/1", "9181012345678"},
                        {"4003501/1/1", "30000"},
                        {"4003601/1/1", "30000"},
                        {"4003701/3/1", "30000"},
                        {"4003701/7/1", "40000"},
                        {"4001601/1/1", "01.02-31.12"},
                        {"4003402/1/1", "1"},
                        {"4002203/1/1", "1"},
                        {"4002801/1/1", "10"},
                        {"4002803/1/1", "X"}};

// The total 4003702 is the sum of the two 4003701 rows, 30000 + 40000 = 70000. In the failed case
// 4000101 is taken out, the missing field that 40090 reports. For kind O, teil1 ends in M7, the
// value of 0100070.
const Erwartung erwartungen[] = {
    // Passed, kind S: internal values, both tax numbers, the totals of both computations.
    {"bestanden_s.json",
     0,
     {},
     mit(mit(basis, betraege), {{"4002801/2/1", "10"},
                                {"4002805/2/1", "X"},
                                {"4003702/1/1", "70000"},
                                {"0100070/1/1", "M7"},
                                {"0100071/1/1", "J-Text"},
                                {"0100072/1/1", "K-Text"},
                                {"0100073/1/1", "Hinweis zur Erkl\xC3\xA4rung"},
                                {"0100076/0/0", "2"},
                                {"4000002/1/1", "01123/45678"},
                                {"4001505/1/1", "181/123/45678"},
                                {"4002204/1/1", "1"},
                                {"4002807/1/1", "54"}}),
     {{"teil1", "2801012345678"}, {"teil2", ""}, {"teil3", ""}, {"angabeH", ""}}},
    // Failed rules: the total before the rules and the internal values, no tax numbers, no 4002204/4002807;
    // the Land setting still comes.
    {"fehler.json",
     1,
     {40090},
     mit(mit(basis, betraege), {{"4003702/1/1", "70000"}, {"0100070/1/1", "M7"}}, {"4000101/1/1"}),
     {{"teil1", "2801012345678"}, {"teil2", ""}, {"teil3", ""}, {"angabeH", "04"}}},
    // Kind O: a new Ordnungsbegriff, the marker, no 4000002.
    {"ordnungsbegriff_o.json",
     0,
     {},
     mit(basis, {{"4000101/1/1", "Atta KG"},
                 {"4000401/1/1", "54321"},
                 {"0100070/1/1", "M7"},
                 {"4000003/1/1", "siehe Seite 2 ff."}}),
     {{"teil1", "2801TTAA21M7"}, {"teil2", "T2"}, {"teil3", "T3"}, {"angabeH", ""}}},
};

TEST(E2eVervollstaendigung, FelderUndFallNachDemLauf) {
    std::vector<std::string> dateien;
    for (const Erwartung& e : erwartungen) dateien.push_back(e.datei);
    auto ergebnisse = test::pruefeFixtures(PLUVIK_FIXTURES "/vervollstaendigung/", dateien);
    for (const Erwartung& e : erwartungen) {
        ASSERT_EQ(ergebnisse.count(e.datei), 1u) << e.datei;
        const boost::json::object& ergebnis = ergebnisse[e.datei];
        EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), e.ergebnis) << e.datei;
        std::vector<int> nummern;
        for (const auto& m : ergebnis.at("meldungen").as_array())
            nummern.push_back(static_cast<int>(m.as_object().at("fehlernummer").as_int64()));
        EXPECT_EQ(nummern, e.meldungen) << e.datei;
        EXPECT_EQ(alsTexte(ergebnis.at("felder").as_object()), e.felder) << e.datei;
        EXPECT_EQ(alsTexte(ergebnis.at("fall").as_object()), e.fall) << e.datei;
    }
}

}  // namespace
}  // namespace pluvik
