/*
 * Carries one case from the caller's Python object to a Python result. bereite takes the object,
 * lies turns a dict into a read case, pruefe checks it and leaves a code with either a text or a
 * build plan, ergebnis makes the Python object, and gibFrei empties everything for the next case.
 * A text case skips lies and is parsed inside pruefe. The plan points into the band and the case's
 * own fields, so both must stay untouched until ergebnis has run.
 */
#include "python/kern/fall.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "capi/fehler_objekt.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "stapel/auftrag_pruefung.h"

namespace pluvik::kern {

// Expects a Fall emptied by gibFrei: the reference is taken without dropping an earlier one, and a
// leftover dokument_ would make a dict count as text. On false a Python error is set.
bool Fall::bereite(PyObject* fall) {
    if (PyDict_Check(fall)) {
        Py_INCREF(fall);
        eingabe_ = fall;
        return true;
    }
    if (PyBytes_Check(fall)) {
        Py_INCREF(fall);
        eingabe_ = fall;
        dokument_ = std::string_view(PyBytes_AS_STRING(fall), static_cast<std::size_t>(PyBytes_GET_SIZE(fall)));
        return true;
    }
    if (PyUnicode_Check(fall)) {
        Py_ssize_t laenge = 0;
        // The UTF-8 belongs to the str itself, so the view holds as long as eingabe_ does.
        const char* text = PyUnicode_AsUTF8AndSize(fall, &laenge);
        if (text == nullptr) return false;
        Py_INCREF(fall);
        eingabe_ = fall;
        dokument_ = std::string_view(text, static_cast<std::size_t>(laenge));
        return true;
    }
    if (PyObject_CheckBuffer(fall)) {
        Py_buffer puffer;
        if (PyObject_GetBuffer(fall, &puffer, PyBUF_SIMPLE) != 0) return false;
        try {
            // Copied, since the owner of a writable buffer could change it during the check. The
            // buffer is released on both paths before returning.
            kopie_.assign(static_cast<const char*>(puffer.buf), static_cast<std::size_t>(puffer.len));
        } catch (const std::bad_alloc&) {
            PyBuffer_Release(&puffer);
            PyErr_NoMemory();
            return false;
        }
        PyBuffer_Release(&puffer);
        // The copy's view, even of an empty buffer, is no null view: the case is no dict.
        dokument_ = std::string_view(kopie_.c_str(), kopie_.size());
        return true;
    }
    PyErr_Format(PyExc_TypeError, "ein Fall ist ein dict, ein JSON-Text oder bytes, nicht '%s'",
                 Py_TYPE(fall)->tp_name);
    return false;
}

Fall::Gelesen Fall::lies(const Pruefer& p, bool mitGil) noexcept {
    PythonLeser leser(mitGil, p.optionen.grenzen.maxTiefe, eigene_);
    gelesen_.reset();
    lesefehler_ = nullptr;
    // The cases of one run look alike: the store is made at the size of the last one read here,
    // with room for the fields the check computes.
    static thread_local std::size_t letzteFelder = 0;
    try {
        gelesen_ = io::leseFallAus([&](io::DokumentAufbau& a) { return leser.liefere(eingabe_, a); }, p.optionen.datei,
                                   p.optionen.grenzen, letzteFelder);
        // 40 fields now give room for 40 + 10 + 8 = 58 next time on this thread.
        letzteFelder = eigene_.felder().size() + eigene_.felder().size() / 4 + 8;
    } catch (...) {
        // An input error waits here for pruefe to throw it; a postponed read or a Python error is
        // told by the return value instead.
        if (!leser.zurueckgestellt() && !leser.pythonFehler()) lesefehler_ = std::current_exception();
    }
    if (leser.zurueckgestellt()) return Gelesen::zurueckgestellt;
    if (leser.pythonFehler()) return Gelesen::pythonFehler;
    return Gelesen::ja;
}

void Fall::pruefe(const Pruefer& p, bool roh) noexcept {
    try {
        const std::string& datei = p.optionen.datei;
        const auto lies = [&]() {
            if (istDict()) {
                if (lesefehler_) std::rethrow_exception(lesefehler_);
                if (!gelesen_) throw std::logic_error("pluvik._kern: der Fall wurde nicht gelesen");
                // Moved out, so a dict case can be checked once per lies.
                io::GelesenerFall fall = std::move(*gelesen_);
                gelesen_.reset();
                return fall;
            }
            if (dokument_.size() > p.rahmen.grenzen.maxEingabe) io::zuGross(datei, p.rahmen.grenzen.maxEingabe);
            return io::leseFall(dokument_, datei, p.rahmen.grenzen);
        };
        stapel::Erledigt erledigt = stapel::pruefeGelesen(lies, istDict() ? std::string_view() : dokument_, datei,
                                                          p.rahmen, roh ? nullptr : &band_);
        if (erledigt.eingabefehler) {
            code_ = eingabeFehler;
            text_ = capi::eingabeFehlerObjekt(*erledigt.eingabefehler, p.optionen.tuer);
            return;
        }
        code_ = erledigt.ausgang == stapel::Erledigt::Ausgang::bestanden ? bestanden : nichtBestanden;
        if (roh)
            text_ = std::move(erledigt.aus);
        else
            plan_.plane(band_, istDict() ? &eigene_ : nullptr);
    } catch (const std::bad_alloc&) {
        code_ = aufrufFehler;
        text_ = "kein Speicher";
    } catch (const std::exception& e) {
        code_ = aufrufFehler;
        text_ = e.what();
    }
}

// Needs the GIL. Errors come back as bytes even when roh is false, since they have no plan.
PyObject* Fall::ergebnis(bool roh) const {
    if ((code_ == bestanden || code_ == nichtBestanden) && !roh) return plan_.baue(Namensvorrat::prozess());
    return PyBytes_FromStringAndSize(text_.data(), static_cast<Py_ssize_t>(text_.size()));
}

void Fall::gibFrei() {
    Py_CLEAR(eingabe_);
    dokument_ = {};
    kopie_.clear();
    eigene_.leeren();
    gelesen_.reset();
    lesefehler_ = nullptr;
    // Also keeps ergebnis from building the old plan, whose band is emptied next.
    code_ = aufrufFehler;
    band_.leeren();
    text_.clear();
}

}  // namespace pluvik::kern
