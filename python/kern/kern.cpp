// pluvik._kern: the Python package's compiled core. A case given as a dict is read into the case
// store through the same builder as a JSON document, without JSON text; results come back as
// dicts built from the writer's pieces; every check runs on threads of its own, without the GIL,
// while the calling thread reads the next cases and builds the finished results.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <forward_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "capi/fehler_objekt.h"
#include "capi/optionen.h"
#include "capi/pruefer_teile.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/ergebnis_band.h"
#include "io/fall_leser.h"
#include "io/json_dokument.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/auftrags_quelle.h"

namespace {

namespace capi = pluvik::capi;
namespace io = pluvik::io;
namespace stapel = pluvik::stapel;

constexpr int bestanden = 0;
constexpr int nichtBestanden = 1;
constexpr int eingabeFehler = 2;
constexpr int aufrufFehler = -1;

// ---- A checker: the C interface's options, its plug-in and its field-format table.

struct Pruefer : capi::PrueferTeile {
    using capi::PrueferTeile::PrueferTeile;
};

// ---- A case as the calling thread hands it to a checking thread.

// One event of a walk over a dict, for io::DokumentAufbau.
struct Ereignis {
    enum class Art : std::uint8_t {
        objektAnfang,
        objektEnde,
        listeAnfang,
        listeEnde,
        schluessel,
        text,
        ganzzahl,
        grosseGanzzahl,
        kommazahl,
        wahrheitswert,
        null,
        zuTief,
    };
    Art art;
    bool wahr = false;
    std::string_view text{};
    std::int64_t ganzzahl = 0;
    std::uint64_t grosseGanzzahl = 0;
};

// What one case needs on the checking thread; the Python objects it points into are held until
// the calling thread has its result.
struct Eingang {
    bool istDict = false;
    std::string_view dokument;  // a JSON document: in a bytes or str object held, or in kopie
    std::string kopie;
    std::vector<Ereignis> ereignisse;
    std::forward_list<std::string> texte;  // literals and names the walk made itself
    std::vector<PyObject*> gehalten;

    void gibFrei() {
        for (PyObject* o : gehalten) Py_DECREF(o);
        gehalten.clear();
    }
};

// A Python error raised during the walk; the walk stops at once.
struct PythonFehler {};

class Wanderung {
public:
    Wanderung(Eingang& eingang, std::size_t maxTiefe) : eingang_(eingang), maxTiefe_(maxTiefe) {}

    void wert(PyObject* o, std::size_t tiefe) {
        if (PyUnicode_Check(o)) return fuege(Ereignis::Art::text, utf8(o));
        if (o == Py_True || o == Py_False) {
            Ereignis e{Ereignis::Art::wahrheitswert};
            e.wahr = o == Py_True;
            return eingang_.ereignisse.push_back(e);
        }
        if (o == Py_None) return eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::null});
        if (PyLong_Check(o)) return zahl(o);
        if (PyFloat_Check(o)) return kommazahl(PyFloat_AS_DOUBLE(o));
        if (PyDict_Check(o)) {
            if (zuTief(tiefe)) return;
            eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::objektAnfang});
            PyObject* name = nullptr;
            PyObject* inhalt = nullptr;
            Py_ssize_t stelle = 0;
            while (PyDict_Next(o, &stelle, &name, &inhalt)) {
                fuege(Ereignis::Art::schluessel, mitgliedsName(name));
                wert(inhalt, tiefe + 1);
                if (abgebrochen_) return;
            }
            return eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::objektEnde});
        }
        if (PyList_Check(o) || PyTuple_Check(o)) {
            if (zuTief(tiefe)) return;
            eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::listeAnfang});
            const bool liste = PyList_Check(o);
            for (Py_ssize_t i = 0; i < (liste ? PyList_GET_SIZE(o) : PyTuple_GET_SIZE(o)); ++i) {
                wert(liste ? PyList_GET_ITEM(o, i) : PyTuple_GET_ITEM(o, i), tiefe + 1);
                if (abgebrochen_) return;
            }
            return eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::listeEnde});
        }
        PyErr_Format(PyExc_TypeError,
                     "ein Wert vom Typ '%s' gehört in keinen Fall (erlaubt: dict, list, tuple, str, int, float, bool, "
                     "None)",
                     Py_TYPE(o)->tp_name);
        throw PythonFehler{};
    }

