/*
 * Prepares the HTML page once and then delivers it with a fresh nonce per call. The constructor
 * cuts the embedded page at its nonce marks and fills in examples and service data; mitNonce only
 * joins the pieces. The same nonce must go to mitNonce and seitenRichtlinie, or the browser blocks
 * the page's script and style.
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
constexpr std::string_view datenMarke = "{{SEITENDATEN}}";

std::string beispieleAlsJson() {
    boost::json::array liste;
    for (const Beispiel& b : beispiele())
        liste.push_back(boost::json::object{{"name", b.name}, {"dokument", b.dokument}});
    return alsSkriptDaten(boost::json::serialize(liste));
}

// Replaces the first occurrence only; a piece without the mark stays as it is.
void ersetze(std::string& text, std::string_view marke, const std::string& durch) {
    const std::size_t stelle = text.find(marke);
    if (stelle != std::string::npos) text.replace(stelle, marke.size(), durch);
}

}  // namespace

const std::vector<Beispiel>& beispiele() {
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs.
    static const std::vector<Beispiel> liste{
        {"holzbau-2008.json", eingebettet::beispielHolzbau()},
        {"schreinerei-2006-befunde.json", eingebettet::beispielSchreinerei()},
    };
    return liste;
}

Seite::Seite(const SeitenDaten& daten) {
    // Cut before the data go in: a label or an example may hold any text, also a mark.
    std::string_view rest = eingebettet::seite();
    while (true) {
        const std::size_t marke = rest.find(nonceMarke);
        // At the last piece marke is npos and substr takes the rest. The piece is added before the
        // break, so even a page without marks gives one, which front() in mitNonce relies on.
        stuecke_.emplace_back(rest.substr(0, marke));
        if (marke == std::string_view::npos) break;
        rest.remove_prefix(marke + nonceMarke.size());
    }
    const std::string beispielDaten = beispieleAlsJson();
    const std::string seitenDaten = alsSkriptDaten(seitenDatenAlsJson(daten));
    for (std::string& stueck : stuecke_) {
        ersetze(stueck, beispielMarke, beispielDaten);
        ersetze(stueck, datenMarke, seitenDaten);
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
    // One device per thread, as a shared one must not be called by several threads at once.
    thread_local std::random_device zufall;
    std::string aus;
    for (int i = 0; i < 4; ++i) {
        char puffer[9];
        // Padding keeps leading zeros: 7 becomes "00000007". Four rounds always give 32 digits,
        // and the ninth char holds the terminator.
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
