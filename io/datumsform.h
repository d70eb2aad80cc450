#pragma once

#include <optional>
#include <string_view>

// Dates "TT.MM.JJJJ" and periods "TT.MM-TT.MM" as the catalogue reads its date and period fields
// (rules/datumsfelder.h): two-digit day and month, four-digit year, nothing around them.
namespace pluvik::io {

struct Tagesangabe {
    int tag = 0;
    int monat = 0;
};
struct Datum {
    Tagesangabe tag;
    int jahr = 0;
};
struct Zeitraum {
    Tagesangabe von;
    Tagesangabe bis;
};

// The text in its form, or none; the day need not exist.
std::optional<Datum> leseDatum(std::string_view text);
std::optional<Zeitraum> leseZeitraum(std::string_view text);

// Days of the month in the year (Gregorian); 0 for a month outside 1 to 12.
int tageImMonat(int monat, int jahr);
// Whether the day exists in the year.
bool gibtEs(const Tagesangabe& tag, int jahr);

}  // namespace pluvik::io
