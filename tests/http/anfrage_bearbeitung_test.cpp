/*
 * Builds request headers by hand, hands them to entscheide and checks what comes back: a finished
 * answer, or the decision to go on and read a document or a batch. Bodies are then tested
 * separately, by passing text straight to beantworteDokument and stapelZeile. The plugin is loaded
 * once and shared between the tests, while each test builds its own Umgebung, so the slot counter,
 * the limits and the shutdown flag of one test do not reach another. Expected results mostly sit
 * in tables, with SCOPED_TRACE naming the failing row.
 */
#include "http/anfrage_bearbeitung.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "http/auslastung.h"
#include "io/eingabe_datei.h"
#include "laden/plugin_lader.h"

// The answers that follow from a request's header, and those of a checked document, without a
// socket: routes, methods, access, content types, formats, names and the limits known up front.
namespace pluvik::http {
namespace {

namespace json = boost::json;
using Art = Entscheidung::Art;

// The function-local static loads the plugin on the first call and keeps it until the program
// ends, so the returned reference stays valid for each context built from it.
const laden::GeladenesPlugin& plugin() {
    static const laden::GeladenesPlugin geladen = laden::ladePlugin(PLUVIK_PLUGIN);
    return geladen;
}

// Used both to set up the access check and to build the Bearer headers, so the two sides match by
// construction.
const std::string token = "s3cr3t-Token-0123456789";

// Options and context of one service, built without a server. Without mitToken the access is
// nullopt, and requests without an Authorization header are then answered normally; the two output
// callbacks discard what they are given.
struct Umgebung {
    explicit Umgebung(bool mitToken = false, DienstOptionen o = {})
        : optionen(std::move(o)),
          kontext(optionen, plugin(), mitToken ? std::optional<Zugang>(Zugang::leseText(token, "t")) : std::nullopt,
                  DienstAusgabe{[](std::string_view) {}, [](std::string_view) {}}) {}
    // Must stay declared before kontext: members are initialised in declaration order, and the
    // constructor passes this member, not the moved-from parameter o, to kontext.
    DienstOptionen optionen;
    DienstKontext kontext;
};

// Sets the three fields most cases need and leaves the others at their defaults; tests assign
// version, length, encoding, accept or authorization afterwards. An empty contentType stands for a
// request without that header.
AnfrageKopf kopf(std::string_view methode, std::string_view ziel, std::string_view contentType = {}) {
    AnfrageKopf k;
    k.methode = methode;
    k.ziel = ziel;
    k.contentType = contentType;
    return k;
}

// The command's own words for a document past --max-input.
std::string zuGrossText(const std::string& name, std::size_t grenze) {
    // Lets the real io::zuGross throw and takes its wording for the service, so the expected text
    // follows the command's message instead of being a second copy of it.
    try {
        io::zuGross(name, grenze);
    } catch (const io::EingabeFehler& e) {
        return e.text(io::Tuer::dienst);
    }
    // Reached only if zuGross returns without throwing; the empty text then fails the comparison
    // with any real message.
    return {};
}

// Works for JSON error answers only: a body that is not JSON, or has no "fehler" member, throws
// and fails the test by exception instead of by comparison.
std::string fehlerText(const Antwort& a) { return std::string(json::parse(a.koerper).at("fehler").as_string()); }

// Returns the first field whose name matches exactly, including case. A missing field gives an
// empty string, which is why the tables write "" for "this header must not be there".
std::string feld(const Antwort& a, std::string_view name) {
    for (const auto& [n, w] : a.felder)
        if (n == name) return w;
    return {};
}

TEST(AnfrageBearbeitung, WegeMethodenUndInhaltsarten) {
    // For rows that expect a document or batch, status and allow are placeholders: the loop stops
    // before comparing them.
    struct Fall {
        AnfrageKopf kopf;
        Art art;
        Endpunkt endpunkt;
        unsigned status;  // Art::antwort
        std::string allow;
    };
    // These three need fields that kopf does not set. Asking for HTML must still lead to a
    // document, a batch over HTTP/1.0 gets 400, and version 20 gets 505 with endpoint sonstige
    // although "/" is a known path, so the version counts before the route.
    AnfrageKopf html = kopf("POST", "/v1/check", "application/json");
    html.accept = "text/html";
    AnfrageKopf http10 = kopf("POST", "/v1/batch", "application/x-ndjson");
    http10.version = 10;
    AnfrageKopf http20 = kopf("GET", "/");
    http20.version = 20;
    // Some rows fix the order of the checks. GET /v1/check has neither the right method nor a
    // content type and must give 405, not 415. Others fix how paths match: /v1/check/a.json
    // belongs to check, /v1/checks does not. An unknown number under /v1/explain/ is a 404 that
    // still counts for the explain endpoint, and an empty name= or felder= is refused instead of
    // falling back to a default.
    const Fall faelle[] = {
        {kopf("GET", "/"), Art::antwort, Endpunkt::seite, 200, ""},
        {kopf("HEAD", "/"), Art::antwort, Endpunkt::seite, 200, ""},
        {kopf("POST", "/"), Art::antwort, Endpunkt::seite, 405, "GET, HEAD"},
        {kopf("GET", "/v1/health"), Art::antwort, Endpunkt::health, 200, ""},
        {kopf("DELETE", "/v1/health"), Art::antwort, Endpunkt::health, 405, "GET, HEAD"},
        {kopf("GET", "/metrics"), Art::antwort, Endpunkt::metrics, 200, ""},
        {kopf("GET", "/v1/explain/40120"), Art::antwort, Endpunkt::explain, 200, ""},
        {kopf("GET", "/v1/explain/40099"), Art::antwort, Endpunkt::explain, 404, ""},
        {kopf("GET", "/v1/explain/abc"), Art::antwort, Endpunkt::explain, 404, ""},
        {kopf("POST", "/v1/explain/40120"), Art::antwort, Endpunkt::explain, 405, "GET, HEAD"},
        {kopf("POST", "/v1/check", "application/json"), Art::dokument, Endpunkt::check, 0, ""},
        {kopf("POST", "/v1/check/a.json", "application/json; charset=utf-8"), Art::dokument, Endpunkt::check, 0, ""},
        {kopf("POST", "/v1/check?format=json", "application/json"), Art::dokument, Endpunkt::check, 0, ""},
        {kopf("GET", "/v1/check"), Art::antwort, Endpunkt::check, 405, "POST"},
        {kopf("PUT", "/v1/check", "application/json"), Art::antwort, Endpunkt::check, 405, "POST"},
        {kopf("POST", "/v1/check", "text/plain"), Art::antwort, Endpunkt::check, 415, ""},
        {kopf("POST", "/v1/check"), Art::antwort, Endpunkt::check, 415, ""},
        {kopf("POST", "/v1/check", "application/x-ndjson"), Art::antwort, Endpunkt::check, 415, ""},
        {kopf("POST", "/v1/check", "application/json; charset=latin1"), Art::antwort, Endpunkt::check, 415, ""},
        {kopf("POST", "/v1/check?format=html", "application/json"), Art::dokument, Endpunkt::check, 0, ""},
        {html, Art::dokument, Endpunkt::check, 0, ""},
        {kopf("POST", "/v1/check?format=xml", "application/json"), Art::antwort, Endpunkt::check, 400, ""},
        {kopf("POST", "/v1/check?name=", "application/json"), Art::antwort, Endpunkt::check, 400, ""},
        {kopf("POST", "/v1/check?felder=keine", "application/json"), Art::dokument, Endpunkt::check, 0, ""},
        {kopf("POST", "/v1/check?felder=alles", "application/json"), Art::antwort, Endpunkt::check, 400, ""},
        {kopf("POST", "/v1/batch?felder=geaendert", "application/x-ndjson"), Art::stapel, Endpunkt::batch, 0, ""},
        {kopf("POST", "/v1/batch?felder=", "application/x-ndjson"), Art::antwort, Endpunkt::batch, 400, ""},
        {kopf("POST", "/v1/batch", "application/x-ndjson"), Art::stapel, Endpunkt::batch, 0, ""},
        {kopf("POST", "/v1/batch/tag.jsonl", "application/x-ndjson"), Art::stapel, Endpunkt::batch, 0, ""},
        {kopf("POST", "/v1/batch", "application/json"), Art::antwort, Endpunkt::batch, 415, ""},
        {http10, Art::antwort, Endpunkt::batch, 400, ""},
        {http20, Art::antwort, Endpunkt::sonstige, 505, ""},
        {kopf("GET", "/v2/check"), Art::antwort, Endpunkt::sonstige, 404, ""},
        {kopf("GET", "/v1/checks"), Art::antwort, Endpunkt::sonstige, 404, ""},
        {kopf("GET", "/favicon.ico"), Art::antwort, Endpunkt::sonstige, 404, ""},
        {kopf("GET", "kein-pfad"), Art::antwort, Endpunkt::sonstige, 400, ""},
        {kopf("GET", "/v1/%zz"), Art::antwort, Endpunkt::sonstige, 400, ""},
    };
    Umgebung u;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.kopf.methode) + " " + std::string(f.kopf.ziel));
        const Entscheidung e = entscheide(f.kopf, u.kontext);
        EXPECT_EQ(e.art, f.art);
        EXPECT_EQ(e.endpunkt, f.endpunkt);
        // The remaining checks concern the finished answer, which exists only when nothing further
        // has to be read.
        if (f.art != Art::antwort) continue;
        EXPECT_EQ(e.antwort.status, f.status);
        // Compared on each answer, so an Allow header on anything but a 405 fails as well.
        EXPECT_EQ(feld(e.antwort, "Allow"), f.allow);
        // Limited to errors because the 200 for "/" is an HTML page, which fehlerText could not
        // parse.
        if (f.status >= 400) {
            EXPECT_FALSE(fehlerText(e.antwort).empty());
        }
        // No header in this table announces a body, so nothing unread is left on the connection
        // and 505 is the one status here that closes it.
        EXPECT_EQ(e.antwort.schliessen, f.status == 505);
    }
    // One context served the whole table; a count of zero shows that deciding leaves no check slot
    // taken.
    EXPECT_EQ(u.kontext.pruefungen.load(), 0u);
}

