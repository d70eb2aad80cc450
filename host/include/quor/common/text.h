#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quor/export.h"

// Text and number helpers of the host utility library. Texts are single-byte Latin-1.
namespace quor::common {

// Leading blanks, an optional sign, then the leading digits; 0 without digits; saturating.
QUOR_API int string2Int(std::string_view text);
QUOR_API long string2Long(std::string_view text);
QUOR_API std::int64_t string2Int64(std::string_view text);
// As above, with an optional "." fraction; too large a value gives the largest double.
QUOR_API double string2Double(std::string_view text);

QUOR_API std::string int2String(int value);
QUOR_API std::string long2String(long value);
// Fixed decimals with "," as separator: double2String(54.0, 2) is "54,00".
QUOR_API std::string double2String(double value, int decimals);

// Optional sign, digits, optionally one "." or "," followed by digits.
QUOR_API bool isNumeric(std::string_view text);
// Non-empty and every character a digit.
QUOR_API bool isOnlyDigits(std::string_view text);

// Strips surrounding blanks and a leading "+", keeps leading zeros; other texts stay as they are.
QUOR_API std::string formatNumeric(std::string_view text);
// Left-pads with "0" up to the width (behind the sign of a signed number); a longer text stays.
QUOR_API std::string formatNumeric(std::string_view text, std::size_t width);
// A number with "," or "." as separator becomes its text with "." and two decimals, rounded
// half away from zero on the digits; surrounding blanks and a "+" go, a zero result has no "-".
QUOR_API std::string formatFloat(std::string_view text);
// Drops leading zeros after an optional sign, keeping one "0" for zero or before a separator.
// Only number texts (as isNumeric sees them) change.
QUOR_API std::string trimLeadingZero(std::string_view text);
// Appends the fill character up to the width; a longer text stays as it is.
QUOR_API std::string formatRight(std::string_view text, std::size_t width, char fill);

// Latin-1 aware case mapping; ß and ÿ have no counterpart and stay.
QUOR_API std::string toupper(std::string_view text);
QUOR_API std::string tolower(std::string_view text);
QUOR_API std::string reverse(std::string_view text);
QUOR_API std::string removeSpecialChars(std::string_view text, char zeichen);
// Replaces every occurrence, left to right; an empty pattern changes nothing.
QUOR_API std::string replacePattern(std::string_view text, std::string_view muster, std::string_view ersatz);
// The last n characters, the whole text when shorter.
QUOR_API std::string right(std::string_view text, std::size_t n);
// The part before the first occurrence of the delimiter, the whole text without one (or with
// an empty delimiter).
QUOR_API std::string left(std::string_view text, std::string_view trenner);

}  // namespace quor::common
