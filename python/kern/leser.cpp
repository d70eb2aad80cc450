#include "python/kern/leser.h"

#include <charconv>
#include <cstring>
#include <string>
#include <tuple>

namespace pluvik::kern {

namespace {

std::uint64_t versionVon([[maybe_unused]] PyObject* dict) {
#if PY_VERSION_HEX < 0x030E0000
    return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
#else
    return 0;
#endif
}

// How many fields ahead their strs are asked for from memory.
constexpr std::size_t vorab = 8;

// The longest name or value of the case's own fields a result may take (their offsets have 32 bits).
constexpr std::size_t langHoechstens = 4096;

// A small str spans at most two cache lines.
void holeVorab(const PyObject* o) {
    __builtin_prefetch(o);
    __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}

}  // namespace

void EigeneFelder::leeren() {
    wurzel_ = nullptr;
    felder_ = nullptr;
    kopierbar_ = false;
    liste_.clear();
    belegt_ = 0;
}

void EigeneFelder::setzeFelder(PyObject* wurzel, PyObject* felder) {
    wurzel_ = wurzel;
    felder_ = felder;
    wurzelVersion_ = versionVon(wurzel);
    felderVersion_ = versionVon(felder);
    // A key and its value take some twenty bytes.
    const auto anzahl = static_cast<std::size_t>(PyDict_GET_SIZE(felder));
    liste_.reserve(anzahl);
    if (bytes_.size() < 32 * anzahl) bytes_.resize(32 * anzahl);
#if PY_VERSION_HEX < 0x030E0000
    kopierbar_ = PyDict_CheckExact(felder);
#else
    // Without a version the dicts cannot be seen to be unchanged.
    felder_ = nullptr;
#endif
}

void EigeneFelder::fuegeAn(PyObject* schluessel, std::string_view schluesselZeichen, bool schluesselEinByte,
                           PyObject* wert, std::string_view wertZeichen) {
    Feld& f = liste_.emplace_back();
    f.schluessel = schluessel;
    f.wert = wert;
    f.schluesselEinByte = schluesselEinByte;
    f.schluesselAnfang = lege(schluesselZeichen);
    f.schluesselLaenge = static_cast<std::uint32_t>(schluesselZeichen.size());
    f.wertAnfang = lege(wertZeichen);
    f.wertLaenge = static_cast<std::uint32_t>(wertZeichen.size());
}

std::uint32_t EigeneFelder::lege(std::string_view zeichen) {
    if (belegt_ + zeichen.size() > bytes_.size()) bytes_.resize(2 * (belegt_ + zeichen.size()));
    if (!zeichen.empty()) std::memcpy(bytes_.data() + belegt_, zeichen.data(), zeichen.size());
    const auto anfang = static_cast<std::uint32_t>(belegt_);
    belegt_ += zeichen.size();
    return anfang;
}

bool EigeneFelder::unveraendert() const {
    return felder_ != nullptr && versionVon(wurzel_) == wurzelVersion_ && versionVon(felder_) == felderVersion_;
}

// ---- The walk. Every step answers false to stop it.

bool PythonLeser::liefere(PyObject* dict, io::DokumentAufbau& aufbau) {
    aufbau_ = &aufbau;
    zurueckgestellt_ = false;
    pythonFehler_ = false;
    felderGesehen_ = false;
    eigene_.leeren();
    return wert(dict, 1);
}

// What needs the interpreter: with the GIL it is done, without it the case is left for later.
bool PythonLeser::nichtOhneGil() {
    zurueckgestellt_ = true;
    return false;
}

std::string_view PythonLeser::alsUtf8(const Text& t, std::string& puffer) {
    if (!t.latin1) return t.zeichen;
    puffer.clear();
    for (const char c : t.zeichen) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            puffer += c;
        } else {
            puffer += static_cast<char>(0xC0 | (b >> 6));
            puffer += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return puffer;
}

// A str's characters: one byte each (ASCII or Latin-1) read in place, else (with the GIL) its
// UTF-8, which the str keeps as long as it lives.
bool PythonLeser::text(PyObject* o, Text& t) {
    if (PyUnicode_IS_COMPACT(o) && PyUnicode_KIND(o) == PyUnicode_1BYTE_KIND) [[likely]] {
        t.zeichen = std::string_view(static_cast<const char*>(PyUnicode_DATA(o)),
                                     static_cast<std::size_t>(PyUnicode_GET_LENGTH(o)));
        t.latin1 = !PyUnicode_IS_ASCII(o);
        t.einByte = true;
        return true;
    }
    if (!mitGil_) return nichtOhneGil();
    Py_ssize_t laenge = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(o, &laenge);
    if (utf8 == nullptr) {
        pythonFehler_ = true;
        return false;
    }
    t.zeichen = std::string_view(utf8, static_cast<std::size_t>(laenge));
    return true;
}

bool PythonLeser::wert(PyObject* o, std::size_t tiefe) {
    if (PyUnicode_Check(o)) {
        Text t;
        return text(o, t) && aufbau_->text(alsUtf8(t, wertPuffer_));
    }
    if (PyDict_Check(o)) return dict(o, tiefe);
    if (o == Py_True || o == Py_False) return aufbau_->wahrheitswert(o == Py_True);
    if (o == Py_None) return aufbau_->null();
    if (PyLong_Check(o)) return zahl(o);
    if (PyFloat_Check(o)) return kommazahl(o);
    if (PyList_Check(o) || PyTuple_Check(o)) return liste(o, tiefe);
    if (!mitGil_) return nichtOhneGil();
    // PyErr_Format takes ASCII only: the text goes in as UTF-8.
    const std::string text = std::string("ein Wert vom Typ '") + Py_TYPE(o)->tp_name +
                             "' gehört in keinen Fall (erlaubt: dict, list, tuple, str, int, float, bool, None)";
    PyErr_SetString(PyExc_TypeError, text.c_str());
    pythonFehler_ = true;
    return false;
}

// Names as json.dumps writes them: texts as they are, numbers, truth values and None as text.
bool PythonLeser::name(PyObject* o, Text& t) {
    if (PyUnicode_Check(o)) return text(o, t);
    t = Text{};
    if (o == Py_True || o == Py_False || o == Py_None) {
        t.zeichen = o == Py_True ? "true" : o == Py_False ? "false" : "null";
        t.einByte = true;
        return true;
    }
    if (PyLong_Check(o)) {
        int ueberlauf = 0;
        const long long wert = PyLong_AsLongLongAndOverflow(o, &ueberlauf);
        if (ueberlauf == 0 && !(wert == -1 && mitGil_ && PyErr_Occurred())) {
            // int's own repr, whatever the class: its decimal digits.
            char ziffern[24];
            const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, wert).ptr;
            namensPuffer_.assign(ziffern, static_cast<std::size_t>(ende - ziffern));
            t.zeichen = namensPuffer_;
            t.einByte = true;
            return true;
        }
        if (!mitGil_) return nichtOhneGil();
        if (!ganzzahlText(o, namensPuffer_)) return false;
        t.zeichen = namensPuffer_;
        t.einByte = true;
        return true;
    }
    if (!mitGil_) return nichtOhneGil();
    if (PyFloat_Check(o)) {
        char* text = PyOS_double_to_string(PyFloat_AS_DOUBLE(o), 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
        if (text == nullptr) {
            pythonFehler_ = true;
            return false;
        }
        namensPuffer_ = text;
        PyMem_Free(text);
        if (namensPuffer_.find_first_of("0123456789") == std::string::npos) {
            PyErr_Format(PyExc_ValueError, "die Zahl %s hat in JSON keine Schreibweise", namensPuffer_.c_str());
            pythonFehler_ = true;
            return false;
        }
        t.zeichen = namensPuffer_;
        t.einByte = true;
        return true;
    }
    PyErr_Format(PyExc_TypeError, "ein Mitgliedsname ist ein str, int, float, bool oder None, nicht '%s'",
                 Py_TYPE(o)->tp_name);
    pythonFehler_ = true;
    return false;
}

bool PythonLeser::dict(PyObject* o, std::size_t tiefe) {
    if (tiefe > maxTiefe_) return aufbau_->zuTief();
    if (!aufbau_->objektAnfang()) return false;
    PyObject* schluessel = nullptr;
    PyObject* inhalt = nullptr;
    Py_ssize_t stelle = 0;
    while (PyDict_Next(o, &stelle, &schluessel, &inhalt)) {
        Text n;
        if (!name(schluessel, n)) return false;
        // A converted name lives until the next one only.
        const std::string_view utf8 = n.latin1 ? alsUtf8(n, namensPuffer_) : n.zeichen;
        if (!aufbau_->schluessel(utf8, !n.latin1 && utf8.data() != namensPuffer_.data())) return false;
        if (tiefe == 1 && !felderGesehen_ && PyDict_Check(inhalt) && n.zeichen == "felder") {
            felderGesehen_ = true;
            eigene_.setzeFelder(o, inhalt);
            if (!felderDict(inhalt)) return false;
            continue;
        }
        if (!wert(inhalt, tiefe + 1)) return false;
    }
    return aufbau_->objektEnde();
}

// The root's "felder": its members also go into eigene, so that a result may take their strs.
bool PythonLeser::felderDict(PyObject* o) {
    if (2 > maxTiefe_) return aufbau_->zuTief();
    if (!aufbau_->objektAnfang()) return false;
    // Thousands of strs all over memory: their addresses first, so that the next ones are on their
    // way while one is read.
    paare_.clear();
    PyObject* schluessel = nullptr;
    PyObject* inhalt = nullptr;
    Py_ssize_t stelle = 0;
    while (PyDict_Next(o, &stelle, &schluessel, &inhalt)) paare_.emplace_back(schluessel, inhalt);
    for (std::size_t i = 0; i < paare_.size(); ++i) {
        if (i + vorab < paare_.size()) {
            holeVorab(paare_[i + vorab].first);
            holeVorab(paare_[i + vorab].second);
        }
        std::tie(schluessel, inhalt) = paare_[i];
        Text n;
        if (!name(schluessel, n)) return false;
        const std::string_view utf8 = n.latin1 ? alsUtf8(n, namensPuffer_) : n.zeichen;
        if (!aufbau_->schluessel(utf8, !n.latin1 && utf8.data() != namensPuffer_.data())) return false;
        // A name or value longer than any field's is not kept (the reader refuses it, or it is
        // too rare to matter).
        const bool nameKurz = n.zeichen.size() <= langHoechstens;
        const std::string_view name = nameKurz ? n.zeichen : std::string_view();
        PyObject* eigenerSchluessel = nameKurz && PyUnicode_CheckExact(schluessel) && n.einByte ? schluessel : nullptr;
        if (PyUnicode_Check(inhalt)) {
            Text w;
            if (!text(inhalt, w)) return false;
            const bool eigen = w.einByte && PyUnicode_CheckExact(inhalt) && w.zeichen.size() <= langHoechstens;
            eigene_.fuegeAn(eigenerSchluessel, name, n.einByte && nameKurz, eigen ? inhalt : nullptr,
                            eigen ? w.zeichen : std::string_view());
            if (!aufbau_->text(alsUtf8(w, wertPuffer_))) return false;
            continue;
        }
        eigene_.fuegeAn(eigenerSchluessel, name, n.einByte && nameKurz, nullptr, {});
        if (!wert(inhalt, 3)) return false;
    }
    return aufbau_->objektEnde();
}

bool PythonLeser::liste(PyObject* o, std::size_t tiefe) {
    if (tiefe > maxTiefe_) return aufbau_->zuTief();
    if (!aufbau_->listeAnfang()) return false;
    PyObject* const* elemente = PySequence_Fast_ITEMS(o);
    const Py_ssize_t anzahl = PySequence_Fast_GET_SIZE(o);
    for (Py_ssize_t i = 0; i < anzahl; ++i)
        if (!wert(elemente[i], tiefe + 1)) return false;
    return aufbau_->listeEnde();
}

// An integer as JSON writes it: within 64 bits signed or unsigned as a number, beyond (with the
// GIL) as its digits.
bool PythonLeser::zahl(PyObject* o) {
    char ziffern[24];
    int ueberlauf = 0;
    const long long wert = PyLong_AsLongLongAndOverflow(o, &ueberlauf);
    if (ueberlauf == 0) {
        if (wert == -1 && mitGil_ && PyErr_Occurred()) {
            pythonFehler_ = true;
            return false;
        }
        const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, wert).ptr;
        return aufbau_->ganzzahl(wert, std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
    }
    if (!mitGil_) return nichtOhneGil();
    if (ueberlauf > 0) {
        const unsigned long long gross = PyLong_AsUnsignedLongLong(o);
        if (!(gross == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
            const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, gross).ptr;
            return aufbau_->grosseGanzzahl(gross, std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
        }
        PyErr_Clear();
    }
    std::string literal;
    if (!ganzzahlText(o, literal)) return false;
    return aufbau_->kommazahl(literal);
}

bool PythonLeser::ganzzahlText(PyObject* o, std::string& aus) {
    PyObject* text = PyLong_Type.tp_repr(o);
    const char* utf8 = text == nullptr ? nullptr : PyUnicode_AsUTF8(text);
    if (utf8 == nullptr) {
        Py_XDECREF(text);
        pythonFehler_ = true;
        return false;
    }
    aus = utf8;
    Py_DECREF(text);
    return true;
}

// A float as Python's repr writes it, which is what JSON text from json.dumps holds; inf and nan
// have none in JSON.
bool PythonLeser::kommazahl(PyObject* o) {
    if (!mitGil_) return nichtOhneGil();
    char* text = PyOS_double_to_string(PyFloat_AS_DOUBLE(o), 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
    if (text == nullptr) {
        pythonFehler_ = true;
        return false;
    }
    const std::string literal(text);
    PyMem_Free(text);
    if (literal.find_first_of("0123456789") == std::string::npos) {
        PyErr_Format(PyExc_ValueError, "die Zahl %s hat in JSON keine Schreibweise", literal.c_str());
        pythonFehler_ = true;
        return false;
    }
    return aufbau_->kommazahl(literal);
}

}  // namespace pluvik::kern
