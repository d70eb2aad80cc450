#include "io/datumsform.h"

#include "gemeinsam/zeichen.h"

namespace pluvik::io {

namespace {

// The digits of text[von, von + stellen), or -1 when one is no digit.
int zahlAn(std::string_view text, std::size_t von, std::size_t stellen) {
    int zahl = 0;
    for (std::size_t i = von; i < von + stellen; ++i) {
        if (!gemeinsam::istZiffer(text[i])) return -1;
        zahl = zahl * 10 + (text[i] - '0');
    }
    return zahl;
}

// "TT.MM" at the start of text.
std::optional<Tagesangabe> leseTag(std::string_view text) {
    const int tag = zahlAn(text, 0, 2);
    const int monat = zahlAn(text, 3, 2);
    if (tag < 0 || monat < 0 || text[2] != '.') return std::nullopt;
    return Tagesangabe{tag, monat};
}

}  // namespace

std::optional<Datum> leseDatum(std::string_view text) {
    if (text.size() != 10 || text[5] != '.') return std::nullopt;
    const std::optional<Tagesangabe> tag = leseTag(text);
    const int jahr = zahlAn(text, 6, 4);
    if (!tag || jahr < 0) return std::nullopt;
    return Datum{*tag, jahr};
}

std::optional<Zeitraum> leseZeitraum(std::string_view text) {
    if (text.size() != 11 || text[5] != '-') return std::nullopt;
    const std::optional<Tagesangabe> von = leseTag(text.substr(0, 5));
    const std::optional<Tagesangabe> bis = leseTag(text.substr(6));
    if (!von || !bis) return std::nullopt;
    return Zeitraum{*von, *bis};
}

int tageImMonat(int monat, int jahr) {
    static constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat < 1 || monat > 12) return 0;
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return monat == 2 && schaltjahr ? 29 : tage[monat - 1];
}

bool gibtEs(const Tagesangabe& tag, int jahr) { return tag.tag >= 1 && tag.tag <= tageImMonat(tag.monat, jahr); }

}  // namespace pluvik::io
