/*
 * Feeds finished cases into a batch summary and compares its counters and German output lines.
 * Each test builds its cases with erledigt(), passes them to zaehle() or, for cases taken over
 * from an earlier run, to zaehleUebernommen(), and then asks for zeilen() with the elapsed
 * seconds. Lines that do not apply are left out, so the position of a line in the result depends
 * on what was counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/zusammenfassung.h"

namespace pluvik::cli {
namespace {

// Builds a finished case with just an outcome and its error numbers; the other fields keep their
// defaults.
stapel::Erledigt erledigt(stapel::Erledigt::Ausgang ausgang, std::vector<int> nummern = {}) {
    stapel::Erledigt e;
    e.ausgang = ausgang;
    e.fehlernummern = std::move(nummern);
    return e;
}

TEST(Zusammenfassung, ZaehltUndZeigtDieHaeufigstenNummern) {
    using A = stapel::Erledigt::Ausgang;
    // With 2.0 seconds and a limit of 3, five cases give 2.5 per second, shown as 2. The limit
    // cuts off 99999, which ties with 10070 at one case but has the higher number.
    Zusammenfassung z;
    z.zaehle(erledigt(A::bestanden));
    z.zaehle(erledigt(A::nichtBestanden, {40090, 40110, 40090}));
    z.zaehle(erledigt(A::nichtBestanden, {10070}));
    z.zaehle(erledigt(A::nichtBestanden, {40110, 40090, 99999}));
    z.zaehle(erledigt(A::eingabeFehler));
    EXPECT_EQ(z.faelle(), 5u);
    EXPECT_EQ(z.bestanden(), 1u);
    EXPECT_EQ(z.nichtBestanden(), 3u);
    EXPECT_EQ(z.eingabeFehler(), 1u);
    // Cases, not reports: 40090 twice in one case counts that case once. Equal counts in the order
    // of the numbers; a number without a text shows none.
    EXPECT_EQ(
        z.zeilen(2.0, 3),
        (std::vector<std::string>{
            "Zusammenfassung: 5 Fälle, 1 bestanden, 3 nicht bestanden, 1 Eingabefehler",
            "Häufigste Fehlernummern (Fälle):",
            "        2   40090  Pflichtfeld 4000101 fehlt",
            "        2   40110  Pflichtfeld 4000401 fehlt",
            "        1   10070  Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben",
            "Zeit: 2,00 s, 2 Fälle/s",
        }));
    // Without a limit given, all four numbers fit: the summary, the heading, four numbers and the
    // time make seven lines.
    EXPECT_EQ(z.zeilen(1.0).size(), 7u);
    EXPECT_EQ(z.zeilen(1.0)[5], "        1   99999");
    EXPECT_EQ(z.faelleJeNummer(), (std::map<int, std::size_t>{{10070, 1}, {40090, 2}, {40110, 2}, {99999, 1}}));
}

TEST(Zusammenfassung, OhneMeldungenUndOhneZeit) {
    Zusammenfassung z;
    z.zaehle(erledigt(stapel::Erledigt::Ausgang::bestanden));
    // Zero seconds must give a rate of 0 and not a division by zero. One case takes the singular
    // "Fall", and without error numbers their heading is missing too.
    EXPECT_EQ(z.zeilen(0.0),
              (std::vector<std::string>{"Zusammenfassung: 1 Fall, 1 bestanden, 0 nicht bestanden, 0 Eingabefehler",
                                        "Zeit: 0,00 s, 0 Fälle/s"}));
}

TEST(Zusammenfassung, ZaehltFaelleMitHinweisen) {
    Zusammenfassung z;
    stapel::Erledigt mitHinweis = erledigt(stapel::Erledigt::Ausgang::nichtBestanden);
    // Two hints in one case still count as one case with hints. The summary line gains its last
    // part only when there are such cases.
    mitHinweis.hinweise = 2;
    z.zaehle(mitHinweis);
    z.zaehle(erledigt(stapel::Erledigt::Ausgang::bestanden));
    EXPECT_EQ(z.mitHinweisen(), 1u);
    EXPECT_EQ(z.zeilen(0.0)[0],
              "Zusammenfassung: 2 Fälle, 1 bestanden, 1 nicht bestanden, 0 Eingabefehler, 1 mit Hinweisen");
}

// A resumed batch counts the cases it took over like those it checked, says how many it took over,
// and gives the rate of those it checked.
TEST(Zusammenfassung, FortgesetzterStapel) {
    using A = stapel::Erledigt::Ausgang;
    Zusammenfassung z;
    z.fortgesetzt();
    z.zaehleUebernommen(erledigt(A::nichtBestanden, {40090}));
    z.zaehleUebernommen(erledigt(A::bestanden));
    z.zaehleUebernommen(erledigt(A::eingabeFehler));
    z.zaehle(erledigt(A::nichtBestanden, {40090}));
    EXPECT_EQ(z.uebernommen(), 3u);
    // The rate is 1 checked case in 0.5 s, so 2 per second; all four cases would give 8. The count
    // for 40090 does include the case taken over.
    EXPECT_EQ(z.zeilen(0.5), (std::vector<std::string>{
                                 "Zusammenfassung: 4 Fälle, 1 bestanden, 2 nicht bestanden, 1 Eingabefehler",
                                 "Fortgesetzt: 3 Fälle übernommen, 1 geprüft",
                                 "Häufigste Fehlernummern (Fälle):",
                                 "        2   40090  Pflichtfeld 4000101 fehlt",
                                 "Zeit: 0,50 s, 2 Fälle/s",
                             }));
    Zusammenfassung nichts;
    nichts.fortgesetzt();
    nichts.zaehleUebernommen(erledigt(A::bestanden));
    EXPECT_EQ(nichts.zeilen(1.0)[1], "Fortgesetzt: 1 Fall übernommen, 0 geprüft");
    // The time moves up to index 2 because no error number was counted.
    EXPECT_EQ(nichts.zeilen(1.0)[2], "Zeit: 1,00 s, 0 Fälle/s");
}

}  // namespace
}  // namespace pluvik::cli
