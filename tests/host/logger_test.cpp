/*
 * Checks the registry of named loggers and the exact lines they write. A logger exists only once
 * it has been registered with an output function, and services look it up by name and get a null
 * pointer otherwise. Removing all loggers silences them but keeps the objects, so stored pointers
 * stay usable and come back to life on the next registration. The last test searches and writes
 * from several threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "quor/logger/logger.h"

using quor::logger::Logger;

namespace {

// Every test leaves no logger behind that still writes into its (then gone) lines.
class HostLogger : public ::testing::Test {
protected:
    void TearDown() override { Logger::entferneAlle(); }

    // The returned function holds only a reference, so nothing may be logged through it once ziel
    // is gone.
    Logger::Ausgabe sammle(std::vector<std::string>& ziel) {
        return [&ziel](const std::string& zeile) { ziel.push_back(zeile); };
    }
};

TEST_F(HostLogger, NurRegistrierteLoggerExistieren) {
    EXPECT_EQ(Logger::getInstance("test.unbekannt"), nullptr);
    std::vector<std::string> zeilen;
    Logger* logger = Logger::registriere("test.eins", sammle(zeilen));
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(Logger::getInstance("test.eins"), logger);
    EXPECT_EQ(logger->getName(), "test.eins");
    // Names are compared with case, and a failed search does not create a logger.
    EXPECT_EQ(Logger::getInstance("test.Eins"), nullptr);
    EXPECT_EQ(Logger::getInstance(""), nullptr);
}

TEST_F(HostLogger, JederSchreiberEineZeile) {
    std::vector<std::string> zeilen;
    Logger* logger = Logger::registriere("morvane.Morvane", sammle(zeilen));
    logger->traceEntry("validate");
    logger->traceExit("validate");
    logger->traceDetail("Wert \xE4");
    logger->traceMessage("Plausi GewSt", 99, "Initialisiere Dialog", 99);
    // The empty text still keeps the blanks on both sides, which gives two blanks between -1 and 0
    // in the expected line.
    logger->traceMessage("Plausi Jahressteuern", -1, "", 0);
    const std::vector<std::string> erwartet = {
        "[morvane.Morvane] ENTRY validate",
        "[morvane.Morvane] EXIT validate",
        "[morvane.Morvane] DETAIL Wert \xE4",
        "[morvane.Morvane] Plausi GewSt 99 Initialisiere Dialog 99",
        "[morvane.Morvane] Plausi Jahressteuern -1  0",
    };
    EXPECT_EQ(zeilen, erwartet);
}

TEST_F(HostLogger, SchalterBetrifftNurEntryExitDetail) {
    std::vector<std::string> zeilen;
    // The third argument switches tracing off. It holds back entry, exit and detail lines, while
    // traceMessage writes regardless, so one line of four arrives.
    Logger* logger = Logger::registriere("check.Vorsatz", sammle(zeilen), false);
    EXPECT_FALSE(logger->isTraceEnabled());
    logger->traceEntry("a");
    logger->traceExit("b");
    logger->traceDetail("c");
    logger->traceMessage("K", 99, "immer", 99);
    EXPECT_EQ(zeilen, std::vector<std::string>{"[check.Vorsatz] K 99 immer 99"});

    logger->setTraceEnabled(true);
    EXPECT_TRUE(logger->isTraceEnabled());
    logger->traceEntry("a");
    EXPECT_EQ(zeilen.back(), "[check.Vorsatz] ENTRY a");
    // One line from the message before and one from the entry after switching on; the three
    // suppressed calls are not written later.
    EXPECT_EQ(zeilen.size(), 2u);
}

TEST_F(HostLogger, ErneutesRegistrierenErsetztDieAusgabe) {
    std::vector<std::string> alt, neu;
    Logger* erster = Logger::registriere("test.zwei", sammle(alt), true);
    Logger* zweiter = Logger::registriere("test.zwei", sammle(neu), false);
    // The object is reused, so whoever holds the older pointer also writes to the new output and
    // follows the new switch.
    EXPECT_EQ(erster, zweiter);
    EXPECT_FALSE(zweiter->isTraceEnabled());
    zweiter->traceMessage("K", 1, "x", 2);
    EXPECT_TRUE(alt.empty());
    EXPECT_EQ(neu, std::vector<std::string>{"[test.zwei] K 1 x 2"});
}

TEST_F(HostLogger, EntferneAlleMachtStummUndWiederbelebbar) {
    std::vector<std::string> zeilen, spaeter;
    Logger* a = Logger::registriere("test.a", sammle(zeilen));
    Logger* b = Logger::registriere("test.b", sammle(zeilen));
    // Both names vanish from the search at once, and the outputs are cut off, so the calls below
    // reach no vector.
    Logger::entferneAlle();

    EXPECT_EQ(Logger::getInstance("test.a"), nullptr);
    EXPECT_EQ(Logger::getInstance("test.b"), nullptr);
    // A service that kept the pointer still holds a valid, silent object.
    EXPECT_FALSE(a->isTraceEnabled());
    a->traceEntry("x");
    a->traceMessage("K", 99, "x", 99);
    b->traceDetail("y");
    EXPECT_TRUE(zeilen.empty());

    Logger* wieder = Logger::registriere("test.a", sammle(spaeter));
    // Registering the name again revives the same object, so the old pointer a writes to the new
    // output. The name test.b was not registered again and stays unknown.
    EXPECT_EQ(wieder, a);
    EXPECT_EQ(Logger::getInstance("test.a"), a);
    EXPECT_EQ(Logger::getInstance("test.b"), nullptr);
    a->traceEntry("wieder");
    EXPECT_EQ(spaeter, std::vector<std::string>{"[test.a] ENTRY wieder"});
    EXPECT_TRUE(zeilen.empty());
}

TEST_F(HostLogger, EinzelnErzeugterLoggerSchreibtOhneRegistrierung) {
    std::vector<std::string> zeilen;
    // A logger built directly writes like a registered one but never enters the registry, so the
    // search by its name finds nothing.
    Logger eigener("test.eigen", sammle(zeilen), true);
    eigener.traceExit("ende");
    EXPECT_EQ(zeilen, std::vector<std::string>{"[test.eigen] EXIT ende"});
    EXPECT_EQ(Logger::getInstance("test.eigen"), nullptr);
}

TEST_F(HostLogger, OhneAusgabeGeschiehtNichts) {
    // A null output is allowed: the logger is created and found, and its calls simply have no
    // effect.
    Logger* logger = Logger::registriere("test.leer", nullptr);
    ASSERT_NE(logger, nullptr);
    logger->traceEntry("x");
    logger->traceMessage("K", 99, "x", 99);
}

TEST_F(HostLogger, VieleThreadsSuchenUndSchreibenGleichzeitig) {
    constexpr int threads = 4;
    constexpr int zeilenJeThread = 300;
    std::vector<std::string> zeilen;  // the logger's own lock guards it
    Logger::registriere("test.parallel", sammle(zeilen));

    std::vector<std::thread> laeufe;
    for (int t = 0; t < threads; ++t) {
        laeufe.emplace_back([t] {
            for (int i = 0; i < zeilenJeThread; ++i) {
                Logger* logger = Logger::getInstance("test.parallel");
                // A failed search is skipped here instead of crashing the thread; the missing
                // lines then show in the total below.
                if (logger == nullptr) continue;
                if (logger->isTraceEnabled()) logger->traceEntry("T" + std::to_string(t));
                logger->traceMessage("K", t, "Zeile", i);
                // Mixes unsuccessful searches in with the writing, so that the registry is in use
                // while lines are being written.
                EXPECT_EQ(Logger::getInstance("test.fehlt"), nullptr);
            }
        });
    }
    // The vector is read without the logger's lock from here on, so all writers must have
    // finished.
    for (auto& lauf : laeufe) lauf.join();

    // Each pass writes an entry and a message: 2 * 4 * 300 = 2400 lines.
    ASSERT_EQ(zeilen.size(), static_cast<std::size_t>(2 * threads * zeilenJeThread));
    for (int t = 0; t < threads; ++t) {
        const std::string eintritt = "[test.parallel] ENTRY T" + std::to_string(t);
        EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), eintritt), zeilenJeThread);
        // The counter ends at 299, and together with the thread number this line is unique,
        // whereas the entry line of a thread repeats 300 times.
        const std::string letzte =
            "[test.parallel] K " + std::to_string(t) + " Zeile " + std::to_string(zeilenJeThread - 1);
        EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), letzte), 1);
    }
}

}  // namespace
