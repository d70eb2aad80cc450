/*
 * Pins how input errors look to an HTTP client: the status for each kind, its name, and the JSON
 * body. Bodies are parsed before they are compared, so member order and spacing do not matter.
 */
#include "http/fehler_antwort.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace pluvik::http {
namespace {

using Art = io::EingabeFehler::Art;

// Only validierung maps to a 5xx status; the other kinds are answered with 4xx.
TEST(FehlerAntwort, StatusJeArt) {
    struct Fall {
        Art art;
        unsigned status;
        const char* name;
    };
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

// Comparing whole objects also checks what is left out: the first error has an empty member path
// and so no "mitglied", the second has no position and so no "zeile" or "spalte".
TEST(FehlerAntwort, KoerperMitStelleUndOhneKaputtesUtf8) {
    const io::EingabeFehler mitStelle(Art::json, "a.json:3:7: invalid JSON: syntax error", "syntax error", "", 3, 7);
    EXPECT_EQ(boost::json::parse(eingabeFehlerKoerper(mitStelle)),
              boost::json::parse(R"({"fehler": "a.json:3:7: invalid JSON: syntax error", "art": "json", "zeile": 3,
                                     "spalte": 7})"));
    const io::EingabeFehler mitMitglied(Art::inhalt, "a.json: fall.angabeF: expected", "expected", "fall.angabeF");
    EXPECT_EQ(boost::json::parse(eingabeFehlerKoerper(mitMitglied)),
              boost::json::parse(R"({"fehler": "a.json: fall.angabeF: expected", "art": "inhalt",
                                     "mitglied": "fall.angabeF"})"));
    // A lone 0xFF is not UTF-8; it comes out as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(boost::json::parse(fehlerKoerper("a\xFF")).at("fehler").as_string(), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pluvik::http
