#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/ergebnis_schreiber.h"

namespace pluvik::io {

// A result as the JSON writer's pieces in order, for front ends that build their own objects from
// it (the Python package's dicts) instead of parsing the JSON line: the same writer fills it, so
// whatever a result line holds, the band holds too. Texts lie in one buffer, Latin-1 ones as
// they are.
class ErgebnisBand {
public:
    enum class Art : std::uint8_t {
        objektAnfang,  // '{'
        objektEnde,    // '}'
        listeAnfang,   // '['
        listeEnde,     // ']'
        name,          // a member's name (UTF-8)
        text,          // a text in UTF-8
        latin1Text,    // a text in Latin-1
        zahl,          // an integer
        roh,           // JSON as written: null, true, false or an integer's literal
    };
    struct Stueck {
        Art art;
        std::uint32_t laenge = 0;  // texts: bytes in the buffer from anfang
        std::size_t anfang = 0;
        long long zahl = 0;
    };

    void leeren() {
        stuecke_.clear();
        texte_.clear();
    }
    const std::vector<Stueck>& stuecke() const { return stuecke_; }
    std::string_view textVon(const Stueck& s) const { return std::string_view(texte_).substr(s.anfang, s.laenge); }
    // All texts' bytes together.
    std::size_t textBytes() const { return texte_.size(); }

    // What the JSON writer calls, with the meaning it gives them.
    void text(std::string_view utf8) { fuegeText(Art::text, utf8); }
    void latin1Text(std::string_view latin1) { fuegeText(Art::latin1Text, latin1); }
    void feldAdresse(std::string_view feldkennung, int zeile, int instanz);
    void zahl(long long wert) { stuecke_.push_back(Stueck{Art::zahl, 0, 0, wert}); }
    void name(std::string_view name) { fuegeText(Art::name, name); }
    // '{', '}', '[', ']' open and close; ',' and ':' only separate.
    void zeichen(char c);
    void roh(std::string_view json) { fuegeText(Art::roh, json); }
    void naechstes(std::string_view glied) { name(glied); }

private:
    void fuegeText(Art art, std::string_view text) {
        stuecke_.push_back(Stueck{art, static_cast<std::uint32_t>(text.size()), texte_.size(), 0});
        texte_.append(text);
    }

    std::vector<Stueck> stuecke_;
    std::string texte_;
};

// The result of haengeErgebnisAlsJsonAn as a band, appended to band.
void schreibeErgebnisInBand(ErgebnisBand& band, const FallErgebnis& ergebnis);

}  // namespace pluvik::io
