#include "python/kern/fall.h"

#include <exception>
#include <new>

#include "capi/fehler_objekt.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/fall_leser.h"
#include "stapel/auftrag_pruefung.h"

namespace pluvik::kern {

bool Fall::bereite(PyObject* fall, const Pruefer& p) {
    if (PyDict_Check(fall)) {
        istDict_ = true;
        return abbild_.bilde(fall, p.optionen.grenzen.maxTiefe);
    }
    if (PyBytes_Check(fall)) {
        Py_INCREF(fall);
        gehalten_ = fall;
        dokument_ = std::string_view(PyBytes_AS_STRING(fall), static_cast<std::size_t>(PyBytes_GET_SIZE(fall)));
        return true;
    }
    if (PyUnicode_Check(fall)) {
        Py_ssize_t laenge = 0;
        const char* text = PyUnicode_AsUTF8AndSize(fall, &laenge);
        if (text == nullptr) return false;
        Py_INCREF(fall);
        gehalten_ = fall;
        dokument_ = std::string_view(text, static_cast<std::size_t>(laenge));
        return true;
    }
    if (PyObject_CheckBuffer(fall)) {
        Py_buffer puffer;
        if (PyObject_GetBuffer(fall, &puffer, PyBUF_SIMPLE) != 0) return false;
        try {
            kopie_.assign(static_cast<const char*>(puffer.buf), static_cast<std::size_t>(puffer.len));
        } catch (const std::bad_alloc&) {
            PyBuffer_Release(&puffer);
            PyErr_NoMemory();
            return false;
        }
        PyBuffer_Release(&puffer);
        dokument_ = kopie_;
        return true;
    }
    PyErr_Format(PyExc_TypeError, "ein Fall ist ein dict, ein JSON-Text oder bytes, nicht %s", Py_TYPE(fall)->tp_name);
    return false;
}

void Fall::pruefe(const Pruefer& p, bool roh) noexcept {
    try {
        const std::string& datei = p.optionen.datei;
        const auto lies = [&]() {
            if (istDict_)
                return io::leseFallAus([&](io::DokumentAufbau& a) { return abbild_.liefere(a, umgewandelt_); }, datei,
                                       p.optionen.grenzen);
            if (dokument_.size() > p.rahmen.grenzen.maxEingabe) io::zuGross(datei, p.rahmen.grenzen.maxEingabe);
            return io::leseFall(dokument_, datei, p.rahmen.grenzen);
        };
        stapel::Erledigt erledigt = stapel::pruefeGelesen(lies, datei, p.rahmen, roh ? nullptr : &band_);
        if (erledigt.eingabefehler) {
            code_ = eingabeFehler;
            text_ = capi::eingabeFehlerObjekt(datei, *erledigt.eingabefehler);
            return;
        }
        code_ = erledigt.ausgang == stapel::Erledigt::Ausgang::bestanden ? bestanden : nichtBestanden;
        if (roh)
            text_ = std::move(erledigt.aus);
        else
            plan_.plane(band_, istDict_ ? &abbild_ : nullptr);
    } catch (const std::bad_alloc&) {
        code_ = aufrufFehler;
        text_ = "kein Speicher";
    } catch (const std::exception& e) {
        code_ = aufrufFehler;
        text_ = e.what();
    }
}

PyObject* Fall::ergebnis(bool roh) const {
    if ((code_ == bestanden || code_ == nichtBestanden) && !roh) return plan_.baue(Namensvorrat::prozess());
    return PyBytes_FromStringAndSize(text_.data(), static_cast<Py_ssize_t>(text_.size()));
}

void Fall::gibFrei() {
    abbild_.gibFrei();
    Py_CLEAR(gehalten_);
    istDict_ = false;
    dokument_ = {};
    kopie_.clear();
    code_ = aufrufFehler;
    band_.leeren();
    text_.clear();
}

}  // namespace pluvik::kern
