#include "io/feld_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gemeinsam/zeichen.h"

namespace pluvik::io {

namespace {
using gemeinsam::istZiffer;
}  // namespace

std::optional<FeldAdresse> leseFeldAdresse(std::string_view text) {
    if (FeldAdresse adresse; leseUeblicheAdresse(text, adresse)) [[likely]]
        return adresse;
    return leseAndereAdresse(text);
}

std::optional<FeldAdresse> leseAndereAdresse(std::string_view text) {
    // One pass: the Feldkennung's digits, then up to two numbers, each after a '/'.
    std::size_t i = 0;
    while (i < text.size() && istZiffer(text[i])) ++i;
    if (i == 0 || (i < text.size() && text[i] != '/')) return std::nullopt;
    FeldAdresse adresse;
    adresse.feldkennung = text.substr(0, i);
    int* const zahlen[] = {&adresse.zeile, &adresse.instanz};
    for (int* ziel : zahlen) {
        if (i == text.size()) return adresse;
        const std::size_t anfang = ++i;  // past the '/'
        std::int64_t wert = 0;
        for (; i < text.size() && istZiffer(text[i]); ++i) {
            wert = wert * 10 + (text[i] - '0');
            if (wert > INT_MAX) return std::nullopt;
        }
        if (i == anfang || (i < text.size() && text[i] != '/')) return std::nullopt;
        *ziel = static_cast<int>(wert);
    }
    if (i != text.size()) return std::nullopt;
    return adresse;
}

namespace {

// An int in decimal at z, at most 11 bytes; answers the end.
char* schreibeZahl(char* z, int wert) {
    unsigned rest = wert < 0 ? 0u - static_cast<unsigned>(wert) : static_cast<unsigned>(wert);
    char ziffern[10];
    std::size_t n = 0;
    do {
        ziffern[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && n < sizeof ziffern);
    if (wert < 0) *z++ = '-';
    while (n > 0) *z++ = ziffern[--n];
    return z;
}

}  // namespace

std::string feldAdresseText(std::string_view feldkennung, int zeile, int instanz) {
    // Built in place and made a text once: nearly every address is short enough for that.
    char text[64];
    constexpr std::size_t zahlen = std::size_t{2} * 12;
    const std::string_view kennung = feldkennung.substr(0, sizeof text - zahlen);
    std::copy(kennung.begin(), kennung.end(), text);
    char* z = text + kennung.size();
    *z++ = '/';
    z = schreibeZahl(z, zeile);
    *z++ = '/';
    z = schreibeZahl(z, instanz);
    std::string aus(text, z);
    // A Feldkennung longer than any real one: the rest of it in place.
    if (kennung.size() < feldkennung.size()) aus.insert(kennung.size(), feldkennung.substr(kennung.size()));
    return aus;
}

}  // namespace pluvik::io
