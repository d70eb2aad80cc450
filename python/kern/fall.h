#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "capi/pruefer_teile.h"
#include "io/ergebnis_band.h"
#include "io/fall_leser.h"
#include "python/kern/bauplan.h"
#include "python/kern/leser.h"
#include "python/kern/namensvorrat.h"

namespace pluvik::kern {

// What a checker of the compiled core holds: the C interface's options, its plug-in and its
// field-format table.
struct Pruefer : capi::PrueferTeile {
    using capi::PrueferTeile::PrueferTeile;
};

// The codes a result comes with (those of the C interface).
constexpr int bestanden = 0;
constexpr int nichtBestanden = 1;
constexpr int eingabeFehler = 2;
constexpr int aufrufFehler = -1;

// One case from Python to its result: taken from Python with the GIL, read, checked on any thread
// without it, handed back with it. Reused from case to case (the room stays).
class Fall {
public:
    enum class Gelesen { ja, zurueckgestellt, pythonFehler };

    Fall() = default;
    Fall(const Fall&) = delete;
    Fall& operator=(const Fall&) = delete;
    ~Fall() { gibFrei(); }

    // With the GIL: a dict (held, read by lies), a JSON text (str) or its bytes. False with a
    // Python error set.
    bool bereite(PyObject* fall);
    bool istDict() const { return eingabe_ != nullptr && dokument_.data() == nullptr; }
    // A dict into the case: with the GIL, or (mitGil false) on any thread while the calling
    // thread keeps the GIL and runs no Python code; what only the interpreter can read is then
    // left for a read with the GIL (zurueckgestellt). pythonFehler: a Python error is set.
    Gelesen lies(const Pruefer& p, bool mitGil) noexcept;
    // Any thread, without the GIL: checks and writes the result, for a dict result with its plan
    // (roh: the result line instead). A dict must have been read.
    void pruefe(const Pruefer& p, bool roh) noexcept;
    int code() const { return code_; }
    // With the GIL, after pruefe: passed or not, the result's dict (roh: its line as bytes); else
    // the bytes of the input error's object or the reason of the failure. New reference; nullptr
    // with a Python error set.
    PyObject* ergebnis(bool roh) const;
    // With the GIL: lets go of what the case holds of Python's, ready for the next case.
    void gibFrei();

private:
    PyObject* eingabe_ = nullptr;  // held: the dict, or the bytes or str the document lies in
    std::string_view dokument_;    // a JSON document: in eingabe_, or in kopie_
    std::string kopie_;
    EigeneFelder eigene_;
    std::optional<io::GelesenerFall> gelesen_;
    std::exception_ptr lesefehler_;

    int code_ = aufrufFehler;
    io::ErgebnisBand band_;
    Bauplan plan_;
    std::string text_;  // raw: the result line; an input error: its object; misuse: the reason
};

}  // namespace pluvik::kern