TEST(AnfrageBearbeitung, FehlertexteNennenWasFalschIst) {
    Umgebung u;
    // Reads the answer without looking at the kind of decision, so it suits only headers that are
    // refused, as those below are.
    const auto text = [&u](const AnfrageKopf& k) { return fehlerText(entscheide(k, u.kontext).antwort); };
    EXPECT_EQ(text(kopf("POST", "/v1/check", "text/plain")),
              "Content-Type application/json (UTF-8) erwartet, erhalten: text/plain");
    // A missing content type is reported as "keiner" instead of leaving the end of the sentence
    // blank.
    EXPECT_EQ(text(kopf("POST", "/v1/batch")), "Content-Type application/x-ndjson (UTF-8) erwartet, erhalten: keiner");
    EXPECT_EQ(text(kopf("GET", "/v1/check")), "/v1/check: Methode GET nicht erlaubt, nur POST");
    EXPECT_EQ(text(kopf("GET", "/nichts")),
              "Unbekannter Pfad /nichts (es gibt /, /v1/check, /v1/batch, /v1/explain/NUMMER, /v1/health, /metrics)");
    EXPECT_EQ(text(kopf("POST", "/v1/check?format=xml", "application/json")),
              "format: json oder html erwartet, erhalten: xml");
    EXPECT_EQ(text(kopf("POST", "/v1/batch?felder=alles", "application/x-ndjson")),
              "felder: alle, geaendert oder keine erwartet, erhalten: alles");
}

