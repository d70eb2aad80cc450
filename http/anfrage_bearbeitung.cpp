/*
 * Turns a request's header into a decision, and checked input into answers. entscheide runs
 * entscheideWeg, which goes through protocol version, body framing, target, route, token and
 * method in that order; the first check that fails gives the answer. A request that passes goes to
 * the function its row in routen names, and of those only nimmPruefungAn can ask for the body, by
 * setting art to dokument or stapel. That body is then handled whole by beantworteDokument or line
 * by line by stapelZeile, and both report to kontext.metriken. Input past a limit ends in
 * zuGrosseAntwort or stapelAbbruchZeile.
 */
#include "http/anfrage_bearbeitung.h"

#include <algorithm>
#include <boost/json.hpp>
#include <exception>

#include "http/anfrage_ziel.h"
#include "http/fehler_antwort.h"
#include "http/medientyp.h"
#include "io/eingabe_datei.h"
#include "io/ergebnis_schreiber.h"
#include "io/erklaerung.h"
#include "io/fehler_objekt.h"
#include "io/html_bericht.h"
#include "io/latin1.h"
#include "stapel/auftrags_quelle.h"

#ifndef PLUVIK_VERSION
// Stands in when the build defines no PLUVIK_VERSION, so the health answer and the HTML report
// still have a text to show.
#define PLUVIK_VERSION "unbekannt"
#endif

