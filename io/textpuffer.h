#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace pluvik::io {

// The bytes of a result as a writer fills them: room is made without writing it for each text (a
// std::string writes every byte of its room before it can be filled, about 2.4 KB of zeros a
// typical result), then filled and taken into the text. The room is a std::string's, written once
// when it grows and kept from text to text; a std::string moved in or out keeps its memory, so
// front ends that hand results on as std::string move them as they did before.
class Textpuffer {
public:
    Textpuffer() = default;
    Textpuffer(std::string_view text) { *this += text; }                  // NOLINT(google-explicit-constructor)
    Textpuffer(const char* text) : Textpuffer(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
    // A string's whole capacity becomes room, so that a last answer's memory is filled again
    // without growing.
    Textpuffer(std::string&& text) noexcept  // NOLINT(google-explicit-constructor)
        : raum_(std::move(text)), groesse_(raum_.size()) {
        raum_.resize(raum_.capacity());
    }
    Textpuffer(const Textpuffer& anderer) : Textpuffer(anderer.text()) {}
    Textpuffer(Textpuffer&& anderer) noexcept : raum_(std::move(anderer.raum_)), groesse_(anderer.groesse_) {
        anderer.raum_.clear();
        anderer.groesse_ = 0;
    }
    Textpuffer& operator=(const Textpuffer& anderer) {
        if (this != &anderer) assign(anderer.text());
        return *this;
    }
    Textpuffer& operator=(Textpuffer&& anderer) noexcept {
        if (this != &anderer) {
            raum_ = std::move(anderer.raum_);
            groesse_ = anderer.groesse_;
            anderer.raum_.clear();
            anderer.groesse_ = 0;
        }
        return *this;
    }
    Textpuffer& operator=(std::string&& text) noexcept {
        raum_ = std::move(text);
        groesse_ = raum_.size();
        raum_.resize(raum_.capacity());
        return *this;
    }
    Textpuffer& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    Textpuffer& operator=(const char* text) { return *this = std::string_view(text); }
    ~Textpuffer() = default;

    const char* data() const { return raum_.data(); }
    std::size_t size() const { return groesse_; }
    std::size_t capacity() const { return raum_.capacity(); }
    bool empty() const { return groesse_ == 0; }
    char back() const { return raum_[groesse_ - 1]; }
    void clear() { groesse_ = 0; }
    std::string_view text() const { return {raum_.data(), groesse_}; }

    // At least n bytes of room after the text, not written: where they start. The text stays.
    char* raumFuer(std::size_t n) {
        if (raum_.size() - groesse_ < n) wachse(groesse_ + n);
        return raum_.data() + groesse_;
    }
    // The first n bytes of the room raumFuer gave become part of the text.
    void uebernimm(std::size_t n) { groesse_ += n; }

    Textpuffer& operator+=(std::string_view text) {
        if (!text.empty()) {
            std::memcpy(raumFuer(text.size()), text.data(), text.size());
            groesse_ += text.size();
        }
        return *this;
    }
    Textpuffer& operator+=(char c) {
        *raumFuer(1) = c;
        ++groesse_;
        return *this;
    }
    void assign(std::string_view text) {
        clear();
        *this += text;
    }
    void assign(std::size_t n, char c) {
        clear();
        std::memset(raumFuer(n), c, n);
        groesse_ = n;
    }
    // Gives the room back.
    void gibFrei() {
        std::string().swap(raum_);
        groesse_ = 0;
    }

    // Explicit, so that a std::string assigned from a Textpuffer that is given up takes its memory
    // (operator std::string() &&) instead of copying its bytes through a view.
    explicit operator std::string_view() const { return text(); }
    operator std::string() const& { return std::string(text()); }  // NOLINT(google-explicit-constructor)
    operator std::string() && {                                    // NOLINT(google-explicit-constructor)
        raum_.resize(groesse_);
        groesse_ = 0;
        std::string text = std::move(raum_);
        raum_.clear();
        return text;
    }

    friend bool operator==(const Textpuffer& a, std::string_view b) { return a.text() == b; }
    friend std::ostream& operator<<(std::ostream& aus, const Textpuffer& t) { return aus << t.text(); }

private:
    void wachse(std::size_t mindestens) {
        // Only the text moves to new room; all of the room allocated is used.
        raum_.resize(groesse_);
        raum_.resize(std::max({mindestens, 2 * raum_.capacity(), std::size_t{256}}));
        raum_.resize(raum_.capacity());
    }

    std::string raum_;
    std::size_t groesse_ = 0;
};

}  // namespace pluvik::io
