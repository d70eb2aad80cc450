#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/dienst_kontext.h"
#include "http/metriken.h"

// What the service answers, apart from reading and writing: the routes, access, content types,
// limits known from the header, and the answers of the endpoints without a streamed body.
namespace pluvik::http {

// A request's header, as far as the answer depends on it.
struct AnfrageKopf {
    std::string_view methode;
    std::string_view ziel;
    unsigned version = 11;  // 10 or 11
    std::string_view authorization;
    std::string_view contentType;
    std::string_view accept;
    std::string_view transferEncoding;    // empty: none
    std::optional<std::uint64_t> laenge;  // Content-Length
    bool chunked = false;
    bool hatKoerper() const { return chunked || !transferEncoding.empty() || laenge.value_or(0) > 0; }
};

struct Antwort {
    unsigned status = 200;
    std::string koerper;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> felder;  // further header fields
    bool schliessen = false;                                  // close the connection after this answer
};

struct Entscheidung {
    enum class Art { antwort, dokument, stapel };
    Art art = Art::antwort;
    Endpunkt endpunkt = Endpunkt::sonstige;
    Antwort antwort;                                     // Art::antwort: the whole answer; the body was not read
    std::string name;                                    // dokument, stapel: what results name the input
    bool html = false;                                   // dokument: the HTML report instead of the JSON result
    io::FelderAuswahl felder = io::FelderAuswahl::alle;  // ?felder=: the fields a JSON result echoes
};

// Decides from the header alone; only dokument and stapel go on to read the body.
Entscheidung entscheide(const AnfrageKopf& kopf, DienstKontext& kontext);

// The answer to POST /v1/check for its body: 200 and the result line of `pluvik check --json`, or
// the input error as JSON with its status; with html the HTML report of the case (or of its input
// error) with the same status. The result is written into raum's memory (the last answer's, which
// a connection keeps), so that it seldom grows.
Antwort beantworteDokument(std::string_view dokument, const std::string& name, bool html, io::FelderAuswahl felder,
                           DienstKontext& kontext, std::string raum = {});

// 413 for a body past the limit of its endpoint, learnt while reading it.
Antwort zuGrosseAntwort(Endpunkt endpunkt, const std::string& name, const DienstKontext& kontext);

// A result line of a batch for one of its lines.
std::string stapelZeile(std::string_view text, bool zuLang, const std::string& name, std::size_t nummer,
                        io::FelderAuswahl felder, DienstKontext& kontext);

// The last line of a batch cut off past --max-batch after its answer had begun: {"quelle": name,
// "fehler"}.
std::string stapelAbbruchZeile(const std::string& name, const DienstKontext& kontext);

// A request that could not be read (400, 431 for a header past --max-header); the connection closes.
Antwort unlesbareAnfrage(unsigned status, std::string_view grund);

}  // namespace pluvik::http
