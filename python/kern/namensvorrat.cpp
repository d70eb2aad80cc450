/*
 * Builds Python strs from one-byte text and keeps short names in an open-addressing table, so that
 * a repeated name costs a probe instead of a new object. The caller passes in the hash with the
 * bytes it was made from; a stored name comes back borrowed, any other as a reference the caller
 * owns. Entries are only added, up to a bound, and none is replaced or removed.
 */
#include "python/kern/namensvorrat.h"

#include <cstring>

namespace pluvik::kern {

namespace {

// A few bytes compared without a call.
bool gleicheZeichen(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

PyObject* neuerText(std::string_view zeichen, bool latin1) {
    // CPython keeps the empty str and those of one character once: take them from there.
    if (zeichen.size() <= 1)
        return PyUnicode_FromKindAndData(PyUnicode_1BYTE_KIND, zeichen.data(), static_cast<Py_ssize_t>(zeichen.size()));
    PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(zeichen.size()), latin1 ? 0xFF : 0x7F);
    if (text != nullptr) std::memcpy(PyUnicode_1BYTE_DATA(text), zeichen.data(), zeichen.size());
    return text;
}

std::uint64_t namensHash(std::string_view zeichen) {
    // The length is in the seed because the last word is padded with zeros: "ab" and "ab" plus a
    // zero byte would otherwise hash alike.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL * (zeichen.size() + 1);
    for (std::size_t i = 0; i < zeichen.size(); i += 8) {
        std::uint64_t wort = 0;
        std::memcpy(&wort, zeichen.data() + i, zeichen.size() - i < 8 ? zeichen.size() - i : 8);
        h = (h ^ wort) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    return h;
}

PyObject* Namensvorrat::name(std::string_view zeichen, bool latin1, std::uint64_t hash, bool& eigen) {
    eigen = false;
    if (zeichen.size() <= kurz) {
        std::size_t i = hash & (plaetze - 1);
        // At most 4096 of the 8192 places are filled, so the probe always meets an empty one and
        // ends.
        for (;; i = (i + 1) & (plaetze - 1)) {
            const Platz& p = plaetze_[i];
            if (p.name == nullptr) break;
            if (p.hash == hash && p.laenge == zeichen.size() && gleicheZeichen(p.zeichen, zeichen)) return p.name;
        }
        if (belegt_ < hoechstens) {
            PyObject* name = neuerText(zeichen, latin1);
            if (name == nullptr) return nullptr;
            // This may swap name for an equal str interned earlier, so the place is filled only
            // afterwards.
            PyUnicode_InternInPlace(&name);
            if (PyObject_Hash(name) == -1) {
                Py_DECREF(name);
                return nullptr;
            }
            Platz& p = plaetze_[i];
            p.hash = hash;
            p.name = name;
            p.laenge = static_cast<std::uint8_t>(zeichen.size());
            if (!zeichen.empty()) std::memcpy(p.zeichen, zeichen.data(), zeichen.size());
            ++belegt_;
            return name;
        }
    }
    // Too long or the table is full: the caller must release this one.
    eigen = true;
    return neuerText(zeichen, latin1);
}

Namensvorrat& Namensvorrat::prozess() {
    // Never destroyed: its strs belong to an interpreter that may already be gone at exit.
    static Namensvorrat* const vorrat = new Namensvorrat();
    return *vorrat;
}

}  // namespace pluvik::kern
