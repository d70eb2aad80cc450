#pragma once

// Python.h first, as CPython asks.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/json_dokument.h"

namespace pluvik::kern {

// What a result may take from the case's own "felder" instead of making it again: the strs of its
// members, and the dict itself (all borrowed; usable only while felderUnveraendert).
class EigeneFelder {
public:
    struct Feld {
        PyObject* schluessel = nullptr;      // an exact str of one byte a character, else none
        PyObject* wert = nullptr;            // the same
        std::uint32_t schluesselAnfang = 0;  // the characters of the name, one byte each, in bytes()
        std::uint32_t schluesselLaenge = 0;
        std::uint32_t wertAnfang = 0;  // of the value, when it is such a str
        std::uint32_t wertLaenge = 0;
        bool schluesselEinByte = false;  // the name's bytes are its characters (else they are its UTF-8)
    };

    void leeren();
    // The root's "felder" was found: a dict (exact: copyable), both dicts' versions now.
    void setzeFelder(PyObject* wurzel, PyObject* felder);
    // A member of it, in order: the name's and the value's objects, each with its characters when
    // it is a str of one byte a character (value: an exact one; else none).
    void fuegeAn(PyObject* schluessel, std::string_view schluesselZeichen, bool schluesselEinByte, PyObject* wert,
                 std::string_view wertZeichen);

    bool da() const { return felder_ != nullptr; }
    bool kopierbar() const { return kopierbar_; }
    PyObject* dict() const { return felder_; }
    const std::vector<Feld>& felder() const { return liste_; }
    std::string_view schluesselVon(const Feld& f) const {
        return {bytes_.data() + f.schluesselAnfang, f.schluesselLaenge};
    }
    std::string_view wertVon(const Feld& f) const { return {bytes_.data() + f.wertAnfang, f.wertLaenge}; }

    // With the GIL: the case's dict and its "felder" are as they were read (neither changed since),
    // so the dict still holds "felder", and "felder" still holds these strs.
    bool unveraendert() const;

private:
    PyObject* wurzel_ = nullptr;
    PyObject* felder_ = nullptr;
    std::uint64_t wurzelVersion_ = 0;
    std::uint64_t felderVersion_ = 0;
    bool kopierbar_ = false;
    std::vector<Feld> liste_;
    // The characters of the names and values, one after the other: the first belegt_.
    std::vector<char> bytes_;
    std::size_t belegt_ = 0;

    std::uint32_t lege(std::string_view zeichen);
};

// Reads a case given as a dict straight from its Python objects into the reader's builder: the
// same events, in the same order, as a walk over the JSON text json.dumps writes for it. Either
// with the GIL, or on a checking thread while the calling thread holds the GIL and runs no Python
// code, so that no object changes: then nothing here calls into Python, and a case with what only
// the interpreter can read (a str not of one byte a character, a float, an integer beyond 64 bits,
// a name of another kind than str, int, bool or None, a value no case holds) is left to the
// calling thread (zurueckgestellt). Records the case's own "felder" in eigene.
class PythonLeser {
public:
    PythonLeser(bool mitGil, std::size_t maxTiefe, EigeneFelder& eigene)
        : mitGil_(mitGil), maxTiefe_(maxTiefe), eigene_(eigene) {}

    // False as soon as the builder answers false (a limit), or the read stops: zurueckgestellt,
    // or (with the GIL) a Python error is set.
    bool liefere(PyObject* dict, io::DokumentAufbau& aufbau);

    bool zurueckgestellt() const { return zurueckgestellt_; }
    bool pythonFehler() const { return pythonFehler_; }

private:
    struct Text {
        std::string_view zeichen;  // one byte a character, or UTF-8
        bool latin1 = false;       // characters beyond ASCII, one byte each
        bool einByte = false;
    };

    bool wert(PyObject* o, std::size_t tiefe);
    bool dict(PyObject* o, std::size_t tiefe);
    bool felderDict(PyObject* o);
    bool liste(PyObject* o, std::size_t tiefe);
    bool name(PyObject* o, Text& text);
    bool text(PyObject* o, Text& text);
    bool zahl(PyObject* o);
    bool kommazahl(PyObject* o);
    // An int's decimal digits as Python writes it (its repr), however large; false with the
    // Python error set when that fails.
    bool ganzzahlText(PyObject* o, std::string& aus);
    bool nichtOhneGil();
    std::string_view alsUtf8(const Text& t, std::string& puffer);

    const bool mitGil_;
    const std::size_t maxTiefe_;
    EigeneFelder& eigene_;
    io::DokumentAufbau* aufbau_ = nullptr;
    bool zurueckgestellt_ = false;
    bool pythonFehler_ = false;
    bool felderGesehen_ = false;
    // UTF-8 of Latin-1 texts: the name until the next name, a value during its event.
    std::string namensPuffer_;
    std::string wertPuffer_;
    std::vector<std::pair<PyObject*, PyObject*>> paare_;  // the members of "felder", borrowed
};

}  // namespace pluvik::kern
