/*
 * Builds answer headers as text, appending to the caller's string without clearing what it already
 * holds. statusZeile writes the first line and feld each header line after it; both public
 * functions close with the empty line that separates the header from the body. Repeated names are
 * settled before anything is written, by looking ahead in the answer's own fields, so no appended
 * line has to be taken back.
 */
#include "http/antwort_kopf.h"

#include <array>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/status.hpp>
#include <charconv>
#include <string_view>
#include <utility>

#include "http/bericht_richtlinie.h"
#include "http/medientyp.h"

#ifndef PLUVIK_VERSION
#define PLUVIK_VERSION "unbekannt"
#endif

namespace pluvik::http {

namespace {

// The compiler joins adjacent literals, so PLUVIK_VERSION has to be a string literal.
constexpr std::string_view serverName = "pluvik/" PLUVIK_VERSION;
constexpr std::string_view richtlinieFeld = "Content-Security-Policy";

std::string_view ohneRand(std::string_view wert) {
    const std::size_t anfang = wert.find_first_not_of(" \t");
    // An all-blank value has to leave here, since substr throws when its start is npos. Otherwise
    // "  a b " gives start 2, last 4, length 3: "a b".
    if (anfang == std::string_view::npos) return {};
    return wert.substr(anfang, wert.find_last_not_of(" \t") - anfang + 1);
}

void feld(std::string& aus, std::string_view name, std::string_view wert) {
    aus += name;
    aus += ": ";
    aus += ohneRand(wert);
    aus += "\r\n";
}

void statusZeile(std::string& aus, unsigned version, unsigned status) {
    aus += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    std::array<char, 8> ziffern{};
    const auto ende = std::to_chars(ziffern.data(), ziffern.data() + ziffern.size(), status).ptr;
    aus.append(ziffern.data(), ende);
    aus += ' ';
    const boost::beast::string_view grund =
        boost::beast::http::obsolete_reason(boost::beast::http::int_to_status(status));
    aus.append(grund.data(), grund.size());
    aus += "\r\n";
}

}  // namespace

void schreibeStatusOhneFelder(std::string& aus, unsigned version, unsigned status) {
    statusZeile(aus, version, status);
    aus += "\r\n";
}

void schreibeAntwortKopf(std::string& aus, const Antwort& antwort, unsigned version, bool schliessen,
                         std::size_t laenge) {
    // The fields in the order they are set; one set again replaces the earlier of its name (in any
    // case), so each stands where it was set last.
    const std::array<std::pair<std::string_view, std::string_view>, 3> feste{{
        {"Server", serverName},
        {"Content-Type", antwort.contentType},
        {"X-Content-Type-Options", "nosniff"},
    }};
    const auto& eigene = antwort.felder;
    // The fixed fields search from 0; an own field searches from i + 1, or it would find itself
    // and never be written. With X-A: 1, B: 2, x-a: 3, the first is skipped and B, then x-a: 3, go
    // out.
    const auto spaeterGesetzt = [&eigene](std::string_view name, std::size_t ab) {
        for (std::size_t j = ab; j < eigene.size(); ++j)
            if (boost::beast::iequals(eigene[j].first, name)) return true;
        return false;
    };
    const auto gehoertDemDienst = [](std::string_view name) {
        return boost::beast::iequals(name, "Connection") || boost::beast::iequals(name, "Content-Length");
    };
    statusZeile(aus, version, antwort.status);
    bool richtlinie = false;
    for (const auto& [name, wert] : feste)
        if (!spaeterGesetzt(name, 0)) feld(aus, name, wert);
    for (std::size_t i = 0; i < eigene.size(); ++i) {
        const std::string_view name = eigene[i].first;
        if (gehoertDemDienst(name) || spaeterGesetzt(name, i + 1)) continue;
        feld(aus, name, eigene[i].second);
        richtlinie = richtlinie || boost::beast::iequals(name, richtlinieFeld);
    }
    if (!richtlinie && istMedienTyp(antwort.contentType, "text/html")) feld(aus, richtlinieFeld, berichtsRichtlinie());
    // HTTP/1.0 closes by default and HTTP/1.1 stays open, so only the departure from that is
    // announced.
    if (version == 10 && !schliessen) feld(aus, "Connection", "keep-alive");
    if (version != 10 && schliessen) feld(aus, "Connection", "close");
    // A 64-bit length has at most 20 digits, so 24 characters are enough.
    std::array<char, 24> ziffern{};
    const auto ende = std::to_chars(ziffern.data(), ziffern.data() + ziffern.size(), laenge).ptr;
    feld(aus, "Content-Length", std::string_view(ziffern.data(), static_cast<std::size_t>(ende - ziffern.data())));
    aus += "\r\n";
}

}  // namespace pluvik::http
