/*
 * Builds input errors, turns them into error objects for one of four doors (Tuer) and checks the
 * JSON text that comes out. An EingabeFehler gets its file and line through ergaenzeOrt,
 * fehlerObjekt then chooses the wording for the door, and alsJson writes the object, optionally
 * led by a named member. Where the member order matters the whole string is compared; elsewhere
 * the text is parsed back and single members are read.
 */
#include "io/fehler_objekt.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace pluvik::io {
namespace {

using Art = EingabeFehler::Art;

// The exact line of a JSON Lines input's bad line, the members after its "quelle"; a whole file of
// the command leads with "datei" and does not repeat it.
TEST(FehlerObjekt, ZeileUndDateiMitAllenMitgliedern) {
    // The empty member name comes out as "mitglied":null, while 3 and 12 become "zeile" and
    // "spalte".
    EingabeFehler json(Art::json, "f.jsonl:3:12: kein gültiges JSON: Syntaxfehler", "kein gültiges JSON: Syntaxfehler",
                       {}, 3, 12);
    json.ergaenzeOrt("f.jsonl", 3);
    EXPECT_EQ(alsJson(fehlerObjekt(json, Tuer::befehl), "quelle", "f.jsonl:3"),
              R"({"quelle":"f.jsonl:3","fehler":"f.jsonl:3:12: kein gültiges JSON: Syntaxfehler","art":"json",)"
              R"("datei":"f.jsonl","zeile":3,"spalte":12,"mitglied":null,"grund":"kein gültiges JSON: Syntaxfehler",)"
              R"("abhilfe":null})");
    EingabeFehler inhalt(Art::inhalt, "a.json: fall.angabeF: muss eine ganze Zahl sein", "muss eine ganze Zahl sein",
                         "fall.angabeF");
    inhalt.ergaenzeOrt("a.json", 0);
    EXPECT_EQ(alsJson(fehlerObjekt(inhalt, Tuer::befehl), "datei", "a.json"),
              R"({"datei":"a.json","fehler":"a.json: fall.angabeF: muss eine ganze Zahl sein","art":"inhalt",)"
              R"("zeile":null,"spalte":null,"mitglied":"fall.angabeF","grund":"muss eine ganze Zahl sein",)"
              R"("abhilfe":null})");
}

// The remedy goes behind the text in each door's own terms; the rest of the object is the same.
TEST(FehlerObjekt, AbhilfeJeTuer) {
    EingabeFehler fehler(Art::nichtRegistriert, "o.json: Unterfallart 21 ist vom Plug-in nicht registriert",
                         "Unterfallart 21 ist vom Plug-in nicht registriert", {}, 0, 0, Abhilfe::ohneRegistrierung);
    fehler.ergaenzeOrt("o.json", 0);
    const std::string kern = "o.json: Unterfallart 21 ist vom Plug-in nicht registriert";
    // The text passed to the constructor holds no remedy; what() appends it in brackets, in the
    // command's wording.
    EXPECT_EQ(fehler.what(), kern + " (--ignore-registration prüft den Fall trotzdem)");
    struct Fall {
        Tuer tuer;
        const char* abhilfe;
    };
    const Fall faelle[] = {
        {Tuer::befehl, "--ignore-registration prüft den Fall trotzdem"},
        {Tuer::dienst, "pluvik serve --ignore-registration prüft solche Fälle trotzdem"},
        {Tuer::c, "die Option ignoreRegistration prüft den Fall trotzdem"},
        {Tuer::python, "ignore_registration=True prüft den Fall trotzdem"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.abhilfe);
        // Without a leading name and value the object keeps its own "datei", which is checked
        // below.
        const boost::json::value o = boost::json::parse(alsJson(fehlerObjekt(fehler, f.tuer)));
        EXPECT_EQ(o.at("fehler").as_string(), kern + " (" + f.abhilfe + ")");
        EXPECT_EQ(o.at("abhilfe").as_string(), f.abhilfe);
        // The reason stays free of the remedy; only "fehler" and "abhilfe" change with the door.
        EXPECT_EQ(o.at("grund").as_string(), "Unterfallart 21 ist vom Plug-in nicht registriert");
        EXPECT_EQ(o.at("art").as_string(), "nichtRegistriert");
        EXPECT_EQ(o.at("datei").as_string(), "o.json");
    }
}

// Every remedy has words for every door, each naming that door's own way.
TEST(FehlerObjekt, JedeAbhilfeHatWorteFuerJedeTuer) {
    // This list is kept by hand, so a new remedy is tested only once it is added here.
    // Abhilfe::keine is left out because its text is empty.
    const Abhilfe alle[] = {Abhilfe::ohneRegistrierung, Abhilfe::maxEingabe,    Abhilfe::maxTiefe,
                            Abhilfe::maxFelder,         Abhilfe::maxWert,       Abhilfe::maxZeile,
                            Abhilfe::maxStapel,         Abhilfe::alsUtf8,       Abhilfe::alsJsonLines,
                            Abhilfe::alsDokument,       Abhilfe::listeAlsZeilen};
    for (const Abhilfe a : alle)
        for (const Tuer t : {Tuer::befehl, Tuer::dienst, Tuer::c, Tuer::python})
            EXPECT_FALSE(abhilfeText(a, t).empty()) << static_cast<int>(a) << " " << static_cast<int>(t);
    EXPECT_TRUE(abhilfeText(Abhilfe::keine, Tuer::befehl).empty());
    // The loop only asks for some text and would miss swapped wordings, so a few are pinned
    // exactly.
    EXPECT_EQ(abhilfeText(Abhilfe::maxWert, Tuer::c), "die Option maxValue setzt die Grenze");
    EXPECT_EQ(abhilfeText(Abhilfe::maxWert, Tuer::python), "Pruefer(max_value=...) setzt die Grenze");
    EXPECT_EQ(abhilfeText(Abhilfe::alsJsonLines, Tuer::dienst), "an /v1/batch senden");
}

// Names and texts from outside may hold bytes that are not UTF-8; the line is valid JSON all the same.
TEST(FehlerObjekt, KaputtesUtf8WirdErsetzt) {
    // C3 opens a two-byte sequence, but a quote follows: only the C3 may be replaced, and the
    // quote must survive.
    const FehlerObjekt o = fehlerObjekt("anfrage", "felder.\"\xC3\": x");
    // The literal is split after \xFF because the b of "b.jsonl" is a hex digit and would be read
    // into the escape.
    const std::string zeile = alsJson(o, "quelle",
                                      "a\xFF"
                                      "b.jsonl:1");
    boost::json::error_code fehler;
    const boost::json::value gelesen = boost::json::parse(zeile, fehler);
    // Stops here on a parse error, since the lookups below need an object.
    ASSERT_FALSE(fehler) << zeile;
    // EF BF BD is U+FFFD in UTF-8, one for the single bad byte.
    EXPECT_EQ(gelesen.at("quelle").as_string(), "a\xEF\xBF\xBD"
                                                "b.jsonl:1");
    EXPECT_EQ(gelesen.at("fehler").as_string(), "felder.\"\xEF\xBF\xBD\": x");
    EXPECT_EQ(gelesen.at("grund").as_string(), "felder.\"\xEF\xBF\xBD\": x");
    EXPECT_TRUE(gelesen.at("datei").is_null());
}

}  // namespace
}  // namespace pluvik::io
