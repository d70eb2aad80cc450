// pluvik._kern: the Python package's compiled core. A case given as a dict is read into the case
// store through the same builder as a JSON document, without JSON text; results come back as
// dicts built from the writer's pieces; every check runs on threads of its own, without the GIL,
// while the calling thread hands over the next cases and builds the finished results.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "capi/optionen.h"
#include "laden/plugin_lader.h"
#include "python/kern/fall.h"
#include "python/kern/lauf.h"
#include "stapel/auftrag.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/auftrags_quelle.h"

namespace {

namespace capi = pluvik::capi;
namespace kern = pluvik::kern;
namespace stapel = pluvik::stapel;

using kern::Pruefer;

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
    PyObject* eingabe = nullptr;
    int roh = 0;
    if (!PyArg_ParseTuple(args, "Op", &eingabe, &roh)) return nullptr;
    const Pruefer* p = offenerPruefer(self);
    if (p == nullptr) return nullptr;
    kern::Fall fall;
    if (!fall.bereite(eingabe)) return nullptr;
    if (fall.istDict() && fall.lies(*p, true) == kern::Fall::Gelesen::pythonFehler) return nullptr;
    Py_BEGIN_ALLOW_THREADS fall.pruefe(*p, roh != 0);
    Py_END_ALLOW_THREADS PyObject* objekt = fall.ergebnis(roh != 0);
    if (objekt == nullptr) return nullptr;
    return Py_BuildValue("(iN)", fall.code(), objekt);
}

// Lets go of the GIL for a moment: a thread waiting for it takes it first.
void lassAndereVor() {
    PyThreadState* zustand = PyEval_SaveThread();
    PyEval_RestoreThread(zustand);
}

// pruefe_viele(faelle, jobs, roh) -> (ergebnisse, fehler): ergebnisse in the order of the cases,
// None where a case has none; fehler the others as (index, code, objekt), in order.
PyObject* kernPruefeViele(KernObjekt* self, PyObject* args) {
    PyObject* folge = nullptr;
    unsigned jobs = 1;
    int roh = 0;
    if (!PyArg_ParseTuple(args, "OIp", &folge, &jobs, &roh)) return nullptr;
    const Pruefer* p = offenerPruefer(self);
    if (p == nullptr) return nullptr;
    PyObject* faelle = PySequence_Fast(folge, "die Fälle sind eine Folge");
    if (faelle == nullptr) return nullptr;
    const Py_ssize_t anzahl = PySequence_Fast_GET_SIZE(faelle);
    PyObject* ergebnisse = PyList_New(anzahl);
    PyObject* fehler = PyList_New(0);
    bool gut = ergebnisse != nullptr && fehler != nullptr;
    if (gut) {
        kern::Lauf lauf(*p, std::max(1U, std::min(jobs, static_cast<unsigned>(std::max<Py_ssize_t>(anzahl, 1)))),
                        roh != 0);
        const auto hole = [&](std::size_t i) {
            lauf.warte(i);
            kern::Fall& fall = lauf.fall(i);
            PyObject* objekt = fall.ergebnis(roh != 0);
            const int code = fall.code();
            fall.gibFrei();
            lauf.abgeholt(i);
            if (objekt == nullptr) return false;
            const auto stelle = static_cast<Py_ssize_t>(i);
            if (code == kern::bestanden || code == kern::nichtBestanden) {
                PyList_SET_ITEM(ergebnisse, stelle, objekt);
                return true;
            }
            Py_INCREF(Py_None);
            PyList_SET_ITEM(ergebnisse, stelle, Py_None);
            PyObject* eintrag = Py_BuildValue("(niN)", stelle, code, objekt);
            if (eintrag == nullptr) return false;
            const int rc = PyList_Append(fehler, eintrag);
            Py_DECREF(eintrag);
            return rc == 0;
        };
        // A block to read as soon as there is room for it: the threads then always have cases to
        // check while this thread builds results.
        const auto n = static_cast<std::size_t>(anzahl);
        std::size_t abgeholt = 0;
        std::size_t uebergeben = 0;
        while (gut && abgeholt < n) {
            if (uebergeben == n || uebergeben + lauf.block() > abgeholt + lauf.fenster()) {
                gut = hole(abgeholt++);
                continue;
            }
            // Between blocks the caller's other threads get the GIL (they wait for it otherwise
            // until this thread waits for a result), and signals their handlers: a long run need
            // not be waited for.
            lassAndereVor();
            if (PyErr_CheckSignals() != 0) {
                gut = false;
                break;
            }
            // Only a caller of the core itself can change the list while the GIL is let go.
            if (PySequence_Fast_GET_SIZE(faelle) != anzahl) {
                PyErr_SetString(PyExc_RuntimeError, "die Folge der Fälle hat sich während der Prüfung geändert");
                gut = false;
                break;
            }
            const std::size_t bis = std::min(n, uebergeben + lauf.block());
            for (std::size_t i = uebergeben; gut && i < bis; ++i)
                gut = lauf.fall(i).bereite(PySequence_Fast_GET_ITEM(faelle, static_cast<Py_ssize_t>(i)));
            if (gut) gut = lauf.lies(uebergeben, bis);
            uebergeben = bis;
        }
        lauf.beende();
    }
    Py_DECREF(faelle);
    if (!gut) {
        Py_XDECREF(ergebnisse);
        Py_XDECREF(fehler);
        return nullptr;
    }
    return Py_BuildValue("(NN)", ergebnisse, fehler);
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
    const int code = erledigt.ausgang == stapel::Erledigt::Ausgang::bestanden        ? kern::bestanden
                     : erledigt.ausgang == stapel::Erledigt::Ausgang::nichtBestanden ? kern::nichtBestanden
                                                                                     : kern::eingabeFehler;
    return Py_BuildValue("(iy#)", code, erledigt.aus.data(), static_cast<Py_ssize_t>(erledigt.aus.size()));
}

PyMethodDef kernMethoden[] = {
    {"pruefe_zeile", reinterpret_cast<PyCFunction>(kernPruefeZeile), METH_VARARGS,
     "pruefe_zeile(zeile, datei, nummer) -> (code, objekt): eine Zeile von JSON Lines"},
    {"pruefe", reinterpret_cast<PyCFunction>(kernPruefe), METH_VARARGS,
     "pruefe(fall, roh) -> (code, objekt): ein Fall (dict, str oder bytes)"},
    {"pruefe_viele", reinterpret_cast<PyCFunction>(kernPruefeViele), METH_VARARGS,
     "pruefe_viele(faelle, jobs, roh) -> (ergebnisse, fehler): viele Fälle auf jobs Threads"},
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

// The name CPython looks for in a module _kern.
PyMODINIT_FUNC PyInit__kern() {  // NOLINT(bugprone-reserved-identifier)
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