TEST(AnfrageBearbeitung, FelderAusDerAbfrage) {
    // Without the parameter the choice is alle. The later rows put felder behind name and in front
    // of format, so its position in the query must not matter.
    const struct {
        const char* ziel;
        io::FelderAuswahl felder;
    } faelle[] = {
        {"/v1/check", io::FelderAuswahl::alle},
        {"/v1/check?felder=alle", io::FelderAuswahl::alle},
        {"/v1/check?name=a.json&felder=geaendert", io::FelderAuswahl::geaendert},
        {"/v1/check?felder=keine&format=json", io::FelderAuswahl::keine},
    };
    Umgebung u;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        const Entscheidung e = entscheide(kopf("POST", f.ziel, "application/json"), u.kontext);
        EXPECT_EQ(e.art, Art::dokument);
        EXPECT_EQ(e.felder, f.felder);
    }
}

TEST(AnfrageBearbeitung, UngelesenerKoerperSchliesstDieVerbindung) {
    Umgebung u;
    // The 415 is sent with 10 announced bytes still unread. On a kept connection they would be
    // taken for the start of the next request, hence the close; with a length of 0 there is
    // nothing left over and the connection may stay open.
    AnfrageKopf mitLaenge = kopf("POST", "/v1/check", "text/plain");
    mitLaenge.laenge = 10;
    EXPECT_TRUE(entscheide(mitLaenge, u.kontext).antwort.schliessen);
    AnfrageKopf nullLaenge = kopf("POST", "/v1/check", "text/plain");
    nullLaenge.laenge = 0;
    EXPECT_FALSE(entscheide(nullLaenge, u.kontext).antwort.schliessen);
    // The same holds for a route that needs no body at all: a chunked request to the status still
    // has one on the way, of unknown length.
    AnfrageKopf gestueckelt = kopf("GET", "/v1/health");
    gestueckelt.chunked = true;
    gestueckelt.transferEncoding = "chunked";
    EXPECT_TRUE(entscheide(gestueckelt, u.kontext).antwort.schliessen);
}

