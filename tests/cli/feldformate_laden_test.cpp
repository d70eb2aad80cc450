#include "cli/feldformate_laden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "io/eingabe_fehler.h"
#include "quor/data/daten_service.h"

namespace pluvik::cli {
namespace {

// A malformed table is an input error naming the file, the line and what is wrong, in German; a
// byte order mark in front of the first line is no part of it.
TEST(FeldformateLaden, FehlerNennenDateiZeileUndGrund) {
    struct Fall {
        const char* tabelle;
        const char* grund;
    };
    const Fall faelle[] = {
        {"4003701\tN\n", ":1: erwartet 3 durch Tabulatoren getrennte Spalten"},
        {"40x3701\tN\t0\n", ":1: Feldkennung \"40x3701\" besteht nicht nur aus Ziffern"},
        {"# a\n4003701\tNN\t0\n", ":2: Formatbuchstabe \"NN\" ist nicht genau ein Zeichen"},
        {"4003701\tN\t2\n", ":1: führende Nullen \"2\" ist weder 0 noch 1"},
        {"\xEF\xBB\xBF"
         "4003701\tN\t0\n4003701\tA\t1\n",
         ":2: Feldkennung 4003701 doppelt (zuerst in Zeile 1)"},
    };
    const std::string pfad = ::testing::TempDir() + "pluvik_feldformate_laden.tsv";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        std::ofstream(pfad, std::ios::binary) << f.tabelle;
        try {
            setzeFeldformate(pfad, 1000);
            ADD_FAILURE() << "accepted";
        } catch (const io::EingabeFehler& e) {
            EXPECT_EQ(e.what(), pfad + f.grund + " (Feldformat-Tabelle)");
        }
    }
    std::remove(pfad.c_str());
}

TEST(FeldformateLaden, OhnePfadBleibtDieMitgelieferte) {
    EXPECT_FALSE(setzeFeldformate("", 1000));
    EXPECT_THROW(setzeFeldformate("/gibt/es/nicht.tsv", 1000), io::EingabeFehler);
}

}  // namespace
}  // namespace pluvik::cli
