#include "quor/common/text.h"

#include <algorithm>
#include <string>

#include "gemeinsam/zeichen.h"

namespace quor::common {

namespace {

using pluvik::gemeinsam::istZiffer;
bool istVorzeichen(char c) { return c == '+' || c == '-'; }

bool nurZiffern(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!istZiffer(c)) return false;
    }
    return true;
}

std::string_view ohneRaender(std::string_view text) {
    const std::size_t anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return {};
    const std::size_t ende = text.find_last_not_of(" \t");
    return text.substr(anfang, ende - anfang + 1);
}

std::string_view ohneVorzeichen(std::string_view text) {
    return !text.empty() && istVorzeichen(text[0]) ? text.substr(1) : text;
}

bool istGanzzahl(std::string_view text) { return nurZiffern(ohneVorzeichen(text)); }

// The position of the "." or "," of a number text, npos when it has none.
std::size_t trennerStelle(std::string_view text) { return text.find_first_of(".,"); }

// Adds one to a digit text, growing it by a digit when every digit carries.
void erhoeheUmEins(std::string& ziffern) {
    for (std::size_t i = ziffern.size(); i-- > 0;) {
        if (ziffern[i] != '9') {
            ++ziffern[i];
            return;
        }
        ziffern[i] = '0';
    }
    ziffern.insert(ziffern.begin(), '1');
}

}  // namespace

bool isOnlyDigits(std::string_view text) { return nurZiffern(text); }

bool isNumeric(std::string_view text) {
    const std::string_view betrag = ohneVorzeichen(text);
    const std::size_t trenner = trennerStelle(betrag);
    if (trenner == std::string_view::npos) return nurZiffern(betrag);
    return nurZiffern(betrag.substr(0, trenner)) && nurZiffern(betrag.substr(trenner + 1));
}

std::string formatNumeric(std::string_view text) {
    const std::string_view zahl = ohneRaender(text);
    if (!istGanzzahl(zahl)) return std::string(text);
    return std::string(zahl[0] == '+' ? zahl.substr(1) : zahl);
}

std::string formatNumeric(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    const std::string nullen(width - text.size(), '0');
    // Zeros in front of a sign would make the number unreadable; they go behind it.
    if (istGanzzahl(text) && istVorzeichen(text[0])) {
        return std::string(text.substr(0, 1)) + nullen + std::string(text.substr(1));
    }
    return nullen + std::string(text);
}

// Surrounding blanks and a "+" go; a result of zero carries no "-". The rounding works on the
// digits themselves, so long amounts keep every digit.
std::string formatFloat(std::string_view text) {
    const std::string_view zahl = ohneRaender(text);
    if (!isNumeric(zahl)) return std::string(text);
    const bool negativ = zahl[0] == '-';
    const std::string_view betrag = ohneVorzeichen(zahl);
    const std::size_t trenner = trennerStelle(betrag);
    const std::string_view ganz = betrag.substr(0, trenner);
    const std::string_view bruch = trenner == std::string_view::npos ? std::string_view() : betrag.substr(trenner + 1);

    std::string ziffern(ganz);
    ziffern += bruch.substr(0, 2);
    ziffern.append(2 - std::min<std::size_t>(bruch.size(), 2), '0');
    if (bruch.size() > 2 && bruch[2] >= '5') erhoeheUmEins(ziffern);

    std::string ergebnis;
    if (negativ && ziffern.find_first_not_of('0') != std::string::npos) ergebnis += '-';
    ergebnis.append(ziffern, 0, ziffern.size() - 2);
    ergebnis += '.';
    ergebnis.append(ziffern, ziffern.size() - 2, 2);
    return ergebnis;
}

// Only number texts (as isNumeric sees them) are touched; any other text, "01.01-31.12" say,
// stays as it is, since dropping its zeros would change what it says.
std::string trimLeadingZero(std::string_view text) {
    if (!isNumeric(text)) return std::string(text);
    const std::size_t anfang = text.size() - ohneVorzeichen(text).size();
    std::size_t ende = anfang;
    while (ende + 1 < text.size() && text[ende] == '0' && istZiffer(text[ende + 1])) ++ende;
    std::string ergebnis(text);
    ergebnis.erase(anfang, ende - anfang);
    return ergebnis;
}

// A text already as long as the width, or longer, stays as it is.
std::string formatRight(std::string_view text, std::size_t width, char fill) {
    std::string ergebnis(text);
    if (ergebnis.size() < width) ergebnis.append(width - ergebnis.size(), fill);
    return ergebnis;
}

}  // namespace quor::common