TEST(AnfrageBearbeitung, MehrdeutigesKoerperendeIst400) {
    Umgebung u;
    struct Fall {
        std::string transferEncoding;
        bool chunked;
        // nullopt means the request has no Content-Length.
        std::optional<std::uint64_t> laenge;
        bool angenommen;
    };
    // Accepted is chunked alone, with case and surrounding blanks ignored. Together with a length
    // of 5 the end of the body could be read in two ways, so it is refused; so is any other
    // coding, even where chunked comes last as in "gzip, chunked".
    const Fall faelle[] = {
        {"chunked", true, std::nullopt, true},
        {" Chunked ", true, std::nullopt, true},
        {"chunked", true, 5, false},
        {"gzip", false, std::nullopt, false},
        {"gzip, chunked", true, std::nullopt, false},
        {"chunked, identity", false, 12, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.transferEncoding);
        AnfrageKopf k = kopf("POST", "/v1/check", "application/json");
        k.transferEncoding = f.transferEncoding;
        // Set separately from the text above, because the decision looks at both: "chunked,
        // identity" names chunked but carries false, as chunked is not the final coding.
        k.chunked = f.chunked;
        k.laenge = f.laenge;
        const Entscheidung e = entscheide(k, u.kontext);
        EXPECT_EQ(e.art == Art::dokument, f.angenommen);
        if (!f.angenommen) {
            EXPECT_EQ(e.antwort.status, 400u);
            // Where the body ends is unclear, so nothing after it could be read reliably as a new
            // request.
            EXPECT_TRUE(e.antwort.schliessen);
        }
    }
}

TEST(AnfrageBearbeitung, TokenFuerV1UndMetrikenNichtFuerDieSeiteUndDenStatus) {
    Umgebung u(true);
    struct Fall {
        std::string ziel;
        std::string authorization;
        unsigned status;
    };
    // The exemption covers exactly /v1/health: /v1/health/mehr already needs the token, while a
    // wrong token on the status itself is ignored. Outside /v1/ an unknown path gives a plain 404
    // without a token, but /metrics is protected.
    const Fall faelle[] = {
        {"/", "", 200},
        // A liveness probe needs no secret: the status tells nothing but readiness and versions.
        {"/v1/health", "", 200},
        {"/v1/health", "Bearer falsch-falsch-falsch", 200},
        {"/v1/health", "Bearer " + token, 200},
        {"/v1/health/mehr", "", 401},
        {"/metrics", "", 401},
        {"/metrics", "Bearer " + token, 200},
        {"/v1/explain/1", "", 401},
        // Unknown paths under /v1/ do not tell an unauthorised client what exists.
        {"/v1/gibtsnicht", "", 401},
        {"/v1/gibtsnicht", "Bearer " + token, 404},
        {"/anderes", "", 404},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel + " " + f.authorization);
        AnfrageKopf k = kopf("GET", f.ziel);
        k.authorization = f.authorization;
        const Entscheidung e = entscheide(k, u.kontext);
        EXPECT_EQ(e.antwort.status, f.status);
        // The challenge must accompany each 401 and be absent from the other answers.
        EXPECT_EQ(feld(e.antwort, "WWW-Authenticate"), f.status == 401 ? "Bearer realm=\"pluvik\"" : "");
    }
    AnfrageKopf check = kopf("POST", "/v1/check", "application/json");
    // The header is otherwise valid, so the 401 shows that access is settled before the service
    // goes on to read a document.
    EXPECT_EQ(entscheide(check, u.kontext).antwort.status, 401u);
    // A named string, so that the text outlives the assignment even if the header field merely
    // refers to it.
    const std::string richtig = "Bearer " + token;
    check.authorization = richtig;
    EXPECT_EQ(entscheide(check, u.kontext).art, Art::dokument);
}

