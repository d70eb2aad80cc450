/*
 * Checks single documents held in memory and compares the answer a front end gets back. The loaded
 * plug-in goes with the limits into a PruefRahmen, and pruefeDokument takes that, the text and a
 * name, and fills an Erledigt. A passing document leaves a result line in aus and no
 * eingabefehler; a refused one leaves aus empty and gives the error twice, as one text and as its
 * parts. Both tests share one plug-in, and the document that passes in the first is refused in the
 * second under tighter limits.
 */
#include "stapel/auftrag_pruefung.h"

#include <gtest/gtest.h>

#include <string>

#include "laden/plugin_lader.h"

// One document in memory through the plug-in, as a front end without files checks it: the result
// or the parts of the input error a front end answers with.
namespace pluvik::stapel {
namespace {

using Art = io::EingabeFehler::Art;

const laden::GeladenesPlugin& plugin() {
    // Loaded at the first call and kept until the program ends, so the returned reference stays
    // valid for every test; an exception while loading surfaces in the calling test, not before
    // main.
    static const laden::GeladenesPlugin geladen = laden::ladePlugin(PLUVIK_PLUGIN);
    return geladen;
}

const std::string sauber =
    R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1", "teil1": "2801012345678"},)"
    R"( "felder": {"4000101": "Holzbau GmbH", "4000201": "Hauptstr. 1", "4000401": "12345",)"
    R"( "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}})";

TEST(AuftragPruefung, DokumentImSpeicherWieEineDatei) {
    const PruefRahmen rahmen{plugin(), true};
    const Erledigt erledigt = pruefeDokument(sauber, "antrag.json", rahmen);
    EXPECT_EQ(erledigt.ausgang, Erledigt::Ausgang::bestanden);
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // line and leaves the members after meldungen open.
    EXPECT_EQ(std::string_view(erledigt.aus).rfind(R"({"datei":"antrag.json","ergebnis":0,"meldungen":[])", 0), 0u)
        << erledigt.aus;
    EXPECT_EQ(erledigt.aus.back(), '\n');
    EXPECT_FALSE(erledigt.eingabefehler);
}

TEST(AuftragPruefung, EingabefehlerMitArtMitgliedUndStelle) {
    struct Fall {
        std::string dokument;
        io::Grenzen grenzen;
        Art art;
        std::string mitglied;
        // Both count from 1; 0 says the error has no position, and the text then goes straight
        // from the name to the reason.
        std::size_t zeile, spalte;
        std::string text;
    };
    // Each of these tightens one limit and keeps the other defaults, so sauber can fail only on
    // that limit.
    io::Grenzen klein;
    klein.maxEingabe = 10;
    io::Grenzen flach;
    flach.maxTiefe = 1;
    const Fall faelle[] = {
        {"{\"unterfallart\": 20,\n \"zeitraum\": }",
         {},
         Art::json,
         "",
         2,
         14,
         "a.json:2:14: kein gültiges JSON: Syntaxfehler"},
        {sauber, klein, Art::zuGross, "", 0, 0, "a.json: Eingabe länger als 10 Bytes (--max-input setzt die Grenze)"},
        {sauber, flach, Art::grenze, "", 1, 48,
         "a.json:1:48: kein gültiges JSON: tiefer als 1 Ebenen verschachtelt (--max-depth setzt die Grenze)"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": "1"}})",
         {},
         Art::inhalt,
         "fall.angabeF",
         0,
         0,
         "a.json: fall.angabeF: muss eine ganze Zahl sein, ist aber ein Text"},
        {"[1]", {}, Art::inhalt, "", 0, 0, "a.json: das Dokument muss ein Objekt sein, ist aber eine Liste"},
        {R"({"unterfallart": 21, "zeitraum": 2008})",
         {},
         Art::nichtRegistriert,
         "",
         0,
         0,
         "a.json: Unterfallart 21 ist vom Plug-in nicht registriert (--ignore-registration prüft den Fall trotzdem)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dokument);
        const PruefRahmen rahmen{plugin(), true, false, f.grenzen};
        const Erledigt erledigt = pruefeDokument(f.dokument, "a.json", rahmen);
        EXPECT_EQ(erledigt.ausgang, Erledigt::Ausgang::eingabeFehler);
        // Fatal, because the lines below dereference the optional; a failure here also skips the
        // remaining cases.
        ASSERT_TRUE(erledigt.eingabefehler);
        EXPECT_EQ(erledigt.eingabefehler->art(), f.art);
        EXPECT_EQ(erledigt.eingabefehler->mitglied(), f.mitglied);
        EXPECT_EQ(erledigt.eingabefehler->zeile(), f.zeile);
        EXPECT_EQ(erledigt.eingabefehler->spalte(), f.spalte);
        EXPECT_EQ(erledigt.fehler, f.text);
        // A whole document's error is no result line: the front end answers it in its own form.
        EXPECT_TRUE(erledigt.aus.empty());
    }
}

}  // namespace
}  // namespace pluvik::stapel
