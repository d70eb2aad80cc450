#include "quor/common/text.h"

#include <algorithm>
#include <string>

namespace quor::common {

namespace {

// Latin-1 keeps its upper-case letters 0x20 below the lower-case ones; 0xD7 and 0xF7 are the
// multiplication and division signs in the middle of those stretches.
bool istKlein(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool istGross(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

}  // namespace

std::string toupper(std::string_view text) {
    std::string ergebnis(text);
    for (char& c : ergebnis) {
        if (istKlein(static_cast<unsigned char>(c))) c = static_cast<char>(c - 0x20);
    }
    return ergebnis;
}

std::string tolower(std::string_view text) {
    std::string ergebnis(text);
    for (char& c : ergebnis) {
        if (istGross(static_cast<unsigned char>(c))) c = static_cast<char>(c + 0x20);
    }
    return ergebnis;
}

std::string reverse(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

std::string removeSpecialChars(std::string_view text, char zeichen) {
    std::string ergebnis(text);
    ergebnis.erase(std::remove(ergebnis.begin(), ergebnis.end(), zeichen), ergebnis.end());
    return ergebnis;
}

// An empty pattern occurs nowhere, so the text stays as it is.
std::string replacePattern(std::string_view text, std::string_view muster, std::string_view ersatz) {
    if (muster.empty()) return std::string(text);
    std::string ergebnis;
    std::size_t pos = 0;
    for (std::size_t fund; (fund = text.find(muster, pos)) != std::string_view::npos; pos = fund + muster.size()) {
        ergebnis.append(text, pos, fund - pos);
        ergebnis.append(ersatz);
    }
    ergebnis.append(text, pos);
    return ergebnis;
}

std::string right(std::string_view text, std::size_t n) {
    return std::string(text.size() <= n ? text : text.substr(text.size() - n));
}

// An empty delimiter counts as none, so the whole text comes back.
std::string left(std::string_view text, std::string_view trenner) {
    if (trenner.empty()) return std::string(text);
    return std::string(text.substr(0, text.find(trenner)));
}

}  // namespace quor::common