TEST(AnfrageBearbeitung, GroesseAusContentLengthVorDemLesen) {
    DienstOptionen o;
    // Two separate limits, 100 bytes for a single document and 1000 for a batch, set far apart so
    // that a mix-up of the two would show.
    o.grenzen.maxEingabe = 100;
    o.maxStapel = 1000;
    Umgebung u(false, o);
    struct Fall {
        std::string ziel, typ;
        std::uint64_t laenge;
        // 0 means the request is let through to the reading of its body.
        unsigned status;
        std::string fehler;
    };
    // Both limits are inclusive: 100 and 1000 bytes pass, 101 and 1001 give 413. The messages
    // carry the name taken from the last part of the path.
    const Fall faelle[] = {
        {"/v1/check/a.json", "application/json", 100, 0, ""},
        {"/v1/check/a.json", "application/json", 101, 413, zuGrossText("a.json", 100)},
        {"/v1/batch/b.jsonl", "application/x-ndjson", 1000, 0, ""},
        {"/v1/batch/b.jsonl", "application/x-ndjson", 1001, 413,
         "b.jsonl: Stapel größer als 1000 Bytes (pluvik serve --max-batch setzt die Grenze)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel + " " + std::to_string(f.laenge));
        AnfrageKopf k = kopf("POST", f.ziel, f.typ);
        k.laenge = f.laenge;
        const Entscheidung e = entscheide(k, u.kontext);
        if (f.status == 0) {
            EXPECT_NE(e.art, Art::antwort);
            continue;
        }
        EXPECT_EQ(e.antwort.status, f.status);
        EXPECT_EQ(fehlerText(e.antwort), f.fehler);
        // The announced body was refused unread, so the connection cannot be used again.
        EXPECT_TRUE(e.antwort.schliessen);
    }
}

TEST(AnfrageBearbeitung, KoerperLesenBrauchtKeinenPruefPlatz) {
    // Every slot taken: a check or batch still goes on to read its body; only the check itself
    // waits for a slot.
    DienstOptionen o;
    o.maxImFlug = 1;
    Umgebung u(false, o);
    // Takes the single slot that maxImFlug allows. The result is kept in a named variable so that
    // the slot is still held at the last expectation.
    const std::optional<PruefPlatz> belegt = PruefPlatz::nimm(u.kontext.pruefungen, o.maxImFlug);
    // Stops the test here on failure, since with a free slot the checks below would prove nothing.
    ASSERT_TRUE(belegt);
    EXPECT_EQ(entscheide(kopf("POST", "/v1/check", "application/json"), u.kontext).art, Art::dokument);
    EXPECT_EQ(entscheide(kopf("POST", "/v1/batch", "application/x-ndjson"), u.kontext).art, Art::stapel);
    // Still exactly the slot taken above: the two decisions neither added one nor gave one back.
    EXPECT_EQ(u.kontext.pruefungen.load(), 1u);
}

// A complete document that passes the check; the JSON and the HTML test both rely on it for their
// 200 case. The adjacent literals join into one line of text.
const std::string sauber =
    R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1", "teil1": "2801012345678"},)"
    R"( "felder": {"4000101": "Holzbau GmbH", "4000201": "Hauptstr. 1", "4000401": "12345",)"
    R"( "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}})";

