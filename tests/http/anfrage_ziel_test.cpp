/*
 * Table-driven checks of request-target parsing. zerlegeZiel splits a target into decoded path
 * segments and query pairs in their given order, and dokumentName then derives a document name
 * from that result. Accepted targets are compared piece by piece; unusable ones must surface as
 * ZielFehler.
 */
#include "http/anfrage_ziel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pluvik::http {
namespace {

TEST(AnfrageZiel, PfadUndAbfrageWerdenZerlegtUndDekodiert) {
    struct Fall {
        std::string ziel;
        std::vector<std::string> segmente;
        std::vector<std::pair<std::string, std::string>> abfrage;
    };
    const Fall faelle[] = {
        {"/", {}, {}},
        {"/v1/check", {"v1", "check"}, {}},
        {"/v1/check/", {"v1", "check"}, {}},
        {"/v1/check/Fall%20A%2Fb.json", {"v1", "check", "Fall A/b.json"}, {}},
        {"/v1/check?name=a+b.json&format=json", {"v1", "check"}, {{"name", "a b.json"}, {"format", "json"}}},
        {"/v1/check?name=%C3%A4.json&&leer=&ohne",
         {"v1", "check"},
         {{"name", "\xC3\xA4.json"}, {"leer", ""}, {"ohne", ""}}},
        {"/v1/check?name=a#fragment", {"v1", "check"}, {{"name", "a"}}},
        {"http://127.0.0.1:8080/v1/health", {"v1", "health"}, {}},
        {"http://127.0.0.1:8080", {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel);
        const AnfrageZiel ziel = zerlegeZiel(f.ziel);
        EXPECT_EQ(ziel.segmente, f.segmente);
        EXPECT_EQ(ziel.abfrage, f.abfrage);
    }
}

TEST(AnfrageZiel, KaputteZieleSindFehler) {
    for (const std::string ziel : {"", "v1/check", "*", "/v1/%zz", "/v1/ab%4", "/v1/check?name=%"}) {
        SCOPED_TRACE(ziel);
        EXPECT_THROW(zerlegeZiel(ziel), ZielFehler);
    }
}

// The 2 keeps the leading segments v1 and check from being taken as a name.
// "/v1/check/kunden/antrag.json" yields its last segment, while a name in the query wins over the
// path and keeps its slash.
TEST(AnfrageZiel, NameAusAbfrageSonstAusDemPfadSonstStrich) {
    struct Fall {
        std::string ziel;
        std::string name;
    };
    const Fall faelle[] = {
        {"/v1/check", "-"},
        {"/v1/check/", "-"},
        {"/v1/check/antrag.json", "antrag.json"},
        {"/v1/check/kunden/antrag.json", "antrag.json"},
        {"/v1/check/pfad.json?name=abfrage.json", "abfrage.json"},
        {"/v1/check?name=ordner/antrag.json", "ordner/antrag.json"},
        {"/v1/check?name=M%C3%BCller.json", "M\xC3\xBCller.json"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel);
        EXPECT_EQ(dokumentName(zerlegeZiel(f.ziel), 2), f.name);
    }
}

// Names are judged after decoding, so "%0A" and "%00" count as control characters. 1025 bytes is
// one past the limit.
TEST(AnfrageZiel, UnbrauchbareNamenSindFehler) {
    struct Fall {
        std::string ziel;
        std::string grund;
    };
    const Fall faelle[] = {
        {"/v1/check?name=", "name: leer; ein Name wie faelle.json erwartet"},
        {"/v1/check?name=a%0Ab", "name: enthält Steuerzeichen"},
        {"/v1/check?name=a%7F", "name: enthält Steuerzeichen"},
        {"/v1/check/a%00b", "name: enthält Steuerzeichen"},
        {"/v1/check?name=%FF.json", "name: kein gültiges UTF-8"},
        {"/v1/check?name=" + std::string(1025, 'x'), "name: länger als 1024 Bytes"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel);
        try {
            dokumentName(zerlegeZiel(f.ziel), 2);
            // Reached only if nothing was thrown; without it a name wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "kein Fehler";
        } catch (const ZielFehler& e) {
            EXPECT_EQ(e.what(), f.grund);
        }
    }
}

}  // namespace
}  // namespace pluvik::http
