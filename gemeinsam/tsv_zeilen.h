#pragma once

#include <cstddef>
#include <string_view>

// The line loop of the tab-separated tables the project embeds (error texts, field formats).
namespace pluvik::gemeinsam {

// Calls bearbeite(zeilennummer, zeile) for every line that is neither blank (only blanks and
// tabs) nor a comment (starting with '#'); a "\r\n" line end is taken as "\n". Numbers count
// from 1 and include the skipped lines.
template <typename Bearbeitung>
void fuerTsvZeilen(std::string_view text, Bearbeitung&& bearbeite) {
    std::size_t nummer = 0;
    while (!text.empty()) {
        ++nummer;
        const std::size_t ende = text.find('\n');
        std::string_view zeile = text.substr(0, ende);
        text.remove_prefix(ende == std::string_view::npos ? text.size() : ende + 1);
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        if (zeile.find_first_not_of(" \t") == std::string_view::npos || zeile.front() == '#') continue;
        bearbeite(nummer, zeile);
    }
}

}  // namespace pluvik::gemeinsam
