/*
 * Joins codes into text, taking neighbours that rise by exactly 1 as runs.
 */
#include "io/codeliste_text.h"

namespace pluvik::io {

std::string codelisteText(const Codeliste& liste) {
    const auto codes = liste.codes();
    std::string text;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t ende = i;
        while (ende + 1 < codes.size() && codes[ende + 1] == codes[ende] + 1) ++ende;
        if (!text.empty()) text += ", ";
        // A pair gives 1 here: 7 and 8 stay "7, 8", the second code coming round as its own run.
        if (ende - i >= 2) {
            text += std::to_string(codes[i]) + " bis " + std::to_string(codes[ende]);
            i = ende + 1;
        } else {
            text += std::to_string(codes[i]);
            ++i;
        }
    }
    return text;
}

}  // namespace pluvik::io