TEST(AnfrageBearbeitung, DokumentErgebnisOderEingabefehlerMitStatus) {
    DienstOptionen o;
    o.grenzen.maxEingabe = 4096;
    Umgebung u(false, o);
    struct Fall {
        std::string dokument;
        unsigned status;
        std::string art;
    };
    // Unreadable JSON and unknown members give 400, an unregistered period 422. The last row is
    // one byte over the limit of 4096 and consists of blanks; it must be reported as zuGross and
    // not as a JSON error, so the size is judged first. The checks after the loop pick rows 1 and
    // 2 by index, so new rows belong at the end.
    const Fall faelle[] = {
        {sauber, 200, ""},
        {"{\"unterfallart\": 20,\n \"zeitraum\": }", 400, "json"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeX": 1}})", 400, "inhalt"},
        {R"({"unterfallart": 20, "zeitraum": 2011})", 422, "nichtRegistriert"},
        {std::string(4097, ' '), 413, "zuGross"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dokument.substr(0, 60));
        const Antwort a = beantworteDokument(f.dokument, "a.json", false, io::FelderAuswahl::alle, u.kontext);
        EXPECT_EQ(a.status, f.status);
        EXPECT_EQ(a.contentType, "application/json");
        const json::object koerper = json::parse(a.koerper).as_object();
        if (f.status == 200) {
            EXPECT_EQ(koerper.at("datei").as_string(), "a.json");
            // A result ends with a line break.
            EXPECT_EQ(a.koerper.back(), '\n');
        } else {
            EXPECT_EQ(koerper.at("art").as_string(), f.art);
        }
    }
    const json::object stelle =
        json::parse(beantworteDokument(faelle[1].dokument, "a.json", false, io::FelderAuswahl::alle, u.kontext).koerper)
            .as_object();
    // rfind with position 0 tests for a prefix. The position counts from 1: in the second line the
    // blank is column 1, the quoted name fills 2 to 11, the colon is 12, a blank 13, and the
    // unexpected brace 14.
    EXPECT_EQ(std::string(stelle.at("fehler").as_string()).rfind("a.json:2:14: ", 0), 0u);
    EXPECT_EQ(stelle.at("zeile").as_int64(), 2);
    EXPECT_EQ(stelle.at("spalte").as_int64(), 14);
    const json::object mitglied =
        json::parse(beantworteDokument(faelle[2].dokument, "a.json", false, io::FelderAuswahl::alle, u.kontext).koerper)
            .as_object();
    // An error in the content is located by the member's path instead of a position; zeile must
    // still be present, as null, since at would throw on a missing key.
    EXPECT_EQ(mitglied.at("mitglied").as_string(), "fall.angabeX");
    EXPECT_TRUE(mitglied.at("zeile").is_null());
    EXPECT_EQ(mitglied.at("datei").as_string(), "a.json");
}

// The HTML report of a document: the status its JSON answer has, the page with the case's part.
TEST(AnfrageBearbeitung, HtmlBerichtMitDemStatusDerJsonAntwort) {
    Umgebung u;
    AnfrageKopf accept = kopf("POST", "/v1/check", "application/json");
    accept.accept = "text/html";
    // Either the query or the Accept header is enough to select HTML; with neither, or with
    // format=json, the answer stays JSON.
    EXPECT_TRUE(entscheide(kopf("POST", "/v1/check?format=html", "application/json"), u.kontext).html);
    EXPECT_TRUE(entscheide(accept, u.kontext).html);
    EXPECT_FALSE(entscheide(kopf("POST", "/v1/check", "application/json"), u.kontext).html);
    EXPECT_FALSE(entscheide(kopf("POST", "/v1/check?format=json", "application/json"), u.kontext).html);
    struct Fall {
        std::string dokument;
        unsigned status;
        std::string steht;  // in the page
    };
    // The second document also gets 200, with 10070 in its page, so what the check finds goes into
    // the report while the status tells whether the document could be checked. The two failing
    // rows repeat the JSON test's 400 and 422.
    const Fall faelle[] = {
        {sauber, 200, "bestanden"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "2"}})", 200, "10070"},
        {"{\"unterfallart\": 20,\n \"zeitraum\": }", 400, "a.json:2:14: "},
        {R"({"unterfallart": 20, "zeitraum": 2011})", 422, "nicht registriert"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dokument.substr(0, 60));
        const Antwort a = beantworteDokument(f.dokument, "a.json", true, io::FelderAuswahl::alle, u.kontext);
        EXPECT_EQ(a.status, f.status);
        // Holds for the error rows too: whoever asked for a page gets one, not a JSON error.
        EXPECT_EQ(a.contentType, "text/html; charset=utf-8");
        EXPECT_EQ(a.koerper.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(a.koerper.find(f.steht), std::string::npos) << a.koerper.substr(0, 400);
        EXPECT_NE(a.koerper.find("a.json"), std::string::npos);
    }
}

