#include "stapel/arbeitsplatz.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pluvik::stapel {
namespace {

// A block's room is taken again only once its results were handed on; a thread that took more
// blocks than its share keeps only its share of rooms afterwards, and a kept room keeps the room
// of its texts. Which thread takes which block depends on the scheduler; this is what every
// thread does with the blocks it gets.
TEST(Arbeitsplatz, RaeumeAbgegebenerBloeckeWiederGenommen) {
    Arbeitsplatz platz(4, 2);
    Ergebnisse* r0 = &platz.fuer(0, 0);
    (*r0)[0].aus.assign(100, 'x');
    const char* text0 = (*r0)[0].aus.data();
    Ergebnisse* r1 = &platz.fuer(1, 0);
    EXPECT_NE(r1, r0);  // block 0 is not handed on yet
    EXPECT_EQ(&platz.fuer(2, 1), r0);
    EXPECT_EQ((*r0)[0].aus.data(), text0);
    EXPECT_GE((*r0)[0].aus.capacity(), 100u);
    EXPECT_EQ(r0->size(), 4u);
}

TEST(Arbeitsplatz, UeberSeinenAnteilHinausNurSolangeInGebrauch) {
    Arbeitsplatz platz(1, 2);
    // Others were descheduled: this thread took four blocks in a row.
    std::vector<const Ergebnisse*> anfangs;
    for (std::size_t n = 0; n < 4; ++n) anfangs.push_back(&platz.fuer(n, 0));
    EXPECT_EQ(std::set<const Ergebnisse*>(anfangs.begin(), anfangs.end()).size(), 4u);
    // From here on each block is handed on before the next: the rooms of its share go round, the
    // oldest and the newest of the four; blocks 1 and 2's are given up.
    std::set<const Ergebnisse*> danach;
    for (std::size_t n = 4; n < 12; ++n) danach.insert(&platz.fuer(n, n));
    EXPECT_EQ(danach, (std::set<const Ergebnisse*>{anfangs[0], anfangs[3]}));
}

// The job is checked in the thread's copy of its line, its result copied out; a line too long
// to copy is checked where it is; an exception becomes the job's error.
TEST(Arbeitsplatz, PruefungInDerKopieDerZeile) {
    Arbeitsplatz platz(1, 2);
    std::set<const char*> gesehen;
    const Bearbeitung bearbeite = [&](const Auftrag& a, Erledigt& e) {
        gesehen.insert(a.text.data());
        if (a.text == "wirf") throw std::runtime_error("kaputt");
        e.aus.assign(a.text + "!");
    };
    Auftrag a;
    a.datei = "f.jsonl";
    a.zeile = 3;
    for (const char* zeile : {"eine Zeile, länger als ein kurzer Text", "noch eine Zeile, auch länger als kurz"}) {
        a.text = zeile;
        Erledigt e;
        platz.bearbeite(bearbeite, a, e);
        EXPECT_EQ(e.aus.text(), std::string(zeile) + "!");
        EXPECT_EQ(gesehen.count(a.text.data()), 0u);
    }
    EXPECT_EQ(gesehen.size(), 1u);  // one copy for both

    Auftrag lang;
    lang.datei = "f.jsonl";
    lang.zeile = 4;
    lang.text.assign(behaltenerPlatz + 1, 'y');
    Erledigt e;
    platz.bearbeite(bearbeite, lang, e);
    EXPECT_EQ(gesehen.count(lang.text.data()), 1u);

    a.text = "wirf";
    platz.bearbeite(bearbeite, a, e);
    EXPECT_EQ(e.fehler, "f.jsonl:3: interner Fehler: kaputt");
    EXPECT_TRUE(e.aus.text().empty());
}

}  // namespace
}  // namespace pluvik::stapel
