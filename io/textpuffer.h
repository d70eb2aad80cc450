#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace pluvik::io {

// The bytes of a result as a writer fills them: room is made without writing it first (a
// std::string writes every byte of its room before it can be filled, about 2.4 KB of zeros a
// typical result), then filled and taken into the text.
class Textpuffer {
public:
    Textpuffer() = default;
    Textpuffer(std::string_view text) { *this += text; }  // NOLINT(google-explicit-constructor)
    Textpuffer(const Textpuffer& anderer) : Textpuffer(std::string_view(anderer)) {}
    Textpuffer(Textpuffer&& anderer) noexcept
        : daten_(std::move(anderer.daten_)), groesse_(anderer.groesse_), platz_(anderer.platz_) {
        anderer.groesse_ = anderer.platz_ = 0;
    }
    Textpuffer& operator=(const Textpuffer& anderer) {
        if (this != &anderer) assign(anderer);
        return *this;
    }
    Textpuffer& operator=(Textpuffer&& anderer) noexcept {
        daten_ = std::move(anderer.daten_);
        groesse_ = anderer.groesse_;
        platz_ = anderer.platz_;
        anderer.groesse_ = anderer.platz_ = 0;
        return *this;
    }
    Textpuffer& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~Textpuffer() = default;

    const char* data() const { return daten_ ? daten_.get() : ""; }
    std::size_t size() const { return groesse_; }
    std::size_t capacity() const { return platz_; }
    bool empty() const { return groesse_ == 0; }
    char back() const { return daten_[groesse_ - 1]; }
    void clear() { groesse_ = 0; }

    // At least n bytes of room after the text, not written: where they start. The text stays.
    char* raumFuer(std::size_t n) {
        if (platz_ - groesse_ < n) wachse(groesse_ + n);
        return daten_.get() + groesse_;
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
    void gibFrei() { *this = Textpuffer(); }

    operator std::string_view() const { return {data(), groesse_}; }  // NOLINT(google-explicit-constructor)
    // For front ends that keep a result as a std::string, as they kept it before.
    operator std::string() const { return std::string(data(), groesse_); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const Textpuffer& a, std::string_view b) { return std::string_view(a) == b; }
    friend std::ostream& operator<<(std::ostream& aus, const Textpuffer& t) { return aus << std::string_view(t); }

private:
    void wachse(std::size_t mindestens) {
        const std::size_t neu = std::max({mindestens, 2 * platz_, std::size_t{256}});
        std::unique_ptr<char[]> daten(new char[neu]);
        if (groesse_ > 0) std::memcpy(daten.get(), daten_.get(), groesse_);
        daten_ = std::move(daten);
        platz_ = neu;
    }

    std::unique_ptr<char[]> daten_;
    std::size_t groesse_ = 0;
    std::size_t platz_ = 0;
};

}  // namespace pluvik::io