private:
    // Nested deeper than --max-depth: the last event, which the builder answers with the limit.
    bool zuTief(std::size_t tiefe) {
        if (tiefe <= maxTiefe_) return false;
        eingang_.ereignisse.push_back(Ereignis{Ereignis::Art::zuTief});
        abgebrochen_ = true;
        return true;
    }

    void fuege(Ereignis::Art art, std::string_view text) {
        Ereignis e{art};
        e.text = text;
        eingang_.ereignisse.push_back(e);
    }

    // The text's UTF-8, which the str object keeps as long as it lives.
    std::string_view utf8(PyObject* o) {
        Py_ssize_t laenge = 0;
        const char* text = PyUnicode_AsUTF8AndSize(o, &laenge);
        if (text == nullptr) throw PythonFehler{};
        Py_INCREF(o);
        eingang_.gehalten.push_back(o);
        return std::string_view(text, static_cast<std::size_t>(laenge));
    }

    std::string_view eigenerText(std::string text) { return eingang_.texte.emplace_front(std::move(text)); }

    std::string_view dezimal(PyObject* o) {
        PyObject* text = PyObject_Str(o);
        if (text == nullptr) throw PythonFehler{};
        Py_ssize_t laenge = 0;
        const char* utf8Text = PyUnicode_AsUTF8AndSize(text, &laenge);
        if (utf8Text == nullptr) {
            Py_DECREF(text);
            throw PythonFehler{};
        }
        std::string_view ergebnis = eigenerText(std::string(utf8Text, static_cast<std::size_t>(laenge)));
        Py_DECREF(text);
        return ergebnis;
    }

    // An integer as JSON writes it: within 64 bits signed or unsigned as a number, beyond as its digits.
    void zahl(PyObject* o) {
        int ueberlauf = 0;
        const long long wert = PyLong_AsLongLongAndOverflow(o, &ueberlauf);
        if (wert == -1 && PyErr_Occurred()) throw PythonFehler{};
        if (ueberlauf == 0) {
            Ereignis e{Ereignis::Art::ganzzahl};
            e.ganzzahl = wert;
            return eingang_.ereignisse.push_back(e);
        }
        if (ueberlauf > 0) {
            const unsigned long long gross = PyLong_AsUnsignedLongLong(o);
            if (!(gross == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
                Ereignis e{Ereignis::Art::grosseGanzzahl};
                e.grosseGanzzahl = gross;
                return eingang_.ereignisse.push_back(e);
            }
            PyErr_Clear();
        }
        fuege(Ereignis::Art::kommazahl, dezimal(o));
    }

    // A float as Python's repr writes it, which is what JSON text from json.dumps holds.
    void kommazahl(double wert) {
        char* text = PyOS_double_to_string(wert, 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
        if (text == nullptr) throw PythonFehler{};
        const std::string literal(text);
        PyMem_Free(text);
        if (literal.find_first_of("0123456789") == std::string::npos) {
            PyErr_Format(PyExc_ValueError, "die Zahl %s hat in JSON keine Schreibweise", literal.c_str());
            throw PythonFehler{};
        }
        fuege(Ereignis::Art::kommazahl, eigenerText(literal));
    }

    // Names as json.dumps writes them: texts as they are, numbers, truth values and None as text.
    std::string_view mitgliedsName(PyObject* name) {
        if (PyUnicode_Check(name)) return utf8(name);
        if (name == Py_True) return "true";
        if (name == Py_False) return "false";
        if (name == Py_None) return "null";
        if (PyLong_Check(name)) return dezimal(name);
        if (PyFloat_Check(name)) {
            char* text = PyOS_double_to_string(PyFloat_AS_DOUBLE(name), 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
            if (text == nullptr) throw PythonFehler{};
            std::string_view ergebnis = eigenerText(text);
            PyMem_Free(text);
            return ergebnis;
        }
        PyErr_Format(PyExc_TypeError, "ein Mitgliedsname ist ein str, int, float, bool oder None, nicht '%s'",
                     Py_TYPE(name)->tp_name);
        throw PythonFehler{};
    }

    Eingang& eingang_;
    std::size_t maxTiefe_;
    bool abgebrochen_ = false;
};

// A case from Python: a dict, a JSON text (str) or its bytes. False with a Python error set.
bool bereite(PyObject* fall, const Pruefer& p, Eingang& eingang) {
    try {
        if (PyDict_Check(fall)) {
            eingang.istDict = true;
            // A typical declaration: some 150 events.
            eingang.ereignisse.reserve(256);
            Wanderung(eingang, p.optionen.grenzen.maxTiefe).wert(fall, 1);
            return true;
        }
        if (PyBytes_Check(fall)) {
            Py_INCREF(fall);
            eingang.gehalten.push_back(fall);
            eingang.dokument =
                std::string_view(PyBytes_AS_STRING(fall), static_cast<std::size_t>(PyBytes_GET_SIZE(fall)));
            return true;
        }
        if (PyUnicode_Check(fall)) {
            Py_ssize_t laenge = 0;
            const char* text = PyUnicode_AsUTF8AndSize(fall, &laenge);
            if (text == nullptr) return false;
            Py_INCREF(fall);
            eingang.gehalten.push_back(fall);
            eingang.dokument = std::string_view(text, static_cast<std::size_t>(laenge));
            return true;
        }
        if (PyObject_CheckBuffer(fall)) {
            Py_buffer puffer;
            if (PyObject_GetBuffer(fall, &puffer, PyBUF_SIMPLE) != 0) return false;
            eingang.kopie.assign(static_cast<const char*>(puffer.buf), static_cast<std::size_t>(puffer.len));
            PyBuffer_Release(&puffer);
            eingang.dokument = eingang.kopie;
            return true;
        }
        PyErr_Format(PyExc_TypeError, "ein Fall ist ein dict, ein JSON-Text oder bytes, nicht '%s'",
                     Py_TYPE(fall)->tp_name);
        return false;
    } catch (const PythonFehler&) {
        return false;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
}

// ---- The check, on any thread, without the GIL.

struct Ausgang {
    int code = aufrufFehler;
    io::ErgebnisBand band;
    std::string text;  // raw: the result line; an input error: its object; misuse: the reason
};

bool liefere(const Eingang& eingang, io::DokumentAufbau& a) {
    char ziffern[24];
    for (const Ereignis& e : eingang.ereignisse) {
        bool gut = true;
        switch (e.art) {
            case Ereignis::Art::objektAnfang: gut = a.objektAnfang(); break;
            case Ereignis::Art::objektEnde: gut = a.objektEnde(); break;
            case Ereignis::Art::listeAnfang: gut = a.listeAnfang(); break;
            case Ereignis::Art::listeEnde: gut = a.listeEnde(); break;
            case Ereignis::Art::schluessel: gut = a.schluessel(e.text); break;
            case Ereignis::Art::text: gut = a.text(e.text); break;
            case Ereignis::Art::ganzzahl: {
                const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, e.ganzzahl).ptr;
                gut = a.ganzzahl(e.ganzzahl, std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
                break;
            }
            case Ereignis::Art::grosseGanzzahl: {
                const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, e.grosseGanzzahl).ptr;
                gut = a.grosseGanzzahl(e.grosseGanzzahl,
                                       std::string_view(ziffern, static_cast<std::size_t>(ende - ziffern)));
                break;
            }
            case Ereignis::Art::kommazahl: gut = a.kommazahl(e.text); break;
            case Ereignis::Art::wahrheitswert: gut = a.wahrheitswert(e.wahr); break;
            case Ereignis::Art::null: gut = a.null(); break;
            case Ereignis::Art::zuTief: gut = a.zuTief(); break;
        }
        if (!gut) return false;
    }
    return true;
}

void pruefe(const Pruefer& p, const Eingang& eingang, bool roh, Ausgang& aus) noexcept {
    try {
        const std::string& datei = p.optionen.datei;
        const auto lies = [&]() {
            if (eingang.istDict)
                return io::leseFallAus([&](io::DokumentAufbau& a) { return liefere(eingang, a); }, datei,
                                       p.optionen.grenzen);
            if (eingang.dokument.size() > p.rahmen.grenzen.maxEingabe) io::zuGross(datei, p.rahmen.grenzen.maxEingabe);
            return io::leseFall(eingang.dokument, datei, p.rahmen.grenzen);
        };
        stapel::Erledigt erledigt = stapel::pruefeGelesen(lies, eingang.istDict ? std::string_view() : eingang.dokument,
                                                          datei, p.rahmen, roh ? nullptr : &aus.band);
        if (erledigt.eingabefehler) {
            aus.code = eingabeFehler;
            aus.text = capi::eingabeFehlerObjekt(*erledigt.eingabefehler, p.optionen.tuer);
            return;
        }
        aus.code = erledigt.ausgang == stapel::Erledigt::Ausgang::bestanden ? bestanden : nichtBestanden;
        aus.text = std::move(erledigt.aus);
    } catch (const std::bad_alloc&) {
        aus.code = aufrufFehler;
        aus.text = "kein Speicher";
    } catch (const std::exception& e) {
        aus.code = aufrufFehler;
        aus.text = e.what();
    }
}

// ---- Results into Python objects, with the GIL.

// Member names and field keys come again in every result: made once, each a str with its hash
// already worked out, so that a result's dicts take them without building them. Bounded, as keys
// come from the caller's cases; used with the GIL only.
PyObject* bekannterName(std::string_view text, bool latin1) {
    constexpr std::size_t hoechstens = 4096;
    constexpr std::size_t kurz = 24;
    static std::unordered_map<std::string, PyObject*>* const namen = new std::unordered_map<std::string, PyObject*>();
    const auto laenge = static_cast<Py_ssize_t>(text.size());
    if (text.size() > kurz)
        return latin1 ? PyUnicode_DecodeLatin1(text.data(), laenge, nullptr)
                      : PyUnicode_DecodeUTF8(text.data(), laenge, nullptr);
    std::string schluessel(text);
    schluessel += latin1 ? 'L' : 'U';
    if (const auto it = namen->find(schluessel); it != namen->end()) {
        Py_INCREF(it->second);
        return it->second;
    }
    PyObject* name = latin1 ? PyUnicode_DecodeLatin1(text.data(), laenge, nullptr)
                            : PyUnicode_DecodeUTF8(text.data(), laenge, nullptr);
    if (name == nullptr || namen->size() >= hoechstens || PyObject_Hash(name) == -1) return name;
    PyUnicode_InternInPlace(&name);
    Py_INCREF(name);
    namen->emplace(std::move(schluessel), name);
    return name;
}

PyObject* alsPython(const io::ErgebnisBand& band) {
    using Art = io::ErgebnisBand::Art;
    PyObject* wurzel = nullptr;
    std::vector<PyObject*> offen;  // borrowed: each held by its parent, the first by wurzel
    PyObject* name = nullptr;
    const auto fehlschlag = [&]() -> PyObject* {
        Py_XDECREF(name);
        Py_XDECREF(wurzel);
        return nullptr;
    };
    // Takes the reference of wert.
    const auto fuegeAn = [&](PyObject* wert) -> bool {
        if (wert == nullptr) return false;
        if (offen.empty()) {
            wurzel = wert;
            return true;
        }
        PyObject* oben = offen.back();
        int rc = 0;
        if (PyDict_CheckExact(oben)) {
            rc = PyDict_SetItem(oben, name, wert);
            Py_CLEAR(name);
        } else {
            rc = PyList_Append(oben, wert);
        }
        Py_DECREF(wert);
        return rc == 0;
    };
    // A text where an object expects a name is the name.
    const auto textAn = [&](std::string_view t, bool latin1) -> bool {
        if (!offen.empty() && PyDict_CheckExact(offen.back()) && name == nullptr) {
            name = bekannterName(t, latin1);
            return name != nullptr;
        }
        const auto laenge = static_cast<Py_ssize_t>(t.size());
        return fuegeAn(latin1 ? PyUnicode_DecodeLatin1(t.data(), laenge, nullptr)
                              : PyUnicode_DecodeUTF8(t.data(), laenge, nullptr));
    };
    for (const io::ErgebnisBand::Stueck& s : band.stuecke()) {
        const std::string_view t = band.textVon(s);
        bool gut = true;
        switch (s.art) {
            case Art::objektAnfang:
            case Art::listeAnfang: {
                PyObject* neu = s.art == Art::objektAnfang ? PyDict_New() : PyList_New(0);
                gut = fuegeAn(neu);
                if (gut) offen.push_back(neu);
                break;
            }
            case Art::objektEnde:
            case Art::listeEnde: offen.pop_back(); break;
            case Art::name:
                Py_XDECREF(name);
                name = bekannterName(t, false);
                gut = name != nullptr;
                break;
            case Art::text: gut = textAn(t, false); break;
            case Art::latin1Text: gut = textAn(t, true); break;
            case Art::zahl: gut = fuegeAn(PyLong_FromLongLong(s.zahl)); break;
            case Art::roh:
                if (t == "null") {
                    Py_INCREF(Py_None);
                    gut = fuegeAn(Py_None);
                } else if (t == "true" || t == "false") {
                    gut = fuegeAn(PyBool_FromLong(t == "true"));
                } else {
                    const std::string ziffern(t);
                    gut = fuegeAn(PyLong_FromString(ziffern.c_str(), nullptr, 10));
                }
                break;
        }
        if (!gut) return fehlschlag();
    }
    Py_XDECREF(name);
    return wurzel;
}

// The Python side of one result: (code, dict, bytes or the error object's bytes). New reference.
PyObject* ergebnisFuerPython(Ausgang& aus, bool roh) {
    PyObject* objekt = nullptr;
    if ((aus.code == bestanden || aus.code == nichtBestanden) && !roh)
        objekt = alsPython(aus.band);
    else
        objekt = PyBytes_FromStringAndSize(aus.text.data(), static_cast<Py_ssize_t>(aus.text.size()));
    if (objekt == nullptr) return nullptr;
    return Py_BuildValue("(iN)", aus.code, objekt);
}

// ---- The Python type.

struct KernObjekt {
    PyObject_HEAD Pruefer* pruefer;
};

int kernInit(KernObjekt* self, PyObject* args, PyObject*) {
    const char* plugin = nullptr;
    const char* optionen = nullptr;
    if (!PyArg_ParseTuple(args, "sz", &plugin, &optionen)) return -1;
    try {
        capi::PrueferOptionen o = capi::leseOptionen(optionen);
        if (o.plugin.empty()) o.plugin = plugin;
        pluvik::laden::GeladenesPlugin geladen = pluvik::laden::ladePlugin(o.plugin);
        delete self->pruefer;
        self->pruefer = new Pruefer(o, std::move(geladen));
        return 0;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return -1;
}

void kernFrei(KernObjekt* self) {
    delete self->pruefer;
    PyTypeObject* typ = Py_TYPE(self);
    typ->tp_free(reinterpret_cast<PyObject*>(self));
    Py_DECREF(typ);
}

const Pruefer* offenerPruefer(KernObjekt* self) {
    if (self->pruefer == nullptr) PyErr_SetString(PyExc_RuntimeError, "der Prüfer ist geschlossen");
    return self->pruefer;
}

PyObject* kernSchliessen(KernObjekt* self, PyObject*) {
    delete self->pruefer;
    self->pruefer = nullptr;
    Py_RETURN_NONE;
}

// pruefe(fall, roh) -> (code, objekt)
PyObject* kernPruefe(KernObjekt* self, PyObject* args) {
    PyObject* fall = nullptr;
    int roh = 0;
    if (!PyArg_ParseTuple(args, "Op", &fall, &roh)) return nullptr;
    const Pruefer* p = offenerPruefer(self);
    if (p == nullptr) return nullptr;
    Eingang eingang;
    if (!bereite(fall, *p, eingang)) {
        eingang.gibFrei();
        return nullptr;
    }
    Ausgang aus;
    Py_BEGIN_ALLOW_THREADS pruefe(*p, eingang, roh != 0, aus);
    Py_END_ALLOW_THREADS eingang.gibFrei();
    return ergebnisFuerPython(aus, roh != 0);
}

// Many cases on threads of their own: the calling thread reads case after case (with the GIL) and
// builds each result once it is checked, at most `fenster` cases ahead of the oldest unfinished one.
class Lauf {
public:
    Lauf(const Pruefer& p, std::size_t anzahl, unsigned threads, bool roh)
        : p_(p), roh_(roh), eingaenge_(anzahl), ausgaenge_(anzahl), fertig_(anzahl) {
        fenster_ = std::max<std::size_t>(64, 32 * static_cast<std::size_t>(threads));
        for (unsigned t = 0; t < threads; ++t) helfer_.emplace_back([this] { arbeite(); });
    }
    ~Lauf() { beende(); }

    // With the GIL: case i is ready.
    void bereit(std::size_t i) {
        {
            const std::lock_guard<std::mutex> sperre(sperre_);
            bereit_ = i + 1;
        }
        arbeit_.notify_one();
    }
    // Waits, without the GIL, until case i is checked.
    void warte(std::size_t i) {
        if (fertig_[i].load(std::memory_order_acquire)) return;
        Py_BEGIN_ALLOW_THREADS {
            std::unique_lock<std::mutex> sperre(sperre_);
            erledigt_.wait(sperre, [&] { return fertig_[i].load(std::memory_order_acquire); });
        }
        Py_END_ALLOW_THREADS
    }
    void beende() {
        {
            const std::lock_guard<std::mutex> sperre(sperre_);
            ende_ = true;
        }
        arbeit_.notify_all();
        if (helfer_.empty()) return;
        Py_BEGIN_ALLOW_THREADS for (std::thread& t : helfer_) t.join();
        Py_END_ALLOW_THREADS helfer_.clear();
        for (Eingang& e : eingaenge_) e.gibFrei();
    }

    std::size_t fenster() const { return fenster_; }
    Eingang& eingang(std::size_t i) { return eingaenge_[i]; }
    Ausgang& ausgang(std::size_t i) { return ausgaenge_[i]; }

private:
    void arbeite() {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock<std::mutex> sperre(sperre_);
                arbeit_.wait(sperre, [&] { return ende_ || naechster_ < bereit_; });
                if (naechster_ >= bereit_) return;
                i = naechster_++;
            }
            pruefe(p_, eingaenge_[i], roh_, ausgaenge_[i]);
            {
                const std::lock_guard<std::mutex> sperre(sperre_);
                fertig_[i].store(true, std::memory_order_release);
            }
            erledigt_.notify_all();
        }
    }

    const Pruefer& p_;
    const bool roh_;
    std::vector<Eingang> eingaenge_;
    std::vector<Ausgang> ausgaenge_;
    std::vector<std::atomic<bool>> fertig_;
    std::size_t fenster_;
    std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable erledigt_;
    std::size_t bereit_ = 0;
    std::size_t naechster_ = 0;
    bool ende_ = false;
    std::vector<std::thread> helfer_;
};

// pruefe_viele(faelle, jobs, roh) -> list of (code, objekt), in the order of the cases
PyObject* kernPruefeViele(KernObjekt* self, PyObject* args) {
    PyObject* folge = nullptr;
    unsigned jobs = 1;
    int roh = 0;
    if (!PyArg_ParseTuple(args, "OIp", &folge, &jobs, &roh)) return nullptr;
    const Pruefer* p = offenerPruefer(self);
    if (p == nullptr) return nullptr;
    PyObject* faelle = PySequence_Fast(folge, "die Fälle sind eine Folge");
    if (faelle == nullptr) return nullptr;
    const auto anzahl = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(faelle));
    PyObject* ergebnisse = PyList_New(static_cast<Py_ssize_t>(anzahl));
    if (ergebnisse == nullptr) {
        Py_DECREF(faelle);
        return nullptr;
    }
    bool gut = true;
    {
        Lauf lauf(*p, anzahl,
                  std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(anzahl, 1)))),
                  roh != 0);
        std::size_t abgeholt = 0;
        const auto hole = [&](std::size_t i) {
            lauf.warte(i);
            lauf.eingang(i).gibFrei();
            lauf.eingang(i) = Eingang{};
            PyObject* paar = ergebnisFuerPython(lauf.ausgang(i), roh != 0);
            lauf.ausgang(i) = Ausgang{};
            if (paar == nullptr) return false;
            PyList_SET_ITEM(ergebnisse, static_cast<Py_ssize_t>(i), paar);
            return true;
        };
        for (std::size_t i = 0; i < anzahl && gut; ++i) {
            gut = bereite(PySequence_Fast_GET_ITEM(faelle, static_cast<Py_ssize_t>(i)), *p, lauf.eingang(i));
            if (!gut) break;
            lauf.bereit(i);
            while (gut && i + 1 - abgeholt > lauf.fenster()) gut = hole(abgeholt++);
        }
        while (gut && abgeholt < anzahl) gut = hole(abgeholt++);
        lauf.beende();
    }
    Py_DECREF(faelle);
    if (!gut) {
        Py_DECREF(ergebnisse);
        return nullptr;
    }
    return ergebnisse;
}

