#include "python/kern/abbild.h"

#include <charconv>
#include <new>
#include <string>

namespace pluvik::kern {

namespace {

// A Python error raised during the walk; the walk stops at once.
struct PythonFehler {};

}  // namespace

// Nothing here runs Python code (no __str__, no __index__ of the caller's classes), so the dicts
// and lists cannot change during the walk and their borrowed items stay valid.
class Abbild::Wanderung {
public:
    Wanderung(Abbild& abbild, std::size_t maxTiefe) : abbild_(abbild), maxTiefe_(maxTiefe) {}

    void wert(PyObject* o, std::size_t tiefe) {
        if (PyUnicode_Check(o)) return str(o, Knoten::Art::text);
        if (PyDict_Check(o)) return dict(o, tiefe);
        if (o == Py_True || o == Py_False) {
            Knoten& k = neu(Knoten::Art::wahrheitswert);
            k.wahr = o == Py_True;
            return;
        }
        if (o == Py_None) return static_cast<void>(neu(Knoten::Art::null));
        if (PyLong_Check(o)) return zahl(o);
        if (PyFloat_Check(o)) return kommazahl(PyFloat_AS_DOUBLE(o));
        if (PyList_Check(o) || PyTuple_Check(o)) return liste(o, tiefe);
        PyErr_Format(PyExc_TypeError,
                     "ein Wert vom Typ %s gehört in keinen Fall (erlaubt: dict, list, tuple, str, int, float, bool, "
                     "None)",
                     Py_TYPE(o)->tp_name);
        throw PythonFehler{};
    }

    bool abgebrochen() const { return abgebrochen_; }

private:
    Knoten& neu(Knoten::Art art) { return abbild_.knoten_.emplace_back(Knoten{art}); }

    void dict(PyObject* o, std::size_t tiefe) {
        if (zuTief(tiefe)) return;
        neu(Knoten::Art::objektAnfang);
        PyObject* name = nullptr;
        PyObject* inhalt = nullptr;
        Py_ssize_t stelle = 0;
        while (PyDict_Next(o, &stelle, &name, &inhalt)) {
            mitgliedsName(name);
            wert(inhalt, tiefe + 1);
            if (abgebrochen_) return;
        }
        neu(Knoten::Art::objektEnde);
    }

    void liste(PyObject* o, std::size_t tiefe) {
        if (zuTief(tiefe)) return;
        neu(Knoten::Art::listeAnfang);
        PyObject* const* elemente = PySequence_Fast_ITEMS(o);
        const Py_ssize_t anzahl = PySequence_Fast_GET_SIZE(o);
        for (Py_ssize_t i = 0; i < anzahl; ++i) {
            wert(elemente[i], tiefe + 1);
            if (abgebrochen_) return;
        }
        neu(Knoten::Art::listeEnde);
    }

    // Nested deeper than --max-depth: the last event, which the builder answers with the limit.
    bool zuTief(std::size_t tiefe) {
        if (tiefe <= maxTiefe_) return false;
        neu(Knoten::Art::zuTief);
        abgebrochen_ = true;
        return true;
    }

    // A str read in place: one byte a character (ASCII or Latin-1) as it is, else its UTF-8,
    // which the str keeps as long as it lives.
    void str(PyObject* o, Knoten::Art art) {
        Knoten k{art};
        if (PyUnicode_IS_COMPACT(o) && PyUnicode_KIND(o) == PyUnicode_1BYTE_KIND) {
            k.daten = static_cast<const char*>(PyUnicode_DATA(o));
            k.laenge = static_cast<std::size_t>(PyUnicode_GET_LENGTH(o));
            k.latin1 = !PyUnicode_IS_ASCII(o);
            k.einByte = true;
            k.wiederverwendbar = PyUnicode_CheckExact(o);
            if (k.latin1) abbild_.latin1Bytes_ += k.laenge;
        } else {
            Py_ssize_t laenge = 0;
            k.daten = PyUnicode_AsUTF8AndSize(o, &laenge);
            if (k.daten == nullptr) throw PythonFehler{};
            k.laenge = static_cast<std::size_t>(laenge);
        }
        Py_INCREF(o);
        k.objekt = o;
        abbild_.knoten_.push_back(k);
    }

    void eigenerText(Knoten::Art art, std::string text) {
        const std::string& t = abbild_.texte_.emplace_front(std::move(text));
        Knoten& k = neu(art);
        k.daten = t.data();
        k.laenge = t.size();
    }

    // An int's digits as json.dumps writes them (int's own repr, whatever the class).
    std::string ziffern(PyObject* o) {
        PyObject* text = PyLong_Type.tp_repr(o);
        if (text == nullptr) throw PythonFehler{};
        Py_ssize_t laenge = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(text, &laenge);
        if (utf8 == nullptr) {
            Py_DECREF(text);
            throw PythonFehler{};
        }
        std::string ergebnis(utf8, static_cast<std::size_t>(laenge));
        Py_DECREF(text);
        return ergebnis;
    }

