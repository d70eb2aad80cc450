/*
 * Reads field addresses of the form key, key/line or key/line/instance and writes them back in the
 * full form. Parts left out keep the defaults of FeldAdresse.
 */
#include "cli/feld_text.h"

#include <charconv>
#include <climits>
#include <vector>

namespace pluvik::cli {

namespace {

bool nurZiffern(std::string_view teil) {
    if (teil.empty()) return false;
    for (const char c : teil)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digit check comes first because from_chars would accept a minus sign. A number too large for
// int gives nullopt too, not a clipped value.
std::optional<int> zahl(std::string_view teil) {
    if (!nurZiffern(teil)) return std::nullopt;
    int wert = 0;
    const auto [ende, fehler] = std::from_chars(teil.data(), teil.data() + teil.size(), wert);
    if (fehler != std::errc{} || ende != teil.data() + teil.size()) return std::nullopt;
    return wert;
}

}  // namespace

std::optional<FeldAdresse> leseFeldAdresse(std::string_view text) {
    std::vector<std::string_view> teile;
    std::size_t anfang = 0;
    while (true) {
        const std::size_t strich = text.find('/', anfang);
        // Without a further slash the count is npos, which takes the rest. Empty parts are kept,
        // so "12/" splits into "12" and "" and is refused below.
        teile.push_back(text.substr(anfang, strich == std::string_view::npos ? strich : strich - anfang));
        if (strich == std::string_view::npos) break;
        anfang = strich + 1;
    }
    if (teile.size() > 3 || !nurZiffern(teile[0])) return std::nullopt;
    FeldAdresse adresse;
    adresse.feldkennung = std::string(teile[0]);
    if (teile.size() >= 2) {
        const auto zeile = zahl(teile[1]);
        if (!zeile) return std::nullopt;
        adresse.zeile = *zeile;
    }
    if (teile.size() == 3) {
        const auto instanz = zahl(teile[2]);
        if (!instanz) return std::nullopt;
        adresse.instanz = *instanz;
    }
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

}  // namespace pluvik::cli
