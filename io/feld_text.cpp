#include "io/feld_text.h"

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

std::string feldAdresseText(std::string_view feldkennung, int zeile, int instanz) {
    std::string text(feldkennung);
    text += '/';
    text += std::to_string(zeile);
    text += '/';
    text += std::to_string(instanz);
    return text;
}

}  // namespace pluvik::io
