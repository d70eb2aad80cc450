#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace pluvik {

// A list of at most N entries that lives in a constant table; more entries are an error, in a
// constant table one of the compiler.
template <typename T, std::size_t N>
class KurzeListe {
public:
    constexpr KurzeListe() = default;
    constexpr KurzeListe(std::initializer_list<T> eintraege) {
        for (const T& eintrag : eintraege) dazu(eintrag);
    }

    constexpr void dazu(const T& eintrag) {
        if (anzahl_ == N) throw std::length_error("list full");
        eintraege_[anzahl_++] = eintrag;
    }
    constexpr const T* begin() const { return eintraege_.data(); }
    constexpr const T* end() const { return eintraege_.data() + anzahl_; }
    constexpr std::size_t size() const { return anzahl_; }
    constexpr bool empty() const { return anzahl_ == 0; }
    constexpr const T& operator[](std::size_t i) const { return eintraege_[i]; }
    constexpr const T& front() const { return eintraege_[0]; }

private:
    std::array<T, N> eintraege_{};
    std::size_t anzahl_ = 0;
};

}  // namespace pluvik
