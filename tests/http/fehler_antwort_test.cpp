/*
 * Checks how an input error becomes an HTTP answer: the status for its kind, and a JSON body that
 * names place, reason and remedy. Bodies are compared after parsing, so the order of members and
 * the spacing are free, but a missing or extra member fails.
 */
#include "http/fehler_antwort.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace pluvik::http {
namespace {

using Art = io::EingabeFehler::Art;

TEST(FehlerAntwort, StatusJeArt) {
    struct Fall {
        Art art;
        unsigned status;
        const char* name;
    };
    // validierung alone is answered as a server error, 500; the other kinds blame the request with
    // a 4xx.
    const Fall faelle[] = {
        {Art::unlesbar, 400, "unlesbar"},       {Art::zuGross, 413, "zuGross"},
        {Art::grenze, 400, "grenze"},           {Art::json, 400, "json"},
        {Art::inhalt, 400, "inhalt"},           {Art::nichtRegistriert, 422, "nichtRegistriert"},
        {Art::validierung, 500, "validierung"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(statusFuer(f.art), f.status) << f.name;
        EXPECT_STREQ(io::artName(f.art), f.name);
    }
}

// Every body is the one error object; the remedy in the service's terms.
TEST(FehlerAntwort, KoerperMitStelleUndOhneKaputtesUtf8) {
    io::EingabeFehler mitStelle(Art::json, "a.json:3:7: kein gültiges JSON: Syntaxfehler",
                                "kein gültiges JSON: Syntaxfehler", "", 3, 7);
    // Supplies the file name that the constructor was not given; the second error below skips this
    // call and so has datei null, although its text names a.json.
    mitStelle.ergaenzeOrt("a.json", 0);
    EXPECT_EQ(boost::json::parse(eingabeFehlerKoerper(mitStelle)),
              boost::json::parse(R"({"fehler": "a.json:3:7: kein gültiges JSON: Syntaxfehler", "art": "json",
                                     "datei": "a.json", "zeile": 3, "spalte": 7, "mitglied": null,
                                     "grund": "kein gültiges JSON: Syntaxfehler", "abhilfe": null})"));
    // Line and column 0 mean unknown and become null. The remedy appears twice: in brackets at the
    // end of fehler, and alone in abhilfe.
    const io::EingabeFehler mitMitglied(Art::inhalt, "a.json: fall.angabeF: Text", "Text", "fall.angabeF", 0, 0,
                                        io::Abhilfe::maxWert);
    EXPECT_EQ(
        boost::json::parse(eingabeFehlerKoerper(mitMitglied)),
        boost::json::parse(R"x({"fehler": "a.json: fall.angabeF: Text (pluvik serve --max-value setzt die Grenze)",
                                      "art": "inhalt", "datei": null, "zeile": null, "spalte": null,
                                      "mitglied": "fall.angabeF", "grund": "Text",
                                      "abhilfe": "pluvik serve --max-value setzt die Grenze"})x"));
    // A lone FF byte is not UTF-8 and would make the body invalid JSON, so U+FFFD must take its
    // place in both fehler and grund.
    EXPECT_EQ(boost::json::parse(fehlerKoerper("a\xFF")),
              boost::json::parse(R"({"fehler": "a\uFFFD", "art": "anfrage", "datei": null, "zeile": null,
                                     "spalte": null, "mitglied": null, "grund": "a\uFFFD", "abhilfe": null})"));
}

}  // namespace
}  // namespace pluvik::http
