/*
 * Writes ascending numbers as text, joining longer consecutive runs into ranges.
 */
#include "io/codeliste_text.h"

namespace pluvik::io {

std::string zahlenText(std::span<const std::int64_t> zahlen) {
    std::string text;
    for (std::size_t i = 0; i < zahlen.size();) {
        std::size_t ende = i;
        while (ende + 1 < zahlen.size() && zahlen[ende + 1] == zahlen[ende] + 1) ++ende;
        if (!text.empty()) text += ", ";
        // The difference is the run's length less one: 21 to 24 gives 3 and becomes a range, while
        // 5, 6 gives 1 and is written singly.
        if (ende - i >= 2) {
            text += std::to_string(zahlen[i]) + " bis " + std::to_string(zahlen[ende]);
            i = ende + 1;
        } else {
            text += std::to_string(zahlen[i]);
            ++i;
        }
    }
    return text;
}

std::string codelisteText(const Codeliste& liste) { return zahlenText(liste.codes()); }

}  // namespace pluvik::io
