#include "cli/feldformate_laden.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "io/eingabe_fehler.h"
#include "quor/data/daten_service.h"

namespace pluvik::cli {
namespace {

// Every reason the table reader gives, in German, the place first as the reader names it.
TEST(FeldformateLaden, GruendeDesTabellenlesersAufDeutsch) {
    struct Fall {
        const char* tabelle;
        const char* text;
    };
    const Fall faelle[] = {
        {"4003701\tN\n", "t.tsv:1: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"40x3701\tN\t0\n", "t.tsv:1: Feldkennung \"40x3701\" besteht nicht nur aus Ziffern"},
        {"# a\n4003701\tNN\t0\n", "t.tsv:2: Formatbuchstabe \"NN\" ist nicht genau ein Zeichen"},
        {"4003701\tN\t2\n", "t.tsv:1: führende Nullen \"2\" ist weder 0 noch 1"},
        {"4003701\tN\t0\n4003701\tA\t1\n", "t.tsv:2: Feldkennung 4003701 doppelt (zuerst in Zeile 1)"},
    };
    for (const Fall& f : faelle) {
        try {
            quor::data::FeldformatTabelle::leseText(f.tabelle, "t.tsv");
            ADD_FAILURE() << "accepted: " << f.tabelle;
        } catch (const quor::data::FeldformatFehler& e) {
            EXPECT_EQ(feldformatFehlerText(e.what()), f.text);
        }
    }
    EXPECT_EQ(feldformatFehlerText("t.tsv:4: something new"), "t.tsv:4: something new");
}

TEST(FeldformateLaden, OhnePfadBleibtDieMitgelieferte) {
    EXPECT_FALSE(setzeFeldformate("", 1000));
    EXPECT_THROW(setzeFeldformate("/gibt/es/nicht.tsv", 1000), io::EingabeFehler);
}

}  // namespace
}  // namespace pluvik::cli
