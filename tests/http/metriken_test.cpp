/*
 * Checks the service's counters through the text they are exported as. Each test feeds a Metriken
 * object, renders it with alsText and lets proben split the result into a map from series to
 * value, both kept as strings, so the way numbers are written is tested too. The tests cover the
 * arithmetic of counters and histograms, the figures of an observed body store, and counting from
 * many threads at once.
 */
#include "http/metriken.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http/auslastung.h"
#include "stapel/auftrag.h"

namespace pluvik::http {
namespace {

// The samples of the text format: "name{labels}" -> value; every other line is # HELP or # TYPE.
std::map<std::string, std::string> proben(const std::string& text) {
    std::map<std::string, std::string> aus;
    std::istringstream zeilen(text);
    std::string zeile;
    while (std::getline(zeilen, zeile)) {
        if (zeile.rfind("# HELP ", 0) == 0 || zeile.rfind("# TYPE ", 0) == 0) continue;
        // The value follows the last blank, so blanks inside the labels do no harm: a line ending
        // in "} 2" yields the value "2".
        const std::size_t leer = zeile.rfind(' ');
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a map.
        EXPECT_NE(leer, std::string::npos) << zeile;
        // emplace refuses a key that is already there, which exposes a series written twice; plain
        // assignment would hide it.
        EXPECT_TRUE(aus.emplace(zeile.substr(0, leer), zeile.substr(leer + 1)).second) << "doppelt: " << zeile;
    }
    return aus;
}

stapel::Erledigt erledigt(stapel::Erledigt::Ausgang ausgang, std::vector<int> nummern) {
    stapel::Erledigt e;
    e.ausgang = ausgang;
    e.fehlernummern = std::move(nummern);
    return e;
}

TEST(Metriken, AnfragenFaelleMeldungenUndDauern) {
    Metriken m;
    // The three durations of check land in different buckets: 0.0002 from le 0.00025 on, 0.003
    // from 0.005 on, and 7.0 in +Inf alone, beyond the bound 5. Their sum is 7.0032. The 0.0001 of
    // batch shows that a bound includes its own value.
    m.anfrage(Endpunkt::check, 200, 0.0002);
    m.anfrage(Endpunkt::check, 200, 0.003);
    m.anfrage(Endpunkt::check, 400, 7.0);
    m.anfrage(Endpunkt::batch, 200, 0.0001);
    m.fall(erledigt(stapel::Erledigt::Ausgang::bestanden, {}));
    // A number that occurs twice in one case counts twice, so 40120 reaches 2. Cases checked are
    // those passed and failed, 1 + 1; the input error below is counted apart.
    m.fall(erledigt(stapel::Erledigt::Ausgang::nichtBestanden, {40120, 10070, 40120}));
    m.fall(erledigt(stapel::Erledigt::Ausgang::eingabeFehler, {}));
    // Two opened and one closed leave 1 open, while the total stays at 2.
    m.verbindungAuf();
    m.verbindungAuf();
    m.verbindungZu();
    m.anfrageBeginnt();

    const std::map<std::string, std::string> p = proben(m.alsText(12.5));
    // Holds a selection of the samples: further series in the text do not fail the test.
    const std::map<std::string, std::string> erwartet{
        {"pluvik_anfragen_total{endpunkt=\"check\",status=\"200\"}", "2"},
        {"pluvik_anfragen_total{endpunkt=\"check\",status=\"400\"}", "1"},
        {"pluvik_anfragen_total{endpunkt=\"batch\",status=\"200\"}", "1"},
        {"pluvik_faelle_geprueft_total", "2"},
        {"pluvik_faelle_bestanden_total", "1"},
        {"pluvik_faelle_nicht_bestanden_total", "1"},
        {"pluvik_faelle_eingabefehler_total", "1"},
        {"pluvik_meldungen_total{fehlernummer=\"10070\"}", "1"},
        {"pluvik_meldungen_total{fehlernummer=\"40120\"}", "2"},
        {"pluvik_anfragen_in_arbeit", "1"},
        {"pluvik_verbindungen", "1"},
        {"pluvik_verbindungen_total", "2"},
        {"pluvik_verbindungen_abgewiesen_total", "0"},
        {"pluvik_laufzeit_sekunden", "12.5"},
        // Buckets count everything up to their bound; +Inf all.
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"0.0001\"}", "0"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"0.00025\"}", "1"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"0.0025\"}", "1"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"0.005\"}", "2"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"5\"}", "2"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"check\",le=\"+Inf\"}", "3"},
        {"pluvik_anfrage_dauer_sekunden_count{endpunkt=\"check\"}", "3"},
        {"pluvik_anfrage_dauer_sekunden_sum{endpunkt=\"check\"}", "7.0032"},
        {"pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"batch\",le=\"0.0001\"}", "1"},
    };
    for (const auto& [name, wert] : erwartet) {
        SCOPED_TRACE(name);
        // Ends the test on a missing series, because at() would throw.
        ASSERT_TRUE(p.count(name));
        EXPECT_EQ(p.at(name), wert);
    }
    // An endpoint without requests has no histogram; figures of a room for bodies only where there is one.
    EXPECT_FALSE(p.count("pluvik_anfrage_dauer_sekunden_count{endpunkt=\"health\"}"));
    EXPECT_FALSE(p.count("pluvik_koerper_speicher_bytes"));
}

TEST(Metriken, RaumFuerKoerper) {
    KoerperSpeicher speicher(5000);
    SpeicherAnteil anteil(&speicher);
    ASSERT_TRUE(anteil.halte(3000));
    // halte sets the share's size instead of adding to it, so 1200 are held now and the earlier
    // 3000 remain as the peak.
    ASSERT_TRUE(anteil.halte(1200));
    Metriken m;
    m.beobachte(speicher);
    const std::map<std::string, std::string> p = proben(m.alsText(1));
    EXPECT_EQ(p.at("pluvik_koerper_speicher_bytes"), "1200");
    EXPECT_EQ(p.at("pluvik_koerper_speicher_hoechststand_bytes"), "3000");
    EXPECT_EQ(p.at("pluvik_koerper_speicher_grenze_bytes"), "5000");
}

TEST(Metriken, ZaehlenAufVielenThreadsGehtNichtVerloren) {
    Metriken m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 24; ++t)
        threads.emplace_back([&m] {
            for (int i = 0; i < 1000; ++i) {
                m.anfrage(Endpunkt::check, 200, 0.001);
                m.fall(erledigt(stapel::Erledigt::Ausgang::nichtBestanden, {40120}));
            }
        });
    // All threads must be done before the text is rendered, or counts would be missing from it. 24
    // threads with 1000 rounds each give 24000, and a lost increment would show as less.
    for (std::thread& t : threads) t.join();
    const std::map<std::string, std::string> p = proben(m.alsText(0));
    EXPECT_EQ(p.at("pluvik_anfragen_total{endpunkt=\"check\",status=\"200\"}"), "24000");
    EXPECT_EQ(p.at("pluvik_anfrage_dauer_sekunden_count{endpunkt=\"check\"}"), "24000");
    EXPECT_EQ(p.at("pluvik_meldungen_total{fehlernummer=\"40120\"}"), "24000");
    EXPECT_EQ(p.at("pluvik_faelle_nicht_bestanden_total"), "24000");
}

}  // namespace
}  // namespace pluvik::http
