/*
 * Reads the values of Content-Type and Accept headers without changing them. Both go through the
 * same helpers: ohneRand trims, klein lowers ASCII letters, and jederParameter walks what follows
 * the first semicolon. willHtml splits Accept at its commas, rates each range with qualitaet, and
 * compares the best match for HTML with that for JSON.
 */
#include "http/medientyp.h"

namespace pluvik::http {

namespace {

std::string_view ohneRand(std::string_view s) {
    const std::size_t anfang = s.find_first_not_of(" \t");
    // Needed before the substr below: with only blanks, anfang would be npos and substr would
    // throw.
    if (anfang == std::string_view::npos) return {};
    return s.substr(anfang, s.find_last_not_of(" \t") - anfang + 1);
}

std::string klein(std::string_view s) {
    std::string aus(s);
    for (char& c : aus)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aus;
}

// Calls f(name, value) for each ";name=value" after the first part, names lower case.
template <typename F>
void jederParameter(std::string_view wert, F&& f) {
    std::size_t semikolon = wert.find(';');
    while (semikolon != std::string_view::npos) {
        wert.remove_prefix(semikolon + 1);
        semikolon = wert.find(';');
        // At the last parameter semikolon is npos, so substr takes the whole rest and the loop
        // ends after this round.
        const std::string_view paar = wert.substr(0, semikolon);
        const std::size_t gleich = paar.find('=');
        if (gleich == std::string_view::npos) continue;
        std::string_view inhalt = ohneRand(paar.substr(gleich + 1));
        if (inhalt.size() >= 2 && inhalt.front() == '"' && inhalt.back() == '"')
            inhalt = inhalt.substr(1, inhalt.size() - 2);
        f(klein(ohneRand(paar.substr(0, gleich))), inhalt);
    }
}

// The quality of a media range, 0 to 1000; a malformed q counts as 0.
int qualitaet(std::string_view bereich) {
    // A range without q counts in full.
    int q = 1000;
    jederParameter(bereich, [&q](const std::string& name, std::string_view wert) {
        if (name != "q") return;
        // 0, 0.x, 0.xx, 0.xxx, 1, 1.0 ...
        if (wert.empty() || (wert[0] != '0' && wert[0] != '1') || (wert.size() > 1 && wert[1] != '.') ||
            wert.size() > 5) {
            q = 0;
            return;
        }
        int tausendstel = 0;
        int stelle = 100;
        // Digits start after "0." and weigh 100, 10 and 1: "0.25" gives 200 + 50 = 250. The length
        // limit of five above allows three digits at most.
        for (std::size_t i = 2; i < wert.size(); ++i, stelle /= 10) {
            if (wert[i] < '0' || wert[i] > '9') {
                q = 0;
                return;
            }
            tausendstel += (wert[i] - '0') * stelle;
        }
        // A leading 1 allows only zeros after the point: "1.000" gives 1000, while "1.5" is
        // malformed and gives 0.
        q = wert[0] == '1' ? (tausendstel == 0 ? 1000 : 0) : tausendstel;
    });
    return q;
}

}  // namespace

std::string medienTyp(std::string_view contentType) {
    return klein(ohneRand(contentType.substr(0, contentType.find(';'))));
}

bool istMedienTyp(std::string_view contentType, std::string_view typ) {
    // Asked on every answer and every check: compared in place, not lowered into a copy.
    const std::string_view genannt = ohneRand(contentType.substr(0, contentType.find(';')));
    if (genannt.size() != typ.size()) return false;
    for (std::size_t i = 0; i < typ.size(); ++i) {
        const char c = genannt[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != typ[i]) return false;
    }
    if (contentType.find(';') == std::string_view::npos) return true;
    bool utf8 = true;
    // Parameters other than charset are ignored. The flag is only ever cleared, so one foreign
    // charset among several is enough to refuse.
    jederParameter(contentType, [&utf8](const std::string& name, std::string_view wert) {
        if (name == "charset" && klein(wert) != "utf-8" && klein(wert) != "utf8") utf8 = false;
    });
    return utf8;
}

bool willHtml(std::string_view accept) {
    // Each form's quality comes from the most specific range that covers it (exact 3, type/* 2,
    // */* 1); the first of equally specific ranges counts.
    struct Wahl {
        int q = 0;
        int rang = 0;
        std::size_t stelle = 0;
    };
    // Rank 0 means the range does not cover the form; it can never beat the initial rank 0, so
    // such a form keeps quality 0.
    const auto nimm = [](Wahl& wahl, int rang, int q, std::size_t stelle) {
        if (rang > wahl.rang) wahl = {q, rang, stelle};
    };
    Wahl html;
    Wahl json;
    std::size_t stelle = 0;
    while (!accept.empty()) {
        const std::size_t komma = accept.find(',');
        const std::string_view bereich = accept.substr(0, komma);
        accept = komma == std::string_view::npos ? std::string_view{} : accept.substr(komma + 1);
        const std::string typ = medienTyp(bereich);
        if (typ.empty()) continue;
        const int q = qualitaet(bereich);
        ++stelle;
        nimm(html, typ == "text/html" ? 3 : typ == "text/*" ? 2 : typ == "*/*" ? 1 : 0, q, stelle);
        nimm(json, typ == "application/json" ? 3 : typ == "application/*" ? 2 : typ == "*/*" ? 1 : 0, q, stelle);
    }
    if (html.q == 0) return false;
    if (html.q != json.q) return html.q > json.q;
    if (html.rang != json.rang) return html.rang > json.rang;
    return html.rang == 3 && html.stelle < json.stelle;
}

}  // namespace pluvik::http
