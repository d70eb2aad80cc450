/*
 * Splits a request target into decoded path segments and query parameters, and picks from them the
 * name a document gets in results. zerlegeZiel cuts at the separators first and decodes each piece
 * afterwards; dokumentName then works on the decoded values, so its checks also see characters
 * sent as escapes. Both report bad input by throwing ZielFehler.
 */
#include "http/anfrage_ziel.h"

#include "io/latin1.h"

namespace pluvik::http {

namespace {

// Counted in bytes after decoding, not in characters.
constexpr std::size_t hoechsteNamensLaenge = 1024;

int hexWert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string dekodiere(std::string_view text, bool plusIstLeerzeichen) {
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIstLeerzeichen) {
            aus.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while "%4"
            // at the end leaves hoch at -1, and so tief too.
            const int hoch = i + 2 < text.size() ? hexWert(text[i + 1]) : -1;
            const int tief = hoch >= 0 ? hexWert(text[i + 2]) : -1;
            if (tief < 0)
                throw ZielFehler("Ziel der Anfrage: unvollständige %-Kodierung bei \"" +
                                 io::gueltigesUtf8(text.substr(i, 3)) + "\"");
            aus.push_back(static_cast<char>(hoch * 16 + tief));
            i += 2;
        } else {
            aus.push_back(c);
        }
    }
    return aus;
}

}  // namespace

// Keeps "absent" apart from "empty": ?name= gives an empty string, no name at all gives nullopt.
std::optional<std::string> AnfrageZiel::parameter(std::string_view name) const {
    for (const auto& [schluessel, wert] : abfrage)
        if (schluessel == name) return wert;
    return std::nullopt;
}

AnfrageZiel zerlegeZiel(std::string_view ziel) {
    for (const std::string_view schema : {"http://", "https://"}) {
        if (ziel.substr(0, schema.size()) != schema) continue;
        const std::size_t pfadAnfang = ziel.find('/', schema.size());
        ziel = pfadAnfang == std::string_view::npos ? std::string_view("/") : ziel.substr(pfadAnfang);
        break;
    }
    if (ziel.empty() || ziel.front() != '/') throw ZielFehler("Ziel der Anfrage: ein Pfad wie /v1/check erwartet");
    const std::size_t fragezeichen = ziel.find('?');
    AnfrageZiel ergebnis;
    ergebnis.pfad = std::string(ziel.substr(0, fragezeichen));
    // A view into ergebnis.pfad, which must therefore stay unchanged while the loop runs.
    std::string_view pfad = std::string_view(ergebnis.pfad).substr(1);
    while (true) {
        const std::size_t ende = pfad.find('/');
        // Decoded only after the cut, so a%2Fb stays one segment, "a/b". A plus sign in a path is
        // kept as it is.
        ergebnis.segmente.push_back(dekodiere(pfad.substr(0, ende), false));
        if (ende == std::string_view::npos) break;
        pfad.remove_prefix(ende + 1);
    }
    // "/v1/check/" names nothing more than "/v1/check".
    if (ergebnis.segmente.back().empty()) ergebnis.segmente.pop_back();
    if (fragezeichen == std::string_view::npos) return ergebnis;
    std::string_view abfrage = ziel.substr(fragezeichen + 1);
    // A fragment is never sent, but a client may; it is no part of the query.
    abfrage = abfrage.substr(0, abfrage.find('#'));
    while (!abfrage.empty()) {
        const std::size_t ende = abfrage.find('&');
        const std::string_view paar = abfrage.substr(0, ende);
        if (!paar.empty()) {
            // Only the first equals sign divides: a=b=c gives a and "b=c".
            const std::size_t gleich = paar.find('=');
            ergebnis.abfrage.emplace_back(
                dekodiere(paar.substr(0, gleich), true),
                gleich == std::string_view::npos ? std::string() : dekodiere(paar.substr(gleich + 1), true));
        }
        if (ende == std::string_view::npos) break;
        abfrage.remove_prefix(ende + 1);
    }
    return ergebnis;
}

std::string dokumentName(const AnfrageZiel& ziel, std::size_t nachSegment) {
    std::string name = "-";
    if (std::optional<std::string> parameter = ziel.parameter("name"))
        name = std::move(*parameter);
    else if (ziel.segmente.size() > nachSegment)
        name = ziel.segmente.back();
    // An empty ?name= is refused and does not fall back to the path.
    if (name.empty()) throw ZielFehler("name: leer; ein Name wie faelle.json erwartet");
    if (name.size() > hoechsteNamensLaenge)
        throw ZielFehler("name: länger als " + std::to_string(hoechsteNamensLaenge) + " Bytes");
    if (io::ungueltigesUtf8An(name) != std::string_view::npos) throw ZielFehler("name: kein gültiges UTF-8");
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
    // letters would pass for control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) throw ZielFehler("name: enthält Steuerzeichen");
    return name;
}

}  // namespace pluvik::http
