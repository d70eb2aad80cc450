#pragma once

#include <cstddef>
#include <string_view>

#include "http/auslastung.h"

namespace pluvik::http {

// Cuts a batch body that arrives in pieces into lines, the way `pluvik check --jsonl` reads a
// file: lines end at "\n" (which is no part of them), a last line without "\n" counts too, lines of
// blanks, tabs or a carriage return alone are counted but not handed on, and a line longer than
// maxLaenge bytes is handed on as zuLang without its bytes, which are never held. The line being
// gathered takes its room from speicher (when given) before it grows; when there is none, the
// zerleger stops before that line (ohneSpeicher).
class ZeilenZerleger {
public:
    struct Zeile {
        std::size_t nummer;     // from 1
        std::string_view text;  // valid until the next call
        bool zuLang;
    };

    explicit ZeilenZerleger(std::size_t maxLaenge, KoerperSpeicher* speicher = nullptr)
        : maxLaenge_(maxLaenge), rest_(speicher) {}

    // Hands every line that stueck completes to f, in order.
    template <typename F>
    void fuettere(std::string_view stueck, F&& f) {
        while (!stueck.empty() && !ohneSpeicher_) {
            const std::size_t ende = stueck.find('\n');
            haengeAn(stueck.substr(0, ende));
            if (ende == std::string_view::npos || ohneSpeicher_) return;
            gibAb(f);
            stueck.remove_prefix(ende + 1);
        }
    }

    // The end of the body: hands on a last line without "\n".
    template <typename F>
    void beende(F&& f) {
        if (angefangen_ && !ohneSpeicher_) gibAb(f);
    }

    // The lines handed on or skipped so far.
    std::size_t zeilen() const { return nummer_; }
    // The line after zeilen() found no room within the limit: nothing more is taken.
    bool ohneSpeicher() const { return ohneSpeicher_; }
    // The room the line being gathered holds.
    std::size_t gehalten() const { return rest_.kapazitaet(); }

private:
    void haengeAn(std::string_view teil);
    void naechsteZeile();

    template <typename F>
    void gibAb(F& f) {
        ++nummer_;
        const std::string_view text = rest_.text();
        if (zuLang_)
            f(Zeile{nummer_, {}, true});
        else if (text.find_first_not_of(" \t\r") != std::string_view::npos)
            f(Zeile{nummer_, text, false});
        naechsteZeile();
    }

    std::size_t maxLaenge_;
    KoerperPuffer rest_;
    bool zuLang_ = false;
    bool angefangen_ = false;
    bool ohneSpeicher_ = false;
    std::size_t nummer_ = 0;
};

}  // namespace pluvik::http