namespace pluvik::http {

namespace {

constexpr std::string_view jsonTyp = "application/json";
constexpr std::string_view stapelTyp = "application/x-ndjson";

Antwort fehler(unsigned status, std::string_view text) {
    Antwort antwort;
    antwort.status = status;
    // The kind in the body follows the status: 401 gives zugang, 503 ausgelastet, and whatever
    // else, such as 400, 404 or 415, gives anfrage.
    antwort.koerper = fehlerKoerper(text, status == 401 ? "zugang" : status == 503 ? "ausgelastet" : "anfrage");
    return antwort;
}

Antwort falscheMethode(std::string_view methode, std::string_view pfad, const std::string& erlaubt) {
    Antwort antwort =
        fehler(405, std::string(pfad) + ": Methode " + std::string(methode) + " nicht erlaubt, nur " + erlaubt);
    antwort.felder.emplace_back("Allow", erlaubt);
    return antwort;
}

// True for the single coding chunked, in upper or lower case, with blanks or tabs around it. The
// length is compared first, so "gzip, chunked" and "chunked, chunked" fail; a value of blanks
// alone fails too.
bool nurChunked(std::string_view coding) {
    const std::size_t anfang = coding.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return false;
    coding = coding.substr(anfang, coding.find_last_not_of(" \t") - anfang + 1);
    constexpr std::string_view chunked = "chunked";
    if (coding.size() != chunked.size()) return false;
    // Setting bit 0x20 folds ASCII capitals: 'C' is 0x43 and becomes 0x63, which is 'c'.
    for (std::size_t i = 0; i < chunked.size(); ++i)
        if ((coding[i] | 0x20) != chunked[i]) return false;
    return true;
}

Antwort seite(const DienstKontext& kontext) {
    // The page and the policy header must carry the same nonce, because the browser holds one
    // against the other. Each answer gets its own, hence no-store below: a stored copy would
    // repeat an old one.
    const std::string nonce = neueNonce();
    Antwort antwort;
    antwort.koerper = kontext.seite.mitNonce(nonce);
    antwort.contentType = "text/html; charset=utf-8";
    antwort.felder.emplace_back("Content-Security-Policy", seitenRichtlinie(nonce));
    antwort.felder.emplace_back("Cache-Control", "no-store");
    return antwort;
}

Antwort gesundheit(const DienstKontext& kontext) {
    // Read once, so that the status word in the body and the HTTP status below agree even if the
    // service begins to stop in between.
    const bool endet = kontext.endet.load();
    boost::json::object koerper;
    koerper["status"] = endet ? "endet" : "bereit";
    koerper["version"] = PLUVIK_VERSION;
    koerper["plugin"] =
        boost::json::object{{"produktVersion", io::latin1NachUtf8(kontext.rahmen.plugin.produktVersion)},
                            {"dateiVersion", io::latin1NachUtf8(kontext.rahmen.plugin.fileVersion)}};
    koerper["laufzeitSekunden"] = static_cast<std::uint64_t>(kontext.laufzeit());
    Antwort antwort;
    // A balancer takes a stopping service out of its rotation.
    antwort.status = endet ? 503 : 200;
    antwort.koerper = boost::json::serialize(koerper);
    antwort.felder.emplace_back("Cache-Control", "no-store");
    return antwort;
}

Antwort metriken(const DienstKontext& kontext) {
    Antwort antwort;
    antwort.koerper = kontext.metriken.alsText(kontext.laufzeit());
    // The content type of the Prometheus text format, which scrapers go by when they parse the
    // body.
    antwort.contentType = "text/plain; version=0.0.4; charset=utf-8";
    return antwort;
}

// Shared by the 413 answer and the closing line of a batch cut off midway, so both report the same
// error.
io::EingabeFehler stapelZuGross(const std::string& name, std::uint64_t grenze) {
    io::EingabeFehler fehler = stapel::stapelZuGrossFehler(name, grenze);
    fehler.ergaenzeOrt(name, 0);
    return fehler;
}

// Gets the error as a value: io::zuGross reports by throwing, so the exception is caught here,
// given its place and returned. The last return is reached only if zuGross comes back without
// throwing.
io::EingabeFehler dokumentZuGross(const std::string& name, std::size_t grenze) {
    try {
        io::zuGross(name, grenze);
    } catch (io::EingabeFehler& e) {
        e.ergaenzeOrt(name, 0);
        return e;
    }
    return io::EingabeFehler(name);
}

// GET /v1/explain/NUMBER: the object of `pluvik explain --json NUMBER`, or 404 naming what is wrong.
Antwort erklaerung(std::string_view nummer) {
    const io::GefragteNummer gefragt = io::frageNummer(nummer);
    if (!gefragt.fehler.empty()) return fehler(404, gefragt.fehler);
    Antwort antwort;
    antwort.koerper = io::erklaerungAlsJson(gefragt.nummer) + '\n';
    return antwort;
}

// The HTML report of one checked document, with the status its JSON answer would have.
Antwort htmlBericht(const stapel::Erledigt& erledigt, const std::string& name, const DienstKontext& kontext) {
    io::BerichtsLauf lauf;
    lauf.zeitpunkt = io::zeitpunktJetzt();
    lauf.pluvikVersion = PLUVIK_VERSION;
    // The service's own files are none of the client's business.
    lauf.produktVersion = io::latin1NachUtf8(kontext.rahmen.plugin.produktVersion);
    lauf.dateiVersion = io::latin1NachUtf8(kontext.rahmen.plugin.fileVersion);
    lauf.eingaben = {name};
    Antwort antwort;
    antwort.contentType = "text/html; charset=utf-8";
    io::BerichtsAusgang ausgang = io::BerichtsAusgang::bestanden;
    // A copy, since erledigt is const and an input error may have to fill in a part of its own
    // below.
    std::string teil = erledigt.html;
    switch (erledigt.ausgang) {
        case stapel::Erledigt::Ausgang::bestanden: break;
        case stapel::Erledigt::Ausgang::nichtBestanden: ausgang = io::BerichtsAusgang::nichtBestanden; break;
        case stapel::Erledigt::Ausgang::eingabeFehler:
            ausgang = io::BerichtsAusgang::eingabeFehler;
            // Without a recorded input error the fault is an internal one and gives 500, as in the
            // JSON branch of beantworteDokument. A document that merely fails its check keeps the
            // default 200.
            antwort.status = erledigt.eingabefehler ? statusFuer(erledigt.eingabefehler->art()) : 500;
            // A whole document's input error has no part of its own yet.
            if (teil.empty()) teil = io::htmlEingabeFehlerTeil(name, erledigt.fehler);
            break;
    }
    antwort.koerper = io::htmlEinzelbericht(lauf, ausgang, erledigt.fehlernummern, erledigt.hinweise > 0, teil);
    return antwort;
}

// POST /v1/check and /v1/batch, once the method is right.
Entscheidung nimmPruefungAn(const AnfrageKopf& kopf, const AnfrageZiel& ziel, Endpunkt endpunkt,
                            DienstKontext& kontext) {
    // art starts as antwort and is changed only just before the last return, so each early return
    // refuses the request with its body unread.
    Entscheidung e;
    e.endpunkt = endpunkt;
    const bool stapel = endpunkt == Endpunkt::batch;
    const std::string_view typ = stapel ? stapelTyp : jsonTyp;
    if (!istMedienTyp(kopf.contentType, typ)) {
        e.antwort = fehler(415, "Content-Type " + std::string(typ) + " (UTF-8) erwartet, erhalten: " +
                                    (kopf.contentType.empty() ? std::string("keiner") : std::string(kopf.contentType)));
        return e;
    }
    if (!stapel) {
        // Only a single document can come back as HTML; for a batch the format parameter is not
        // looked at.
        const std::optional<std::string> format = ziel.parameter("format");
        if (format && *format != "json" && *format != "html") {
            e.antwort = fehler(400, "format: json oder html erwartet, erhalten: " + *format);
            return e;
        }
        // An explicit format wins over the Accept header, so ?format=json gives JSON even to a
        // client that prefers HTML.
        e.html = format ? *format == "html" : willHtml(kopf.accept);
    }
    if (const std::optional<std::string> felder = ziel.parameter("felder")) {
        if (*felder == "geaendert")
            e.felder = io::FelderAuswahl::geaendert;
        else if (*felder == "keine")
            e.felder = io::FelderAuswahl::keine;
        else if (*felder != "alle") {
            e.antwort = fehler(400, "felder: alle, geaendert oder keine erwartet, erhalten: " + *felder);
            return e;
        }
    }
    // HTTP/1.0 has no chunked coding, and the length of a batch's answer is not known when it
    // begins.
    if (stapel && kopf.version < 11) {
        e.antwort = fehler(400, "Ein Stapel braucht HTTP/1.1: seine Ergebnisse kommen in Stücken (chunked)");
        return e;
    }
    try {
        // The 2 skips v1 and the endpoint's own segment: /v1/check/a.json has three segments, so
        // the name is a.json. It is set before the size check because the 413 below names the
        // document.
        e.name = dokumentName(ziel, 2);
    } catch (const ZielFehler& f) {
        e.antwort = fehler(400, f.what());
        return e;
    }
    const std::uint64_t grenze = stapel ? kontext.optionen.maxStapel : kontext.optionen.grenzen.maxEingabe;
    // A body of exactly the limit passes. A chunked one announces no length, so its size can only
    // be found out while reading.
    if (kopf.laenge && *kopf.laenge > grenze) {
        e.antwort = zuGrosseAntwort(endpunkt, e.name, kontext);
        return e;
    }
    e.art = stapel ? Entscheidung::Art::stapel : Entscheidung::Art::dokument;
    return e;
}

// Leaves art at antwort, which tells the caller that the answer is complete and no body is wanted.
Entscheidung antwortAuf(Endpunkt endpunkt, Antwort antwort) {
    Entscheidung e;
    e.endpunkt = endpunkt;
    e.antwort = std::move(antwort);
    return e;
}

// The endpoints, once the method is one they take.
Entscheidung seitenAnfrage(const AnfrageKopf&, const AnfrageZiel&, Endpunkt endpunkt, DienstKontext& kontext) {
    return antwortAuf(endpunkt, seite(kontext));
}
Entscheidung gesundheitsAnfrage(const AnfrageKopf&, const AnfrageZiel&, Endpunkt endpunkt, DienstKontext& kontext) {
    return antwortAuf(endpunkt, gesundheit(kontext));
}
Entscheidung metrikAnfrage(const AnfrageKopf&, const AnfrageZiel&, Endpunkt endpunkt, DienstKontext& kontext) {
    return antwortAuf(endpunkt, metriken(kontext));
}
Entscheidung erklaerungsAnfrage(const AnfrageKopf&, const AnfrageZiel& ziel, Endpunkt endpunkt, DienstKontext&) {
    // back() has an element here: the route matches only a path of exactly three segments, the
    // last being the number.
    return antwortAuf(endpunkt, erklaerung(ziel.segmente.back()));
}

using Bearbeitung = Entscheidung (*)(const AnfrageKopf&, const AnfrageZiel&, Endpunkt, DienstKontext&);

// Every endpoint: what it is called in the metrics, the methods it takes (as Allow names them),
// its path (a segment in capitals stands for any one; with weitere, more segments may follow),
// whether it needs the token. Dispatch, the metrics' names and the list of the 404 come from here.
struct Route {
    Endpunkt endpunkt;
    std::string_view name;
    std::string_view methoden;
    std::string_view pfad;
    bool weitere;
    bool mitToken;
    Bearbeitung bearbeite;
};

// clang-format off
constexpr Route routen[] = {
    {Endpunkt::seite,   "seite",   "GET, HEAD", "/",                  false, false, &seitenAnfrage},
    {Endpunkt::check,   "check",   "POST",      "/v1/check",          true,  true,  &nimmPruefungAn},
    {Endpunkt::batch,   "batch",   "POST",      "/v1/batch",          true,  true,  &nimmPruefungAn},
    {Endpunkt::explain, "explain", "GET, HEAD", "/v1/explain/NUMMER", false, true,  &erklaerungsAnfrage},
    // Open to probes: it tells nothing but readiness and versions.
    {Endpunkt::health,  "health",  "GET, HEAD", "/v1/health",         false, false, &gesundheitsAnfrage},
    {Endpunkt::metrics, "metrics", "GET, HEAD", "/metrics",           false, true,  &metrikAnfrage},
};
// clang-format on

bool istPlatzhalter(std::string_view segment) {
    // The test for empty is needed because all_of is true for an empty range. It is applied to the
    // route's own segments, not to the request's, so v1 stays literal and NUMMER matches whatever
    // is sent.
    return !segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The route's path walked segment by segment against the request's, on every request: no list
// of its segments is made.
bool passt(const Route& route, const std::vector<std::string>& segmente) {
    std::string_view muster = route.pfad;
    std::size_t i = 0;
    while (!muster.empty()) {
        muster.remove_prefix(1);
        const std::size_t ende = muster.find('/');
        const std::string_view teil = muster.substr(0, ende);
        // The rest keeps its leading slash, which the next round strips: "/v1/health" yields v1
        // and leaves "/health". The path "/" yields one empty part, which is skipped, so it
        // matches a request without segments.
        muster = ende == std::string_view::npos ? std::string_view() : muster.substr(ende);
        if (teil.empty()) continue;
        // The end of the request's segments has to be tested first, or segmente[i] would read past
        // the vector.
        if (i == segmente.size() || (!istPlatzhalter(teil) && teil != segmente[i])) return false;
        ++i;
    }
    // Segments left over count only for a route with weitere: /v1/check/a.json matches,
    // /v1/health/x does not.
    return route.weitere || i == segmente.size();
}

// Compares whole entries of the list, case included: "GET, HEAD" is tried as GET, then as HEAD.
// The entries must be parted by exactly a comma and one blank, which is what the + 2 skips.
bool nimmt(const Route& route, std::string_view methode) {
    std::string_view methoden = route.methoden;
    while (!methoden.empty()) {
        const std::size_t komma = methoden.find(", ");
        if (methoden.substr(0, komma) == methode) return true;
        methoden = komma == std::string_view::npos ? std::string_view() : methoden.substr(komma + 2);
    }
    return false;
}

std::string bekanntePfade() {
    std::string aus;
    for (const Route& route : routen) aus += (aus.empty() ? "" : ", ") + std::string(route.pfad);
    return aus;
}

Entscheidung entscheideWeg(const AnfrageKopf& kopf, DienstKontext& kontext) {
    Entscheidung e;
    if (kopf.version != 10 && kopf.version != 11) {
        // version holds the major number times ten plus the minor one, so 20 is reported as
        // HTTP/2.0.
        e.antwort = fehler(505, "HTTP/" + std::to_string(kopf.version / 10) + "." + std::to_string(kopf.version % 10) +
                                    " wird nicht unterstützt, nur HTTP/1.1 und HTTP/1.0");
        e.antwort.schliessen = true;
        return e;
    }
    // Content-Length and Transfer-Encoding together, a coding other than chunked, or chunked
    // anywhere but alone: the body's end would be read differently by different servers.
    if (!kopf.transferEncoding.empty() && (!nurChunked(kopf.transferEncoding) || !kopf.chunked || kopf.laenge)) {
        e.antwort = fehler(400, "Transfer-Encoding \"" + io::gueltigesUtf8(kopf.transferEncoding) +
                                    "\" wird nicht angenommen (nur chunked, und nie neben Content-Length)");
        return e;
    }
    AnfrageZiel ziel;
    try {
        ziel = zerlegeZiel(kopf.ziel);
    } catch (const ZielFehler& f) {
        e.antwort = fehler(400, f.what());
        return e;
    }
    const Route* route = nullptr;
    for (const Route& r : routen)
        if (passt(r, ziel.segmente)) {
            route = &r;
            break;
        }
    // Unknown paths under /v1/ do not tell a client without the token what exists.
    const bool mitToken = route ? route->mitToken : !ziel.segmente.empty() && ziel.segmente[0] == "v1";
    // Without kontext.zugang no token is asked for. The check precedes the 404 and the 405, so on
    // a protected path a client without the token gets 401 whatever else is wrong with path or
    // method.
    if (mitToken && kontext.zugang && !kontext.zugang->erlaubt(kopf.authorization)) {
        e.antwort = fehler(401, "Zugangsschlüssel fehlt oder ist falsch (Authorization: Bearer TOKEN)");
        e.antwort.felder.emplace_back("WWW-Authenticate", "Bearer realm=\"pluvik\"");
        return e;
    }
    if (!route) {
        e.antwort =
            fehler(404, "Unbekannter Pfad " + io::gueltigesUtf8(ziel.pfad) + " (es gibt " + bekanntePfade() + ")");
        return e;
    }
    if (!nimmt(*route, kopf.methode)) {
        // From here on the endpoint is known, so a 405 is booked under it; the refusals above
        // leave sonstige.
        e.endpunkt = route->endpunkt;
        e.antwort = falscheMethode(kopf.methode, ziel.pfad, std::string(route->methoden));
        return e;
    }
    return route->bearbeite(kopf, ziel, route->endpunkt, kontext);
}

}  // namespace

const char* endpunktName(Endpunkt endpunkt) {
    for (const Route& route : routen)
        if (route.endpunkt == endpunkt) return route.name.data();
    return "sonstige";
}

// A POST with Content-Length 5 that is refused closes the connection; with Content-Length 0 there
// is nothing left to read and it may stay open.
Entscheidung entscheide(const AnfrageKopf& kopf, DienstKontext& kontext) {
    Entscheidung e = entscheideWeg(kopf, kontext);
    // An unread body would be taken for the next request.
    if (e.art == Entscheidung::Art::antwort && kopf.hatKoerper()) e.antwort.schliessen = true;
    return e;
}

Antwort beantworteDokument(std::string_view dokument, const std::string& name, bool html, io::FelderAuswahl felder,
                           DienstKontext& kontext, std::string raum) {
    stapel::Erledigt erledigt;
    // Takes over the caller's buffer. clear drops the old answer but in practice keeps the
    // capacity, so the new result can be written without allocating.
    erledigt.aus = std::move(raum);
    erledigt.aus.clear();
    stapel::pruefeDokument(dokument, name, html ? kontext.htmlRahmen : kontext.jsonRahmen(felder), erledigt);
    // Counted before the branches, so a document counts once whether it is answered as HTML, as
    // JSON or with an error.
    kontext.metriken.fall(erledigt);
    Antwort antwort;
    if (html) return htmlBericht(erledigt, name, kontext);
    if (erledigt.ausgang != stapel::Erledigt::Ausgang::eingabeFehler) {
        // Hands the buffer on to the answer, from where the caller can pass it in again as raum.
        // Passed and failed checks both keep status 200.
        antwort.koerper = std::move(erledigt.aus);
        return antwort;
    }
    if (erledigt.eingabefehler) {
        antwort.status = statusFuer(erledigt.eingabefehler->art());
        antwort.koerper = eingabeFehlerKoerper(*erledigt.eingabefehler);
    } else {
        antwort.status = 500;
        antwort.koerper = fehlerKoerper(erledigt.fehler);
    }
    return antwort;
}

Antwort zuGrosseAntwort(Endpunkt endpunkt, const std::string& name, const DienstKontext& kontext) {
    const std::uint64_t grenze = kontext.optionen.maxStapel;
    const io::EingabeFehler fehler = endpunkt == Endpunkt::batch
                                         ? stapelZuGross(name, grenze)
                                         : dokumentZuGross(name, kontext.optionen.grenzen.maxEingabe);
    Antwort antwort;
    antwort.status = 413;
    antwort.koerper = eingabeFehlerKoerper(fehler);
    // The rest of the body is still unread and would be taken for the next request.
    antwort.schliessen = true;
    return antwort;
}

std::string stapelZeile(std::string_view text, bool zuLang, const std::string& name, std::size_t nummer,
                        io::FelderAuswahl felder, DienstKontext& kontext) {
    stapel::Auftrag auftrag;
    auftrag.datei = name;
    auftrag.zeile = nummer;
    // The command's words for a line past --max-line.
    if (zuLang)
        auftrag.setzeLesefehler(stapel::zeileZuLangFehler(auftrag, kontext.optionen.maxZeile));
    else
        auftrag.text = std::string(text);
    try {
        stapel::Erledigt erledigt = stapel::pruefeAuftrag(auftrag, kontext.jsonRahmen(felder));
        kontext.metriken.fall(erledigt);
        // aus is a member and not a local variable, so without std::move the return would copy the
        // line.
        return std::move(erledigt.aus);
    } catch (const std::exception& e) {
        // Every line gets its result line, also this one.
        io::FehlerObjekt objekt = io::fehlerObjekt("intern", auftrag.quelle() + ": interner Fehler: " + e.what());
        objekt.datei = name;
        objekt.zeile = nummer;
        return io::alsJson(objekt, "quelle", auftrag.quelle()) + "\n";
    }
}

// By now the answer's status has been sent and a 413 is no longer possible, so the same error goes
// out as a result line.
std::string stapelAbbruchZeile(const std::string& name, const DienstKontext& kontext) {
    return io::alsJson(io::fehlerObjekt(stapelZuGross(name, kontext.optionen.maxStapel), io::Tuer::dienst), "quelle",
                       name) +
           "\n";
}

Antwort unlesbareAnfrage(unsigned status, std::string_view grund) {
    Antwort antwort = fehler(status, "Anfrage nicht lesbar: " + std::string(grund));
    // Where an unreadable request ends is unknown, so nothing after it on the connection can be
    // read as a new one.
    antwort.schliessen = true;
    return antwort;
}

}  // namespace pluvik::http
