#include "quor/common/text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "gemeinsam/zeichen.h"

namespace quor::common {

namespace {

using pluvik::gemeinsam::istZiffer;
bool istLeer(char c) { return c == ' ' || c == '\t'; }

struct Zahlteile {
    bool negativ = false;
    std::string_view ganz;
    std::string_view bruch;
};

// Blanks, sign, digits and (when asked) a "." fraction; whatever follows is ignored.
Zahlteile zerlege(std::string_view text, bool mitBruch) {
    Zahlteile teile;
    std::size_t i = 0;
    while (i < text.size() && istLeer(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        teile.negativ = text[i] == '-';
        ++i;
    }
    std::size_t anfang = i;
    while (i < text.size() && istZiffer(text[i])) ++i;
    teile.ganz = text.substr(anfang, i - anfang);
    if (mitBruch && i < text.size() && text[i] == '.') {
        anfang = ++i;
        while (i < text.size() && istZiffer(text[i])) ++i;
        teile.bruch = text.substr(anfang, i - anfang);
    }
    return teile;
}

// Blanks, sign, then the digits up to the first other character; the magnitude is capped at the
// largest one the type can hold, so no step overflows.
template <typename T>
T leseGanzzahl(std::string_view text) {
    static_assert(std::numeric_limits<T>::is_signed && sizeof(T) <= sizeof(std::uint64_t));
    const char* zeichen = text.data();
    const char* const ende = zeichen + text.size();
    while (zeichen != ende && istLeer(*zeichen)) ++zeichen;
    bool negativ = false;
    if (zeichen != ende && (*zeichen == '+' || *zeichen == '-')) negativ = *zeichen++ == '-';
    const std::uint64_t grenze = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negativ ? 1u : 0u);
    // betrag * 10 + ziffer > grenze, asked without dividing at every digit, and only once the
    // number is long enough to reach the limit at all.
    const std::uint64_t zehntel = grenze / 10;
    const std::uint64_t rest = grenze % 10;
    std::uint64_t betrag = 0;
    constexpr std::ptrdiff_t sichereStellen = std::numeric_limits<T>::digits10;
    const char* const sicherBis = ende - zeichen > sichereStellen ? zeichen + sichereStellen : ende;
    for (unsigned ziffer = 0; zeichen != sicherBis && (ziffer = static_cast<unsigned char>(*zeichen) - '0') <= 9;
         ++zeichen)
        betrag = betrag * 10 + ziffer;
    if (zeichen == sicherBis)
        for (; zeichen != ende && istZiffer(*zeichen); ++zeichen) {
            const auto ziffer = static_cast<std::uint64_t>(*zeichen - '0');
            if (betrag > zehntel || (betrag == zehntel && ziffer > rest)) {
                betrag = grenze;
                break;
            }
            betrag = betrag * 10 + ziffer;
        }
    if (!negativ) return static_cast<T>(betrag);
    if (betrag == grenze) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(betrag));
}

}  // namespace

int string2Int(std::string_view text) { return leseGanzzahl<int>(text); }
long string2Long(std::string_view text) { return leseGanzzahl<long>(text); }
std::int64_t string2Int64(std::string_view text) { return leseGanzzahl<std::int64_t>(text); }

double string2Double(std::string_view text) {
    const Zahlteile teile = zerlege(text, true);
    if (teile.ganz.empty() && teile.bruch.empty()) return 0.0;
    std::string zahl(teile.ganz.empty() ? std::string_view("0") : teile.ganz);
    if (!teile.bruch.empty()) {
        zahl += '.';
        zahl += teile.bruch;
    }
    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert, std::chars_format::fixed);
    (void)ende;
    if (fehler == std::errc::result_out_of_range) {
        // Out of range with a non-zero whole part is too large; otherwise it is too small.
        const bool zuGross = teile.ganz.find_first_not_of('0') != std::string_view::npos;
        wert = zuGross ? std::numeric_limits<double>::max() : 0.0;
    } else if (fehler != std::errc()) {
        wert = 0.0;
    }
    return teile.negativ && wert != 0.0 ? -wert : wert;
}

std::string int2String(int value) { return std::to_string(value); }
std::string long2String(long value) { return std::to_string(value); }

std::string double2String(double value, int decimals) {
    // Beyond this the digits say nothing a double holds.
    constexpr int hoechsteStellen = 100;
    if (decimals < 0) decimals = 0;
    if (decimals > hoechsteStellen) decimals = hoechsteStellen;
    // The largest double has 309 whole digits.
    char puffer[320 + hoechsteStellen];
    const auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, value, std::chars_format::fixed, decimals);
    if (fehler != std::errc()) return std::string();
    std::string text(puffer, ende);
    // A negative value that rounds to zero reads as zero, not "-0,00".
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    const std::size_t punkt = text.find('.');
    if (punkt != std::string::npos) text[punkt] = ',';
    return text;
}

}  // namespace quor::common
