/*
 * Builds the page text once and then hands out copies that differ only in their nonce. The
 * constructor puts the examples in and cuts the text at the nonce marks; mitNonce joins the pieces
 * again. One answer must pass the same nonce to mitNonce and seitenRichtlinie, or the browser
 * blocks the page's script and style.
 */
#include "http/seite.h"

#include <boost/json.hpp>
#include <cstdio>
#include <random>

namespace pluvik::http {

namespace eingebettet {
std::string_view seite();
std::string_view beispielHolzbau();
std::string_view beispielSchreinerei();
}  // namespace eingebettet

namespace {

constexpr std::string_view nonceMarke = "{{NONCE}}";
constexpr std::string_view beispielMarke = "{{BEISPIELE}}";

// The examples as a JSON array for a <script type="application/json">: "<" only stands inside
// strings there, so writing it as \u003c keeps "</script>" out of the page.
std::string beispieleAlsJson() {
    boost::json::array liste;
    for (const Beispiel& b : beispiele())
        liste.push_back(boost::json::object{{"name", b.name}, {"dokument", b.dokument}});
    const std::string json = boost::json::serialize(liste);
    std::string aus;
    aus.reserve(json.size());
    for (const char c : json) {
        if (c == '<')
            aus += "\\u003c";
        else
            aus.push_back(c);
    }
    return aus;
}

}  // namespace

const std::vector<Beispiel>& beispiele() {
    // Holds views only, so the embedded texts must stay in place as long as the program runs.
    static const std::vector<Beispiel> liste{
        {"holzbau-2008.json", eingebettet::beispielHolzbau()},
        {"schreinerei-2006-befunde.json", eingebettet::beispielSchreinerei()},
    };
    return liste;
}

Seite::Seite() {
    std::string text(eingebettet::seite());
    const std::size_t stelle = text.find(beispielMarke);
    // Comes before the cutting, so a nonce mark inside an example would be cut too.
    if (stelle != std::string::npos) text.replace(stelle, beispielMarke.size(), beispieleAlsJson());
    std::string_view rest = text;
    while (true) {
        const std::size_t marke = rest.find(nonceMarke);
        // Without a further mark, substr takes the whole rest. So "a{{NONCE}}b" gives "a" and "b",
        // and stuecke_ is never empty, which front() in mitNonce relies on.
        stuecke_.emplace_back(rest.substr(0, marke));
        if (marke == std::string_view::npos) break;
        rest.remove_prefix(marke + nonceMarke.size());
    }
}

std::string Seite::mitNonce(std::string_view nonce) const {
    std::string aus = stuecke_.front();
    for (std::size_t i = 1; i < stuecke_.size(); ++i) {
        aus += nonce;
        aus += stuecke_[i];
    }
    return aus;
}

std::string neueNonce() {
    thread_local std::random_device zufall;
    std::string aus;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the terminating null; the padding turns 0x1f into 0000001f, so four
        // rounds give 32 characters.
        char puffer[9];
        std::snprintf(puffer, sizeof puffer, "%08x", static_cast<unsigned>(zufall()));
        aus += puffer;
    }
    return aus;
}

std::string seitenRichtlinie(std::string_view nonce) {
    const std::string n(nonce);
    return "default-src 'none'; script-src 'nonce-" + n + "'; style-src 'nonce-" + n +
           "'; connect-src 'self'; img-src 'self' data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace pluvik::http
