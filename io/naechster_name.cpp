#include "io/naechster_name.h"

#include <algorithm>

namespace pluvik::io {

namespace {

char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// 0 for the same byte, 1 for the same letter in the other case, 2 otherwise.
std::size_t ersatz(char a, char b) { return a == b ? 0 : klein(a) == klein(b) ? 1 : 2; }

}  // namespace

std::size_t abstandInHalben(std::string_view a, std::string_view b) {
    // Optimal string alignment over three rows; names are short.
    std::vector<std::size_t> vorletzte(b.size() + 1), letzte(b.size() + 1), jetzt(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) letzte[j] = 2 * j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        jetzt[0] = 2 * i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            jetzt[j] = std::min({letzte[j] + 2, jetzt[j - 1] + 2, letzte[j - 1] + ersatz(a[i - 1], b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                jetzt[j] = std::min(jetzt[j], vorletzte[j - 2] + 2);
        }
        std::swap(vorletzte, letzte);
        std::swap(letzte, jetzt);
    }
    return letzte[b.size()];
}

std::optional<std::string> naechsterName(std::string_view name, const std::vector<std::string_view>& bekannte) {
    // Longer names are not slips of a known one, and comparing them would cost for nothing.
    constexpr std::size_t laengsterVergleich = 64;
    if (name.empty() || name.size() > laengsterVergleich) return std::nullopt;
    const std::size_t erlaubt = 2 * std::clamp<std::size_t>(name.size() / 3, 1, 3);
    std::optional<std::string> bester;
    std::size_t besterAbstand = erlaubt + 1;
    for (const std::string_view kandidat : bekannte) {
        const std::size_t abstand = abstandInHalben(name, kandidat);
        if (abstand > 0 && abstand < besterAbstand) {
            bester = std::string(kandidat);
            besterAbstand = abstand;
        }
    }
    return bester;
}

}  // namespace pluvik::io