// pruefe_zeile(zeile, datei, nummer) -> (code, objekt): one line of JSON Lines as pluvik_pruefen_zeile
// checks it (code 3 and None for a blank line).
PyObject* kernPruefeZeile(KernObjekt* self, PyObject* args) {
    const char* zeile = nullptr;
    Py_ssize_t laenge = 0;
    const char* datei = nullptr;
    unsigned long long nummer = 0;
    if (!PyArg_ParseTuple(args, "y#sK", &zeile, &laenge, &datei, &nummer)) return nullptr;
    const Pruefer* p = offenerPruefer(self);
    if (p == nullptr) return nullptr;
    const std::string_view text(zeile, static_cast<std::size_t>(laenge));
    if (nummer == 0 || text.find('\n') != std::string_view::npos) {
        PyErr_SetString(PyExc_RuntimeError, nummer == 0 ? "pruefe_zeile: die Zeilennummer zählt ab 1"
                                                        : "pruefe_zeile: die Zeile enthält einen Zeilenwechsel");
        return nullptr;
    }
    if (text.size() <= p->optionen.maxZeile && text.find_first_not_of(" \t\r") == std::string_view::npos)
        return Py_BuildValue("(iO)", 3, Py_None);
    stapel::Auftrag auftrag;
    auftrag.datei = datei;
    auftrag.zeile = static_cast<std::size_t>(nummer);
    stapel::Erledigt erledigt;
    Py_BEGIN_ALLOW_THREADS {
        if (text.size() > p->optionen.maxZeile)
            auftrag.setzeLesefehler(stapel::zeileZuLangFehler(auftrag, p->optionen.maxZeile));
        else
            auftrag.text = std::string(text);
        stapel::pruefeAuftrag(auftrag, p->rahmen, erledigt);
    }
    Py_END_ALLOW_THREADS;
    const int code = erledigt.ausgang == stapel::Erledigt::Ausgang::bestanden        ? bestanden
                     : erledigt.ausgang == stapel::Erledigt::Ausgang::nichtBestanden ? nichtBestanden
                                                                                     : eingabeFehler;
    return Py_BuildValue("(iy#)", code, erledigt.aus.data(), static_cast<Py_ssize_t>(erledigt.aus.size()));
}

