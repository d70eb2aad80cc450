/*
 * Checks the outer service call: its return code, the two log lines it writes, and the single
 * shared instance. The tests use a sound case and one spoilt through vorsatzCode, since the checks
 * themselves are tested elsewhere. The log receiver is registered process-wide, so the test that
 * sets it also removes it.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "quor/logger/logger.h"
#include "service/pluvik_validierungs_service.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

// The two extra arguments of validate. The loop passes zero with nullptr and then a negative
// number with a real pointer, and expects the same outcome for both.
struct Aufruf {
    long kennung;
    void* daten;
};

TEST(Service, ErgebnisUndTraceJeAusgang) {
    std::vector<std::string> zeilen;
    quor::logger::Logger::registriere("pluvik.PluvikValidierungsService",
                                      [&](const std::string& z) { zeilen.push_back(z); });
    PluvikValidierungsService dienst;
    int wert = 7;
    for (Aufruf extra : {Aufruf{0, nullptr}, Aufruf{-5, &wert}}) {
        zeilen.clear();
        auto gut = test::baueFall(2008, test::basisFelder());
        quor::data::PruefErgebnis ergebnis;
        EXPECT_EQ(dienst.validate(*gut, quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY"),
                                  ergebnis, extra.kennung, extra.daten),
                  quor::service::QUOR_CHECK_OK);
        ASSERT_EQ(zeilen.size(), 2u);
        EXPECT_EQ(zeilen[0], "[pluvik.PluvikValidierungsService] ENTRY QuorCheck.validate");
        EXPECT_EQ(zeilen[1], "[pluvik.PluvikValidierungsService] EXIT Pluvik.validate erfolgreich");

        // Emptied again before the second call, so the count of two covers that call alone.
        zeilen.clear();
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.vorsatzCode = "2";
        auto schlecht = test::baueFall(2008, test::basisFelder(), kopf);
        EXPECT_EQ(dienst.validate(*schlecht, quor::data::Unterfallart(20),
                                  quor::data::Veranlagungszeitraum(2008, "YYYY"), ergebnis, extra.kennung, extra.daten),
                  quor::service::QUOR_CHECK_NICHT_OK);
        ASSERT_EQ(zeilen.size(), 2u);
        EXPECT_EQ(zeilen[1], "[pluvik.PluvikValidierungsService] EXIT Pluvik.validate nicht erfolgreich");
    }
    // The receiver holds a reference to the local zeilen, so it must not stay registered once that
    // vector is gone.
    quor::logger::Logger::entferneAlle();
}

TEST(Service, OhneLoggerGleichesErgebnis) {
    PluvikValidierungsService dienst;
    auto fall = test::baueFall(2008, test::basisFelder());
    quor::data::PruefErgebnis ergebnis;
    EXPECT_EQ(dienst.validate(*fall, quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY"),
                              ergebnis, 0, nullptr),
              quor::service::QUOR_CHECK_OK);
}

TEST(Service, SingletonAuchBeiGleichzeitigemErstenAufruf) {
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes only its own element, so no lock is
    // needed and nothing is moved meanwhile.
    std::vector<PluvikValidierungsService*> gesehen(16, nullptr);
    for (std::size_t i = 0; i < gesehen.size(); ++i)
        threads.emplace_back([&gesehen, i] { gesehen[i] = PluvikValidierungsService::instanz(); });
    // All threads must have finished before gesehen is read.
    for (auto& t : threads) t.join();
    std::set<PluvikValidierungsService*> verschieden(gesehen.begin(), gesehen.end());
    EXPECT_EQ(verschieden.size(), 1u);
    EXPECT_NE(*verschieden.begin(), nullptr);
    EXPECT_EQ(PluvikValidierungsService::instanz(), gesehen[0]);
}

}  // namespace
}  // namespace pluvik
