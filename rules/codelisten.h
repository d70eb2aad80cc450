#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

// The lists of codes the catalogue compares a code with: the code in 4000501 for the code rules,
// the header's Vorsatz code for the header check. Each list is defined once, by what it is made of.
namespace pluvik {

class Codeliste {
public:
    static constexpr std::size_t platz = 40;

    constexpr Codeliste(std::string_view name, std::initializer_list<std::int64_t> codes) : name_(name) {
        for (std::int64_t code : codes) dazu(code);
        ordne();
    }
    // This list and the codes of another, under a new name.
    constexpr Codeliste mit(std::string_view name, const Codeliste& andere) const {
        Codeliste neu(name, {});
        for (std::int64_t code : codes()) neu.dazu(code);
        for (std::int64_t code : andere.codes())
            if (!enthaelt(code)) neu.dazu(code);
        neu.ordne();
        return neu;
    }
    constexpr Codeliste mit(std::string_view name, std::initializer_list<std::int64_t> codes) const {
        return mit(name, Codeliste(name, codes));
    }
    // This list without the given codes, under a new name.
    constexpr Codeliste ohne(std::string_view name, std::initializer_list<std::int64_t> weg) const {
        Codeliste neu(name, {});
        for (std::int64_t code : codes())
            if (std::find(weg.begin(), weg.end(), code) == weg.end()) neu.dazu(code);
        return neu;
    }

    constexpr std::string_view name() const { return name_; }
    // Ascending, each code once.
    constexpr std::span<const std::int64_t> codes() const { return {codes_.data(), anzahl_}; }
    // Compares the full 64-bit value, so a value with nonzero upper bits is in no list.
    constexpr bool enthaelt(std::int64_t code) const {
        const std::span<const std::int64_t> alle = codes();
        return std::find(alle.begin(), alle.end(), code) != alle.end();
    }

private:
    constexpr void dazu(std::int64_t code) {
        if (anzahl_ == platz) throw std::length_error("code list full");
        codes_[anzahl_++] = code;
    }
    constexpr void ordne() {
        std::sort(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(anzahl_));
        if (std::adjacent_find(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(anzahl_)) !=
            codes_.begin() + static_cast<std::ptrdiff_t>(anzahl_))
            throw std::invalid_argument("code given twice");
    }

    std::string_view name_;
    std::array<std::int64_t, platz> codes_{};
    std::size_t anzahl_ = 0;
};

// The code sets A, B and C of 4000501 and the codes 11 to 19 beside them (there is no 17 or 18).
inline constexpr Codeliste mengeA{"mengeA",
                                  {31, 32, 34, 35, 41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 99}};
inline constexpr Codeliste mengeB{"mengeB", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99}};
inline constexpr Codeliste mengeC = mengeB.ohne("mengeC", {99});
inline constexpr Codeliste codes11Bis19{"codes11Bis19", {11, 12, 13, 14, 15, 16, 19}};

// Every code 4000501 may hold (40070).
inline constexpr Codeliste zulaessigeCodes = mengeA.mit("zulaessigeCodes", mengeB).mit("zulaessigeCodes", codes11Bis19);

// The lists of the code rules, by how they are made of the sets.
inline constexpr Codeliste mengeBMit11 = mengeB.mit("mengeBMit11", {11});
inline constexpr Codeliste mengeBMit11Bis19 = mengeB.mit("mengeBMit11Bis19", codes11Bis19);
inline constexpr Codeliste mengeBMit11Bis19Und81Und82 = mengeBMit11Bis19.mit("mengeBMit11Bis19Und81Und82", {81, 82});
inline constexpr Codeliste mengeAOhne99 = mengeA.ohne("mengeAOhne99", {99});
inline constexpr Codeliste mengeAOhne81Und82 = mengeA.ohne("mengeAOhne81Und82", {81, 82});
inline constexpr Codeliste mengeAOhne41Bis82 =
    mengeA.ohne("mengeAOhne41Bis82", {41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82});
inline constexpr Codeliste mengeAMit11Bis19Und92 =
    mengeA.mit("mengeAMit11Bis19Und92", codes11Bis19).mit("mengeAMit11Bis19Und92", {92});
inline constexpr Codeliste codes32Und99{"codes32Und99", {32, 99}};

// The header's Vorsatz codes the header check allows.
inline constexpr Codeliste vorsatzCodes1Bis8{"vorsatzCodes1Bis8", {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr Codeliste vorsatzCodes1Und4{"vorsatzCodes1Und4", {1, 4}};
inline constexpr Codeliste vorsatzCode1{"vorsatzCode1", {1}};

}  // namespace pluvik