PyMethodDef kernMethoden[] = {
    {"pruefe_zeile", reinterpret_cast<PyCFunction>(kernPruefeZeile), METH_VARARGS,
     "pruefe_zeile(zeile, datei, nummer) -> (code, objekt): eine Zeile von JSON Lines"},
    {"pruefe", reinterpret_cast<PyCFunction>(kernPruefe), METH_VARARGS,
     "pruefe(fall, roh) -> (code, objekt): ein Fall (dict, str oder bytes)"},
    {"pruefe_viele", reinterpret_cast<PyCFunction>(kernPruefeViele), METH_VARARGS,
     "pruefe_viele(faelle, jobs, roh) -> [(code, objekt)]: viele Fälle auf jobs Threads"},
    {"schliessen", reinterpret_cast<PyCFunction>(kernSchliessen), METH_NOARGS, "schließt den Prüfer"},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot kernTeile[] = {
    {Py_tp_doc,
     const_cast<char*>("Kern(plugin, optionen): ein Prüfer mit den Optionen von pluvik_oeffnen (JSON oder None)")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_init, reinterpret_cast<void*>(kernInit)},
    {Py_tp_dealloc, reinterpret_cast<void*>(kernFrei)},
    {Py_tp_methods, kernMethoden},
    {0, nullptr},
};

PyType_Spec kernArt = {"pluvik._kern.Kern", sizeof(KernObjekt), 0, Py_TPFLAGS_DEFAULT, kernTeile};

PyModuleDef modul = {PyModuleDef_HEAD_INIT,
                     "_kern",
                     "Der kompilierte Kern des Pakets pluvik.",
                     -1,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__kern() {
    PyObject* m = PyModule_Create(&modul);
    if (m == nullptr) return nullptr;
    PyObject* typ = PyType_FromSpec(&kernArt);
    if (typ == nullptr || PyModule_AddObject(m, "Kern", typ) < 0) {
        Py_XDECREF(typ);
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}
