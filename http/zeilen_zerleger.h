#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pluvik::http {

// Cuts a batch body that arrives in pieces into lines, the way `pluvik check --jsonl` reads a
// file: lines end at "\n" (which is no part of them), a last line without "\n" counts too, lines of
// blanks, tabs or a carriage return alone are counted but not handed on, and a line longer than
// maxLaenge bytes is handed on as zuLang without its bytes, which are never held.
class ZeilenZerleger {
public:
    struct Zeile {
        std::size_t nummer;     // from 1
        std::string_view text;  // valid until the next call
        bool zuLang;
    };

    explicit ZeilenZerleger(std::size_t maxLaenge) : maxLaenge_(maxLaenge) {}

    // Hands every line that stueck completes to f, in order.
    template <typename F>
    void fuettere(std::string_view stueck, F&& f) {
        while (!stueck.empty()) {
            const std::size_t ende = stueck.find('\n');
            haengeAn(stueck.substr(0, ende));
            if (ende == std::string_view::npos) return;
            gibAb(f);
            stueck.remove_prefix(ende + 1);
        }
    }

    // The end of the body: hands on a last line without "\n".
    template <typename F>
    void beende(F&& f) {
        if (angefangen_) gibAb(f);
    }

    std::size_t zeilen() const { return nummer_; }

private:
    void haengeAn(std::string_view teil);

    template <typename F>
    void gibAb(F& f) {
        ++nummer_;
        if (zuLang_)
            f(Zeile{nummer_, {}, true});
        else if (rest_.find_first_not_of(" \t\r") != std::string::npos)
            f(Zeile{nummer_, rest_, false});
        rest_.clear();
        zuLang_ = false;
        angefangen_ = false;
    }

    std::size_t maxLaenge_;
    std::string rest_;
    bool zuLang_ = false;
    bool angefangen_ = false;
    std::size_t nummer_ = 0;
};

}  // namespace pluvik::http