TEST(AnfrageBearbeitung, StapelzeileWieJsonlMitZuLangerZeile) {
    DienstOptionen o;
    o.maxZeile = 50;
    Umgebung u(false, o);
    // The flag marks a line past maxZeile, so the text is passed empty and the answer is built
    // from the name, the line number and the limit alone.
    const json::object lang =
        json::parse(stapelZeile({}, true, "b.jsonl", 7, io::FelderAuswahl::alle, u.kontext)).as_object();
    EXPECT_EQ(lang.at("quelle").as_string(), "b.jsonl:7");
    // The words are the command's (the end-to-end test compares them with pluvik check --jsonl).
    const std::string grund(lang.at("fehler").as_string());
    EXPECT_EQ(grund.rfind("b.jsonl:7: ", 0), 0u) << grund;
    EXPECT_NE(grund.find("50"), std::string::npos) << grund;
    // An unfinished object within the limit, so the error comes from parsing. The prefix checked
    // below ends at the colon, without the blank expected above, which leaves room for a column.
    const json::object kaputt =
        json::parse(stapelZeile("{", false, "b.jsonl", 3, io::FelderAuswahl::alle, u.kontext)).as_object();
    EXPECT_EQ(kaputt.at("quelle").as_string(), "b.jsonl:3");
    EXPECT_EQ(std::string(kaputt.at("fehler").as_string()).rfind("b.jsonl:3:", 0), 0u);
}

TEST(AnfrageBearbeitung, GesundheitNenntVersionenUndEndet503) {
    Umgebung u;
    const Antwort bereit = entscheide(kopf("GET", "/v1/health"), u.kontext).antwort;
    const json::object koerper = json::parse(bereit.koerper).as_object();
    EXPECT_EQ(koerper.at("status").as_string(), "bereit");
    EXPECT_EQ(koerper.at("version").as_string(), PLUVIK_PROJEKT_VERSION);
    EXPECT_FALSE(koerper.at("plugin").at("produktVersion").as_string().empty());
    EXPECT_FALSE(koerper.at("plugin").at("dateiVersion").as_string().empty());
    // to_number accepts an integer as well as a floating-point value, so the test does not depend
    // on how the running time is stored.
    EXPECT_GE(koerper.at("laufzeitSekunden").to_number<double>(), 0);
    // Sets the shutdown flag on the same context, after the ready answer has been taken; the
    // status must turn to 503 with the next request.
    u.kontext.endet = true;
    const Antwort endet = entscheide(kopf("GET", "/v1/health"), u.kontext).antwort;
    EXPECT_EQ(endet.status, 503u);
    EXPECT_EQ(json::parse(endet.koerper).at("status").as_string(), "endet");
}

TEST(AnfrageBearbeitung, SeiteMitNonceInRichtlinieUndSkript) {
    Umgebung u;
    const Antwort a = entscheide(kopf("GET", "/"), u.kontext).antwort;
    EXPECT_EQ(a.contentType, "text/html; charset=utf-8");
    const std::string richtlinie = feld(a, "Content-Security-Policy");
    const std::size_t anfang = richtlinie.find("'nonce-");
    ASSERT_NE(anfang, std::string::npos) << richtlinie;
    // Skips the 7 characters of 'nonce- and takes 32. A nonce of another length would fail the
    // searches below, because the closing quote of the attribute would not follow in the right
    // place.
    const std::string nonce = richtlinie.substr(anfang + 7, 32);
    EXPECT_NE(a.koerper.find("<script nonce=\"" + nonce + "\">"), std::string::npos);
    EXPECT_NE(a.koerper.find("<style nonce=\"" + nonce + "\">"), std::string::npos);
    // A remaining "{{" would be a template placeholder that was never filled in.
    EXPECT_EQ(a.koerper.find("{{"), std::string::npos);
    // Each answer its own.
    EXPECT_NE(feld(entscheide(kopf("GET", "/"), u.kontext).antwort, "Content-Security-Policy"), richtlinie);
}

}  // namespace
}  // namespace pluvik::http
