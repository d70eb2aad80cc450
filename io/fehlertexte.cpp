#include "io/fehlertexte.h"

#include <charconv>
#include <stdexcept>

#include "gemeinsam/tsv_zeilen.h"

namespace pluvik::io {

namespace eingebettet {
std::string_view fehlertexte();
}

namespace {

[[noreturn]] void kaputt(std::size_t zeile, const std::string& grund) {
    throw std::invalid_argument(std::to_string(zeile) + ": " + grund);
}

}  // namespace

std::map<int, std::string> leseFehlertexte(std::string_view text) {
    std::map<int, std::string> texte;
    gemeinsam::fuerTsvZeilen(text, [&texte](std::size_t nummer, std::string_view zeile) {
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string_view::npos) kaputt(nummer, "expected NUMBER<TAB>TEXT");
        int fehlernummer = 0;
        const auto [rest, fehler] = std::from_chars(zeile.data(), zeile.data() + tab, fehlernummer);
        if (fehler != std::errc{} || rest != zeile.data() + tab || fehlernummer <= 0)
            kaputt(nummer, "not a positive error number: " + std::string(zeile.substr(0, tab)));
        const std::string_view beschreibung = zeile.substr(tab + 1);
        if (beschreibung.empty()) kaputt(nummer, "empty text");
        if (!texte.emplace(fehlernummer, std::string(beschreibung)).second)
            kaputt(nummer, "duplicate error number " + std::to_string(fehlernummer));
    });
    return texte;
}

const std::map<int, std::string>& fehlerTexte() {
    static const std::map<int, std::string> texte = leseFehlertexte(eingebettet::fehlertexte());
    return texte;
}

std::string_view fehlerText(int fehlernummer) {
    const auto& texte = fehlerTexte();
    const auto eintrag = texte.find(fehlernummer);
    return eintrag == texte.end() ? std::string_view() : std::string_view(eintrag->second);
}

}  // namespace pluvik::io
