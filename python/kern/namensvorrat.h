#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pluvik::kern {

// A one-byte text (ASCII, or Latin-1 with at least one character beyond ASCII) as a new str.
// New reference; nullptr with a Python error set.
PyObject* neuerText(std::string_view zeichen, bool latin1);

// The hash under which the name store keeps a name (computed on any thread).
std::uint64_t namensHash(std::string_view zeichen);

// Member names and field keys come again in every result: each is made once, interned and with
// its hash worked out, so that a result's dicts take it without building it. Bounded, as keys come
// from the caller's cases; used with the GIL only.
class Namensvorrat {
public:
    // The name of these one-byte characters: borrowed from the store, or a new reference when the
    // store does not keep it (eigen then says so); nullptr with a Python error set.
    PyObject* name(std::string_view zeichen, bool latin1, std::uint64_t hash, bool& eigen);

    static Namensvorrat& prozess();

private:
    static constexpr std::size_t hoechstens = 4096;
    static constexpr std::size_t plaetze = 8192;  // twice as many: short probes
    static constexpr std::size_t kurz = 24;

    struct Platz {
        std::uint64_t hash = 0;
        PyObject* name = nullptr;
        std::uint8_t laenge = 0;
        char zeichen[kurz];
    };

    std::vector<Platz> plaetze_ = std::vector<Platz>(plaetze);
    std::size_t belegt_ = 0;
};

}  // namespace pluvik::kern
