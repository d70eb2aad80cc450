#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/zusammenfassung.h"

namespace pluvik::cli {
namespace {

stapel::Erledigt erledigt(stapel::Erledigt::Ausgang ausgang, std::vector<int> nummern = {}) {
    stapel::Erledigt e;
    e.ausgang = ausgang;
    e.fehlernummern = std::move(nummern);
    return e;
}

TEST(Zusammenfassung, ZaehltUndZeigtDieHaeufigstenNummern) {
    using A = stapel::Erledigt::Ausgang;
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
    // Equal counts in the order of the numbers; a number without a text shows none.
    EXPECT_EQ(z.zeilen(2.0, 3), (std::vector<std::string>{
                                    "Summary: 5 cases, 1 passed, 3 not passed, 1 input error",
                                    "Most frequent error numbers (reports):",
                                    "        3   40090  Pflichtangabe 4000101 fehlt",
                                    "        2   40110  Pflichtangabe 4000401 fehlt",
                                    "        1   10070  Vorsatzkennung bei Unterfallart 20 oder 21 nicht 1 oder 4",
                                    "Time: 2.00 s, 2 cases/s",
                                }));
    EXPECT_EQ(z.zeilen(1.0).size(), 7u);
    EXPECT_EQ(z.zeilen(1.0)[5], "        1   99999");
}

TEST(Zusammenfassung, OhneMeldungenUndOhneZeit) {
    Zusammenfassung z;
    z.zaehle(erledigt(stapel::Erledigt::Ausgang::bestanden));
    EXPECT_EQ(z.zeilen(0.0), (std::vector<std::string>{"Summary: 1 case, 1 passed, 0 not passed, 0 input errors",
                                                      "Time: 0.00 s, 0 cases/s"}));
}

}  // namespace
}  // namespace pluvik::cli
