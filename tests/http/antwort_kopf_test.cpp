/*
 * Holds the service's own header writer to Boost.Beast byte for byte. antwort builds an answer,
 * mitBeast renders it whole through Beast, and the first test compares that text with
 * schreibeAntwortKopf's header plus the body, over both HTTP versions, closing or staying open,
 * HEAD or not. The other two tests cover appending to a filled string and a status line without
 * fields. A change to the writer's fields or their order has to be made in mitBeast as well.
 */
#include "http/antwort_kopf.h"

#include <gtest/gtest.h>

#include <boost/beast/http.hpp>
#include <sstream>
#include <string>

#include "http/bericht_richtlinie.h"
#include "http/medientyp.h"

namespace pluvik::http {
namespace {

namespace bhttp = boost::beast::http;

// The answer as Beast's serializer wrote it before the service formatted its own: the same fields
// set in the same order, keep_alive and prepare_payload, HEAD's body dropped after.
std::string mitBeast(const Antwort& a, unsigned version, bool schliessen, bool head) {
    bhttp::response<bhttp::string_body> antwort;
    antwort.version(version);
    antwort.result(a.status);
    antwort.set(bhttp::field::server, "pluvik/" PLUVIK_PROJEKT_VERSION);
    antwort.set(bhttp::field::content_type, a.contentType);
    antwort.set("X-Content-Type-Options", "nosniff");
    // set removes a field of the same name, whatever its case, before it inserts the new one. In
    // the case "zweimal gesetzt" that leaves Allow: POST and then cache-control: no-store.
    for (const auto& [name, wert] : a.felder) antwort.set(name, wert);
    // find ignores case too, so the lower-case name in "richtlinie klein" keeps the report policy
    // from being added.
    if (istMedienTyp(a.contentType, "text/html") && antwort.find("Content-Security-Policy") == antwort.end())
        antwort.set("Content-Security-Policy", berichtsRichtlinie());
    antwort.body() = a.koerper;
    // Writes Connection only where the wish differs from the version's default: close for 1.1,
    // keep-alive for 1.0.
    antwort.keep_alive(!schliessen);
    antwort.prepare_payload();
    const std::size_t bytes = antwort.body().size();
    // A HEAD answer announces the length of the body it leaves out, so the size is read before
    // clear: "ergebnis" says Content-Length: 31 with nothing after the blank line.
    if (head) {
        antwort.body().clear();
        antwort.content_length(bytes);
    }
    std::ostringstream aus;
    aus << antwort;
    return aus.str();
}

Antwort antwort(unsigned status, std::string koerper, std::string typ,
                std::vector<std::pair<std::string, std::string>> felder = {}) {
    Antwort a;
    a.status = status;
    a.koerper = std::move(koerper);
    a.contentType = std::move(typ);
    a.felder = std::move(felder);
    return a;
}

TEST(AntwortKopf, WieBeastsSerialisierer) {
    const std::string json = R"({"datei":"a.json","ergebnis":0})";
    struct Fall {
        const char* was;
        Antwort antwort;
    };
    // Rows with blanks round a value, or with a name given twice, bind the writer to Beast's own
    // treatment of them; "leer" must still say Content-Length: 0.
    const Fall faelle[] = {
        {"ergebnis", antwort(200, json, "application/json")},
        {"leer", antwort(200, "", "application/json")},
        {"eingabefehler", antwort(422, json, "application/json")},
        {"allow", antwort(405, json, "application/json", {{"Allow", "GET, HEAD"}})},
        {"zugang", antwort(401, json, "application/json", {{"WWW-Authenticate", "Bearer realm=\"pluvik\""}})},
        {"ausgelastet", antwort(503, json, "application/json", {{"Retry-After", "1"}})},
        {"metriken", antwort(200, "# HELP x\n", "text/plain; version=0.0.4; charset=utf-8")},
        {"gesundheit", antwort(200, json, "application/json", {{"Cache-Control", "no-store"}})},
        {"bericht", antwort(200, "<!DOCTYPE html>", "text/html; charset=utf-8")},
        {"bericht, Typ gross", antwort(400, "<p>", " Text/HTML ;charset=UTF-8")},
        {"seite", antwort(200, "<!DOCTYPE html>", "text/html; charset=utf-8",
                          {{"Content-Security-Policy", "default-src 'none'"}, {"Cache-Control", "no-store"}})},
        {"richtlinie klein", antwort(200, "<p>", "text/html", {{"content-security-policy", "default-src 'none'"}})},
        {"zweimal gesetzt", antwort(200, json, "application/json",
                                    {{"Cache-Control", "no-cache"}, {"Allow", "POST"}, {"cache-control", "no-store"}})},
        {"Rand im Wert", antwort(200, json, "application/json", {{"Retry-After", "  1 \t"}})},
        {"alle Status", antwort(408, json, "application/json")},
        {"zu gross", antwort(413, json, "application/json")},
        {"kopf zu lang", antwort(431, json, "application/json")},
        {"version", antwort(505, json, "application/json")},
        {"intern", antwort(500, json, "application/json")},
        {"typ", antwort(415, json, "application/json")},
        {"pfad", antwort(404, json, "application/json")},
    };
    for (const Fall& f : faelle)
        for (const unsigned version : {10U, 11U})
            for (const bool schliessen : {false, true})
                for (const bool head : {false, true}) {
                    SCOPED_TRACE(std::string(f.was) + " HTTP/" + std::to_string(version) +
                                 (schliessen ? " schliessen" : "") + (head ? " HEAD" : ""));
                    std::string kopf;
                    // The length is passed on its own, so HEAD expects the same header with the
                    // full length and just leaves the body out of the comparison.
                    schreibeAntwortKopf(kopf, f.antwort, version, schliessen, f.antwort.koerper.size());
                    EXPECT_EQ(kopf + (head ? "" : f.antwort.koerper), mitBeast(f.antwort, version, schliessen, head));
                }
}

TEST(AntwortKopf, HaengtAnUndLaesstDasVorigeStehen) {
    std::string aus = "vorher";
    // No Connection line is expected, as 1.1 stays open by default; the 2 in Content-Length is the
    // last argument, the size of {}.
    schreibeAntwortKopf(aus, antwort(200, "{}", "application/json"), 11, false, 2);
    EXPECT_EQ(aus,
              "vorherHTTP/1.1 200 OK\r\nServer: pluvik/" PLUVIK_PROJEKT_VERSION
              "\r\nContent-Type: application/json\r\nX-Content-Type-Options: nosniff\r\nContent-Length: 2\r\n\r\n");
}

TEST(AntwortKopf, StatusOhneFelderWieBeast) {
    for (const unsigned version : {10U, 11U}) {
        // Without prepare_payload Beast adds no Content-Length, which leaves the status line and
        // the blank line.
        bhttp::response<bhttp::empty_body> weiter{bhttp::status::continue_, version};
        std::ostringstream erwartet;
        erwartet << weiter;
        std::string aus;
        schreibeStatusOhneFelder(aus, version, 100);
        EXPECT_EQ(aus, erwartet.str());
    }
}

}  // namespace
}  // namespace pluvik::http