    // An integer as JSON writes it: within 64 bits signed or unsigned as a number, beyond as its digits.
    void zahl(PyObject* o) {
        int ueberlauf = 0;
        const long long wert = PyLong_AsLongLongAndOverflow(o, &ueberlauf);
        if (wert == -1 && PyErr_Occurred()) throw PythonFehler{};
        if (ueberlauf == 0) {
            neu(Knoten::Art::ganzzahl).ganzzahl = wert;
            return;
        }
        if (ueberlauf > 0) {
            const unsigned long long gross = PyLong_AsUnsignedLongLong(o);
            if (!(gross == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
                neu(Knoten::Art::grosseGanzzahl).grosseGanzzahl = gross;
                return;
            }
            PyErr_Clear();
        }
        eigenerText(Knoten::Art::kommazahl, ziffern(o));
    }

    // A float as Python's repr writes it, which is what JSON text from json.dumps holds.
    static std::string reprVon(double wert) {
        char* text = PyOS_double_to_string(wert, 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
        if (text == nullptr) throw PythonFehler{};
        std::string literal(text);
        PyMem_Free(text);
        return literal;
    }

    // inf and nan have none in JSON.
    static std::string endlicheZahl(double wert) {
        std::string literal = reprVon(wert);
        if (literal.find_first_of("0123456789") == std::string::npos) {
            PyErr_Format(PyExc_ValueError, "die Zahl %s hat in JSON keine Schreibweise", literal.c_str());
            throw PythonFehler{};
        }
        return literal;
    }

    void kommazahl(double wert) { eigenerText(Knoten::Art::kommazahl, endlicheZahl(wert)); }

    // Names as json.dumps writes them: texts as they are, numbers, truth values and None as text.
    void mitgliedsName(PyObject* name) {
        if (PyUnicode_Check(name)) return str(name, Knoten::Art::schluessel);
        if (name == Py_True || name == Py_False || name == Py_None) {
            Knoten& k = neu(Knoten::Art::schluessel);
            k.daten = name == Py_True ? "true" : name == Py_False ? "false" : "null";
            k.laenge = name == Py_False ? 5 : 4;
            return;
        }
        if (PyLong_Check(name)) return eigenerText(Knoten::Art::schluessel, ziffern(name));
        if (PyFloat_Check(name)) return eigenerText(Knoten::Art::schluessel, endlicheZahl(PyFloat_AS_DOUBLE(name)));
        PyErr_Format(PyExc_TypeError, "ein Mitgliedsname ist ein str, int, float, bool oder None, nicht %s",
                     Py_TYPE(name)->tp_name);
        throw PythonFehler{};
    }

    Abbild& abbild_;
    std::size_t maxTiefe_;
    bool abgebrochen_ = false;
};

bool Abbild::bilde(PyObject* dict, std::size_t maxTiefe) {
    try {
        Wanderung(*this, maxTiefe).wert(dict, 1);
        return true;
    } catch (const PythonFehler&) {
        return false;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
}

void Abbild::gibFrei() {
    for (const Knoten& k : knoten_) Py_XDECREF(k.objekt);
    knoten_.clear();
    texte_.clear();
    latin1Bytes_ = 0;
}

namespace {

// Latin-1 to UTF-8, appended to aus (whose room the caller made).
std::string_view alsUtf8(std::string_view latin1, std::string& aus) {
    const std::size_t anfang = aus.size();
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            aus += c;
        } else {
            aus += static_cast<char>(0xC0 | (b >> 6));
            aus += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return std::string_view(aus).substr(anfang);
}

}  // namespace

bool Abbild::liefere(io::DokumentAufbau& a, std::string& umgewandelt) const {
    umgewandelt.clear();
    // Every view into it stays valid: the room for all of them is made first.
    umgewandelt.reserve(2 * latin1Bytes_);
    char ziffern[24];
    for (const Knoten& k : knoten_) {
        bool gut = true;
        switch (k.art) {
            case Knoten::Art::objektAnfang: gut = a.objektAnfang(); break;
            case Knoten::Art::objektEnde: gut = a.objektEnde(); break;
            case Knoten::Art::listeAnfang: gut = a.listeAnfang(); break;
            case Knoten::Art::listeEnde: gut = a.listeEnde(); break;
            case Knoten::Art::schluessel:
                gut = a.schluessel(k.latin1 ? alsUtf8(k.bytes(), umgewandelt) : k.bytes());
                break;
            case Knoten::Art::text: gut = a.text(k.latin1 ? alsUtf8(k.bytes(), umgewandelt) : k.bytes()); break;
            case Knoten::Art::ganzzahl: {
                const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, k.ganzzahl).ptr;
                gut = a.ganzzahl(k.ganzzahl, std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
                break;
            }
            case Knoten::Art::grosseGanzzahl: {
                const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, k.grosseGanzzahl).ptr;
                gut = a.grosseGanzzahl(k.grosseGanzzahl,
                                       std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
                break;
            }
            case Knoten::Art::kommazahl: gut = a.kommazahl(k.bytes()); break;
            case Knoten::Art::wahrheitswert: gut = a.wahrheitswert(k.wahr); break;
            case Knoten::Art::null: gut = a.null(); break;
            case Knoten::Art::zuTief: gut = a.zuTief(); break;
        }
        if (!gut) return false;
    }
    return true;
}

}  // namespace pluvik::kern
