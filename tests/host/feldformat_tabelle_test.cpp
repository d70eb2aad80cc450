/*
 * Tests how field format tables are read from text and how data services answer from them. Reading
 * turns tab-separated rows into a table or throws FeldformatFehler with source and line.
 * setzeFeldformatTabelle makes a table the current one for the whole process, and a service keeps
 * the table that was current when getUfaVzDatenService made it. Tests that replace the current
 * table therefore restore the bundled one through TabelleZuruecksetzen. The last two tests set
 * tables on one thread while the other creates and asks services.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "quor/common/text.h"
#include "quor/data/daten_service.h"

namespace qd = quor::data;
namespace qc = quor::common;

namespace {

const qd::Unterfallart gewst(20);
const qd::Veranlagungszeitraum jahr2005(2005, "YYYY");

// Puts the bundled table back whatever a test set.
struct TabelleZuruecksetzen {
    // A null table selects the bundled one. Doing this in a destructor covers tests that an ASSERT
    // leaves early.
    ~TabelleZuruecksetzen() { qd::setzeFeldformatTabelle(nullptr); }
};

TEST(HostFeldformatTabelle, LiestGueltigeTabelle) {
    // Mixes a comment, an empty line, a line of blanks, a CRLF ending and a last row without a
    // line end; three rows must remain.
    const qd::FeldformatTabelle t = qd::FeldformatTabelle::leseText(
        "# Kennung\tFormat\tNullen\n\n   \n4003701\tN\t0\r\n4000302\tA\t1\n4005201\t%\t0", "t.tsv");
    EXPECT_EQ(t.size(), 3u);
    const struct {
        const char* kennung;
        char buchstabe;
        bool nullen;
    } erwartet[] = {{"4003701", 'N', false}, {"4000302", 'A', true}, {"4005201", '%', false}};
    for (const auto& e : erwartet) {
        const qd::FeldformatTabelle::Eintrag* eintrag = t.finde(e.kennung);
        ASSERT_NE(eintrag, nullptr) << e.kennung;
        EXPECT_EQ(eintrag->buchstabe, e.buchstabe) << e.kennung;
        EXPECT_EQ(eintrag->behaeltFuehrendeNullen, e.nullen) << e.kennung;
    }
    EXPECT_EQ(t.finde("4003702"), nullptr);
    // A prefix of a stored Feldkennung is no match: 400370 does not find 4003701.
    EXPECT_EQ(t.finde("400370"), nullptr);
    // The list comes back sorted, not in the order of the rows, where 4003701 stands first.
    EXPECT_EQ(t.feldkennungen(), (std::vector<std::string>{"4000302", "4003701", "4005201"}));
}

TEST(HostFeldformatTabelle, LeerOderNurKommentareIstGueltig) {
    // In the last text a line holding just a tab counts as blank, not as a row with the wrong
    // number of columns.
    for (const char* text : {"", "\n", "# nur Kommentar\n\n# noch einer\r\n", "\r\n\t\n"}) {
        EXPECT_EQ(qd::FeldformatTabelle::leseText(text, "leer.tsv").size(), 0u) << text;
    }
}

TEST(HostFeldformatTabelle, FehlerhafteZeileWirdMitQuelleUndNummerGemeldet) {
    const struct {
        const char* text;
        const char* meldung;
    } faelle[] = {
        {"4003701\tN\n", "t.tsv:1: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"# a\n\n4003701\tN\t0\tx\n", "t.tsv:3: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"4003701 N 0\n", "t.tsv:1: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"4003701\tN\t0\r\n4003702\tN\r\n", "t.tsv:2: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"40037a1\tN\t0\n", "t.tsv:1: Feldkennung \"40037a1\" besteht nicht nur aus Ziffern"},
        {"\tN\t0\n", "t.tsv:1: Feldkennung \"\" besteht nicht nur aus Ziffern"},
        {" 4003701\tN\t0\n", "t.tsv:1: Feldkennung \" 4003701\" besteht nicht nur aus Ziffern"},
        {"4003701\tNN\t0\n", "t.tsv:1: Formatbuchstabe \"NN\" ist nicht genau ein Zeichen"},
        {"4003701\t\t0\n", "t.tsv:1: Formatbuchstabe \"\" ist nicht genau ein Zeichen"},
        {"4003701\tN\t2\n", "t.tsv:1: führende Nullen \"2\" ist weder 0 noch 1"},
        {"4003701\tN\t\n", "t.tsv:1: führende Nullen \"\" ist weder 0 noch 1"},
        {"4003701\tN\t01\n", "t.tsv:1: führende Nullen \"01\" ist weder 0 noch 1"},
        {"4003701\tN\t0\n# x\n4003701\tA\t1\n", "t.tsv:3: Feldkennung 4003701 doppelt (zuerst in Zeile 1)"},
    };
    for (const auto& f : faelle) {
        // EXPECT_THROW would check only the type; catching the exception here allows the exact
        // message to be compared. ADD_FAILURE is reached when nothing was thrown.
        try {
            qd::FeldformatTabelle::leseText(f.text, "t.tsv");
            ADD_FAILURE() << "no error for " << f.text;
        } catch (const qd::FeldformatFehler& e) {
            EXPECT_STREQ(e.what(), f.meldung) << f.text;
        }
    }
}

TEST(HostFeldformatTabelle, LeseAusStromWieAusText) {
    std::istringstream eingabe("4003701\tN\t0\n4000401\tA\t1\n");
    const qd::FeldformatTabelle t = qd::FeldformatTabelle::lese(eingabe, "strom.tsv");
    EXPECT_EQ(t.size(), 2u);
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(t.finde("4000401"), nullptr);
    EXPECT_EQ(t.finde("4000401")->buchstabe, 'A');

    // Two identical rows are refused as well, not merged.
    std::istringstream kaputt("4003701\tN\t0\n4003701\tN\t0\n");
    EXPECT_THROW(qd::FeldformatTabelle::lese(kaputt, "strom.tsv"), qd::FeldformatFehler);
}

// What the formal check of the years 2003 to 2007 makes of a value with this format.
std::string normalisiert(const qd::FeldformatTabelle::Eintrag& e, const std::string& wert) {
    // A letter in neither of these two strings leaves the function early with the value untouched,
    // so the zero step does not reach it either.
    const std::string normalisierend = "GMNOU";
    const std::string dezimal = "%FPRSV";
    std::string text = wert;
    if (normalisierend.find(e.buchstabe) != std::string::npos)
        text = qc::formatNumeric(text);
    else if (dezimal.find(e.buchstabe) != std::string::npos)
        text = qc::formatFloat(text);
    else
        return text;
    // With N and no kept zeros, "0025565" passes formatNumeric with its zeros and leaves here as
    // "25565". With the flag set it would stay "0025565".
    return e.behaeltFuehrendeNullen ? text : qc::trimLeadingZero(text);
}

TEST(HostFeldformatTabelle, GebuendelteTabelleLaesstCodesDatenUndSteuernummerUnveraendert) {
    const qd::FeldformatTabelle& t = qd::FeldformatTabelle::standard();
    // The loop below skips a Feldkennung without a row, so with an empty table it would pass
    // without checking anything.
    EXPECT_GT(t.size(), 0u);
    // Values that a numeric format could alter: leading zeros as in "01234" or "00000", dates,
    // ranges of days and plain text. Each must come out exactly as it went in.
    const struct {
        const char* kennung;
        const char* wert;
    } faelle[] = {
        {"4000101", "Holzbau GmbH"},
        {"4000201", "Hauptstra\xDF"
                    "e 1"},
        {"4000302", "01234"},
        {"4000302", "00000"},
        {"4000401", "01067"},
        {"4000402", "Musterstadt"},
        {"4000501", "11"},
        {"4001504", "2801012345678"},
        {"4001504", "0401012345678"},
        {"4001601", "01.01-30.06"},
        {"4001602", "01.07-31.12"},
        {"4001103", "31.12.2005"},
        {"4001103", "01.01.2005"},
    };
    for (const auto& f : faelle) {
        const qd::FeldformatTabelle::Eintrag* e = t.finde(f.kennung);
        if (e == nullptr) continue;  // without a format nothing is rewritten
        EXPECT_EQ(normalisiert(*e, f.wert), f.wert) << f.kennung;
    }
}

TEST(HostFeldformatTabelle, GebuendelteTabelleFuehrtBetraegeAlsZahlen) {
    const qd::FeldformatTabelle& t = qd::FeldformatTabelle::standard();
    for (const char* kennung :
         {"4002801", "4002807", "4003501", "4003601", "4003701", "4003702", "4004302", "4004312"}) {
        const qd::FeldformatTabelle::Eintrag* e = t.finde(kennung);
        // Unlike in the test above, a missing row is a failure here, because these fields must
        // have a numeric format.
        ASSERT_NE(e, nullptr) << kennung;
        EXPECT_EQ(e->buchstabe, 'N') << kennung;
        EXPECT_FALSE(e->behaeltFuehrendeNullen) << kennung;
        // Needs both the letter N and the cleared flag; with either one different, the leading
        // zeros could survive.
        EXPECT_EQ(normalisiert(*e, "0025565"), "25565") << kennung;
    }
}

TEST(HostDatenService, AntwortetAusDerGebuendeltenTabelle) {
    // The unique_ptr owns the service, so the test destroys it and no call is needed to give it
    // back.
    std::unique_ptr<qd::QuorUfaVzDatenService> dienst(qd::getUfaVzDatenService(gewst, jahr2005));
    ASSERT_NE(dienst, nullptr);
    qd::KennzahlMetaInformation info;
    // The key asks for Zeile 3, but table rows carry no coordinates; the Feldkennung alone leads
    // to the format.
    ASSERT_TRUE(dienst->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 3), info));
    EXPECT_EQ(info.getFeldFormat().get(), 'N');
    EXPECT_FALSE(info.behaeltFuehrendeNullen());
    qd::KennzahlMetaInformation unbekannt;
    // A Feldkennung without a row is answered with false and not with some default format.
    EXPECT_FALSE(dienst->getKennzahlMetaInformation(qd::FeldSchluessel("0200003", 1, 1), unbekannt));
}

TEST(HostDatenService, JedeFallartUndJedesJahrBekommtEinenDienst) {
    // Includes a type given as text, "xyz"; together with each of the years it must still produce
    // a service and not null.
    const qd::Unterfallart arten[] = {qd::Unterfallart(10), qd::Unterfallart(20), qd::Unterfallart("xyz")};
    for (const qd::Unterfallart& art : arten) {
        for (long jahr : {1998L, 2010L, 2011L}) {
            std::unique_ptr<qd::QuorUfaVzDatenService> dienst(
                qd::getUfaVzDatenService(art, qd::Veranlagungszeitraum(jahr, "YYYY")));
            EXPECT_NE(dienst, nullptr) << art.getName() << " " << jahr;
        }
    }
}

TEST(HostDatenService, GesetzteTabelleGiltFuerNeueDienste) {
    TabelleZuruecksetzen zuruecksetzen;
    // Made before the table changes, to show further down that it goes on answering from the
    // bundled one.
    std::unique_ptr<qd::QuorUfaVzDatenService> alt(qd::getUfaVzDatenService(gewst, jahr2005));
    qd::setzeFeldformatTabelle(
        std::make_shared<const qd::FeldformatTabelle>(qd::FeldformatTabelle::leseText("4003701\tF\t1\n", "eigen.tsv")));
    std::unique_ptr<qd::QuorUfaVzDatenService> neu(qd::getUfaVzDatenService(gewst, jahr2005));

    qd::KennzahlMetaInformation info;
    ASSERT_TRUE(neu->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), info));
    EXPECT_EQ(info.getFeldFormat().get(), 'F');
    EXPECT_TRUE(info.behaeltFuehrendeNullen());
    qd::KennzahlMetaInformation fehlt;
    // 4003501 has a row in the bundled table but none in the new one. A table that is set replaces
    // the bundled one completely; there is no fallback for fields it lacks.
    EXPECT_FALSE(neu->getKennzahlMetaInformation(qd::FeldSchluessel("4003501", 1, 1), fehlt));

    // The older service still reports N for the same field for which the newer one reports F.
    qd::KennzahlMetaInformation vorher;
    ASSERT_TRUE(alt->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), vorher));
    EXPECT_EQ(vorher.getFeldFormat().get(), 'N');

    // An empty table is not the same as null: it is a valid table without any rows, so a service
    // made now knows no field at all.
    qd::setzeFeldformatTabelle(std::make_shared<const qd::FeldformatTabelle>());
    std::unique_ptr<qd::QuorUfaVzDatenService> leer(qd::getUfaVzDatenService(gewst, jahr2005));
    qd::KennzahlMetaInformation keins;
    EXPECT_FALSE(leer->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), keins));
    // The service made from the F table is not affected by the empty one set after it.
    EXPECT_TRUE(neu->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), keins));

    // Null brings the bundled table back, visible in the letter N of the next service.
    qd::setzeFeldformatTabelle(nullptr);
    std::unique_ptr<qd::QuorUfaVzDatenService> wieder(qd::getUfaVzDatenService(gewst, jahr2005));
    qd::KennzahlMetaInformation gebuendelt;
    ASSERT_TRUE(wieder->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), gebuendelt));
    EXPECT_EQ(gebuendelt.getFeldFormat().get(), 'N');
}

// Equality goes by the entries alone. Row order, comments, blank lines and the source name given
// to leseText do not count, while a different letter, flag or Feldkennung does.
TEST(HostFeldformatTabelle, GleichSindTabellenMitDenselbenEintraegen) {
    const std::string grund = "4003701\tN\t0\n4000302\tA\t1\n";
    const struct {
        const char* name;
        std::string text;
        bool gleich;
    } faelle[] = {
        {"dieselben Zeilen", grund, true},
        {"andere Reihenfolge, Kommentar, Leerzeile", "# x\n4000302\tA\t1\n\n4003701\tN\t0\n", true},
        {"anderer Buchstabe", "4003701\tF\t0\n4000302\tA\t1\n", false},
        {"andere Nullen", "4003701\tN\t1\n4000302\tA\t1\n", false},
        {"eine Zeile mehr", grund + "4003501\tN\t0\n", false},
        {"eine Zeile weniger", "4003701\tN\t0\n", false},
        {"andere Feldkennung", "4003702\tN\t0\n4000302\tA\t1\n", false},
        {"leer", "", false},
    };
    const qd::FeldformatTabelle a = qd::FeldformatTabelle::leseText(grund, "a.tsv");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const qd::FeldformatTabelle b = qd::FeldformatTabelle::leseText(f.text, "b.tsv");
        // Compared in both directions: for "eine Zeile mehr" every row of a is also in b, so a
        // comparison that walked just the rows of a would wrongly call them equal.
        EXPECT_EQ(a == b, f.gleich);
        EXPECT_EQ(b == a, f.gleich);
    }
    EXPECT_TRUE(qd::FeldformatTabelle() == qd::FeldformatTabelle::leseText("", "leer.tsv"));
}

// A service answers from the table that was current when it was made, however often the table is
// set anew meanwhile, from another thread and with tables nobody else holds.
TEST(HostDatenService, EinDienstBehaeltSeineTabelleWaehrendSieWechselt) {
    // Declared first and so destroyed last, after the thread has been joined. Otherwise the thread
    // could set another table after the bundled one was restored.
    TabelleZuruecksetzen zuruecksetzen;
    qd::setzeFeldformatTabelle(
        std::make_shared<const qd::FeldformatTabelle>(qd::FeldformatTabelle::leseText("4003701\tF\t1\n", "f.tsv")));
    // Has to be made while the F table is current, because that is the moment at which a service
    // takes its table.
    std::unique_ptr<qd::QuorUfaVzDatenService> dienst(qd::getUfaVzDatenService(gewst, jahr2005));
    // The test itself keeps no pointer to the F table, so from here on the service must keep it
    // alive for its own answers.
    qd::setzeFeldformatTabelle(nullptr);
    std::thread setzer([] {
        for (int i = 0; i < 300; ++i) {
            // Cycles through three states: G for i = 0, 3, 6, H for 1, 4, 7, and null for 2, 5, 8,
            // which selects the bundled table with N.
            const char* text = i % 3 == 0 ? "4003701\tG\t0\n" : i % 3 == 1 ? "4003701\tH\t1\n" : nullptr;
            qd::setzeFeldformatTabelle(text == nullptr ? nullptr
                                                       : std::make_shared<const qd::FeldformatTabelle>(
                                                             qd::FeldformatTabelle::leseText(text, "neu.tsv")));
        }
    });
    // Both counters are touched by this thread alone and need no lock. The first counts wrong
    // answers of the old service, the second those of services made during the changes.
    int anders = 0;
    int neueFalsch = 0;
    for (int i = 0; i < 300; ++i) {
        qd::KennzahlMetaInformation info;
        if (!dienst->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), info) ||
            info.getFeldFormat().get() != 'F' || !info.behaeltFuehrendeNullen())
            ++anders;
        std::unique_ptr<qd::QuorUfaVzDatenService> neu(qd::getUfaVzDatenService(gewst, jahr2005));
        qd::KennzahlMetaInformation neuInfo;
        // Every table that can be current has a row for 4003701, so a new service must always find
        // it, whichever table it caught.
        if (!neu->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), neuInfo)) ++neueFalsch;
        const char b = neuInfo.getFeldFormat().get();
        // N is allowed for the null rounds and for the time before the thread sets its first
        // table. F is not, as that table was replaced before the thread started.
        if (b != 'G' && b != 'H' && b != 'N') ++neueFalsch;
    }
    // Joined before the function ends, since destroying a std::thread that is still joinable
    // terminates the program.
    setzer.join();
    EXPECT_EQ(anders, 0);
    EXPECT_EQ(neueFalsch, 0);
}

TEST(HostDatenService, SetzenUndHolenAusZweiThreads) {
    TabelleZuruecksetzen zuruecksetzen;
    // One table that the test holds throughout and that is set again and again; the odd rounds
    // below set fresh tables which nobody else holds.
    const auto eigen =
        std::make_shared<const qd::FeldformatTabelle>(qd::FeldformatTabelle::leseText("4003701\tF\t1\n", "eigen.tsv"));
    // Captures eigen by reference, so the thread must be joined before eigen goes out of scope.
    std::thread setzer([&] {
        for (int i = 0; i < 500; ++i) {
            if (i % 2 == 0)
                qd::setzeFeldformatTabelle(eigen);
            else
                qd::setzeFeldformatTabelle(std::make_shared<const qd::FeldformatTabelle>(
                    qd::FeldformatTabelle::leseText("4003701\tG\t0\n", "frisch.tsv")));
        }
    });
    int unerwartet = 0;
    for (int i = 0; i < 500; ++i) {
        std::unique_ptr<qd::QuorUfaVzDatenService> dienst(qd::getUfaVzDatenService(gewst, jahr2005));
        qd::KennzahlMetaInformation info;
        if (!dienst->getKennzahlMetaInformation(qd::FeldSchluessel("4003701", 1, 1), info)) ++unerwartet;
        const char b = info.getFeldFormat().get();
        // F comes from eigen, G from a fresh table, and N from the bundled table as long as the
        // thread has not set anything yet.
        if (b != 'F' && b != 'G' && b != 'N') ++unerwartet;
    }
    setzer.join();
    EXPECT_EQ(unerwartet, 0);
}

}  // namespace
