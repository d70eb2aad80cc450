/*
 * Turns a fixed-width text into a date and time in three stages: layout, digits, ranges. A failure
 * at any stage gives an empty result, so QuorDate is only built from checked values.
 */
#include "io/zeitpunkt.h"

namespace pluvik::io {

namespace {

// The digits at [von, von + anzahl), or -1 when one is not a digit.
int ziffern(std::string_view text, std::size_t von, std::size_t anzahl) {
    int wert = 0;
    for (std::size_t i = von; i < von + anzahl; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        // "07" gives 0 * 10 + 0 = 0, then 0 * 10 + 7 = 7.
        wert = wert * 10 + (text[i] - '0');
    }
    return wert;
}

int tageImMonat(int jahr, int monat) {
    static constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
    return monat == 2 && schaltjahr ? 29 : tage[monat - 1];
}

}  // namespace

std::optional<quor::common::QuorDate> leseZeitpunkt(std::string_view text) {
    // The length test comes first, as it makes every fixed index below valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int jahr = ziffern(text, 0, 4);
    const int monat = ziffern(text, 5, 2);
    const int tag = ziffern(text, 8, 2);
    const int stunde = ziffern(text, 11, 2);
    const int minute = ziffern(text, 14, 2);
    const int sekunde = ziffern(text, 17, 2);
    // A -1 from ziffern fails the lower bounds. The month is checked before tageImMonat uses monat
    // - 1 as an index.
    if (jahr < 1 || monat < 1 || monat > 12 || tag < 1 || tag > tageImMonat(jahr, monat) || stunde < 0 || stunde > 23 ||
        minute < 0 || minute > 59 || sekunde < 0 || sekunde > 59)
        return std::nullopt;
    return quor::common::QuorDate(jahr, monat, tag, stunde, minute, sekunde);
}

}  // namespace pluvik::io
