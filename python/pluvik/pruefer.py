"""A checker over the C interface: cases in, result objects out."""

import collections
import concurrent.futures
import ctypes
import json
import os
import threading

from pluvik import _bibliothek
from pluvik.fehler import Eingabefehler, Fehler

try:
    # The compiled core: dicts in and out without JSON text, the checks without the GIL. Without it
    # (not built, another interpreter) everything goes over ctypes.
    from pluvik import _kern
except ImportError:
    _kern = None

BESTANDEN = 0
NICHT_BESTANDEN = 1
EINGABEFEHLER = 2
LEERZEILE = 3
_AUFRUFFEHLER = -1

# Cases per call of pluvik_pruefen_viele in check_many, and calls in flight per thread: a call
# saves the GIL's hand-over for every case, the blocks in flight keep every thread busy.
_BLOCK = 128
_BLOECKE_JE_THREAD = 4

# Python keyword -> member of the options object of pluvik_oeffnen.
_GRENZEN = {"max_input": "maxInput", "max_depth": "maxDepth", "max_fields": "maxFields", "max_value": "maxValue",
            "max_line": "maxLine"}


def _als_bytes(fall):
    if type(fall) is bytes:
        return fall
    if isinstance(fall, (bytes, bytearray, memoryview)):
        return bytes(fall)
    if isinstance(fall, str):
        return fall.encode("utf-8")
    if isinstance(fall, dict):
        return json.dumps(fall, ensure_ascii=False, allow_nan=False).encode("utf-8")
    raise TypeError(f"ein Fall ist ein dict, ein JSON-Text oder bytes, nicht {type(fall).__name__!r}")


def _id_von(fall):
    """The case's "id", when it has one that can be read; only asked for a case that failed."""
    if not isinstance(fall, dict):
        try:
            fall = json.loads(_als_bytes(fall))
        except (ValueError, TypeError):
            return None
    return fall.get("id") if isinstance(fall, dict) else None


def _kerne():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


_DEKODIERER = json.JSONDecoder()


def _objekte(alles, anzahl):
    """The result objects of one block of results, each a JSON object and a newline: one pass of
    the decoder over the block's text instead of json.loads for every result, about half the time
    under the GIL. None when the block is not made of anzahl such results."""
    text = alles.decode("utf-8")
    lies = _DEKODIERER.raw_decode
    objekte, stelle, ende = [], 0, len(text)
    try:
        while stelle < ende:
            objekt, stelle = lies(text, stelle)
            if text[stelle:stelle + 1] != "\n":
                return None
            stelle += 1
            objekte.append(objekt)
    except ValueError:
        return None
    return objekte if len(objekte) == anzahl else None


class Pruefer:
    """Checks case documents (the JSON format of `pluvik check`) with the plug-in.

    plugin: path of libpluvik.so (default: the one next to the C library); feldformate: a
    field-format table replacing the bundled one (it holds for the whole process: checkers open at
    the same time must name the same table); datei: what results name a document (default "-");
    max_input, max_depth, max_fields, max_value, max_line: the limits of `pluvik check`;
    ignore_registration: also cases the plug-in did not register; felder: the fields a result
    echoes, "alle" (default), "geaendert" or "keine" (`pluvik check --felder`); feldnamen: a table
    of field labels shown beside the keys (`pluvik check --feldnamen`; a malformed one raises
    Fehler naming its line and column); abhilfe_fuer: the terms an error names its remedy in,
    "python" (default: this class's keywords) or "befehl" (the options of `pluvik check`, for a
    program that passes those on, as pluvik.dask does). One checker may be used from many threads
    at once."""

    def __init__(self, plugin=None, feldformate=None, *, datei=None, ignore_registration=False, felder=None,
                 feldnamen=None, abhilfe_fuer="python", **grenzen):
        optionen = {}
        if plugin is not None:
            optionen["plugin"] = os.fspath(plugin)
        if feldformate is not None:
            optionen["feldformate"] = os.fspath(feldformate)
        if datei is not None:
            optionen["datei"] = datei
        if ignore_registration:
            optionen["ignoreRegistration"] = True
        if felder is not None:
            optionen["felder"] = felder
        if feldnamen is not None:
            optionen["feldnamen"] = os.fspath(feldnamen)
        if abhilfe_fuer not in ("python", "befehl"):
            raise ValueError('abhilfe_fuer ist "python" oder "befehl"')
        optionen["abhilfeFuer"] = abhilfe_fuer
        for name, wert in grenzen.items():
            if name not in _GRENZEN:
                raise TypeError(f"Pruefer() kennt kein Argument {name!r}")
            if wert is not None:
                optionen[_GRENZEN[name]] = wert
        self._sperre = threading.Lock()
        self._laufend = 0
        self._schliessen = False
        self._p = None
        text = json.dumps(optionen).encode("utf-8")
        plugin_pfad = _bibliothek.plugin_neben_der_bibliothek() if _kern is not None else None
        if plugin_pfad is not None:
            try:
                self._p = _kern.Kern(plugin_pfad, text.decode("utf-8"))
            except RuntimeError as e:
                raise Fehler(str(e)) from None
            self._lib = None
            return
        self._lib = _bibliothek.bibliothek()
        fehler = ctypes.c_void_p()
        p = self._lib.pluvik_oeffnen(text, ctypes.byref(fehler))
        grund = _bibliothek.uebernimm(self._lib, fehler)
        if not p:
            raise Fehler(grund.decode("utf-8", "replace") if grund else "pluvik_oeffnen schlug fehl")
        self._p = p

    # A call in flight keeps the checker open; close() frees it when the last one is done.
    def _beginne(self):
        with self._sperre:
            if self._schliessen or not self._p:
                raise Fehler("der Prüfer ist geschlossen")
            self._laufend += 1
            return self._p

    def _ende(self):
        with self._sperre:
            self._laufend -= 1
            if self._schliessen and self._laufend == 0:
                self._frei()

    def _frei(self):
        if self._p:
            if self._lib is None:
                self._p.schliessen()
            else:
                self._lib.pluvik_schliessen(self._p)
            self._p = None

    def close(self):
        with self._sperre:
            self._schliessen = True
            if self._laufend == 0:
                self._frei()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def __del__(self):
        if getattr(self, "_p", None):
            self.close()

    def _rufe(self, funktion, *argumente):
        p = self._beginne()
        try:
            ergebnis = ctypes.c_void_p()
            laenge = ctypes.c_size_t()
            code = funktion(p, *argumente, ctypes.byref(ergebnis), ctypes.byref(laenge))
            return code, _bibliothek.uebernimm(self._lib, ergebnis, laenge)
        finally:
            self._ende()

    def _kern_rufe(self, roh, fall):
        """The result of one case through the compiled core: a dict, or bytes with roh."""
        kern = self._beginne()
        try:
            code, objekt = kern.pruefe(fall, roh)
        finally:
            self._ende()
        return _kern_ergebnis(code, objekt)

    def check_json(self, fall):
        """The result line (bytes, newline included) exactly as `pluvik check --json` writes it for
        the document; Eingabefehler for a document that cannot be used."""
        if self._lib is None:
            return _geworfen(self._kern_rufe(True, fall))
        dokument = _als_bytes(fall)
        code, text = self._rufe(self._lib.pluvik_pruefen, dokument, len(dokument))
        if code in (BESTANDEN, NICHT_BESTANDEN):
            return text
        if code == EINGABEFEHLER:
            raise Eingabefehler.aus_objekt(json.loads(text))
        raise Fehler(json.loads(text)["fehler"] if text else "pluvik_pruefen schlug fehl")

    def check(self, fall):
        """The result object (dict) of one case given as a dict, a JSON text or bytes:
        "datei", "ergebnis" (0 passed), "meldungen", "felder", "fall", as in `pluvik check --json`."""
        if self._lib is None:
            return _geworfen(self._kern_rufe(False, fall))
        return json.loads(self.check_json(fall))

    def check_line(self, zeile, datei, nummer):
        """One line of JSON Lines (bytes, without its newline) as `pluvik check --jsonl` checks
        it: (code, result line) with code 0, 1, 2 (the line's "fehler" result) or 3 for a blank line
        (result None)."""
        zeile = bytes(zeile)
        if self._lib is None:
            kern = self._beginne()
            try:
                return kern.pruefe_zeile(zeile, os.fsdecode(datei), nummer)
            except RuntimeError as e:
                raise Fehler(str(e)) from None
            finally:
                self._ende()
        code, text = self._rufe(self._lib.pluvik_pruefen_zeile, zeile, len(zeile), os.fsencode(datei), nummer)
        if code == _AUFRUFFEHLER:
            raise Fehler(json.loads(text)["fehler"] if text else "pluvik_pruefen_zeile schlug fehl")
        return code, text

    def _pruefe_viele(self, dokumente, jobs):
        """(codes, the result texts one after the other, their lengths) of documents in one call
        of pluvik_pruefen_viele, which runs without the GIL."""
        n = len(dokumente)
        feld = (ctypes.c_char_p * n)(*dokumente)
        laengen = (ctypes.c_size_t * n)(*map(len, dokumente))
        codes = (ctypes.c_int * n)()
        ergebnis_laengen = (ctypes.c_size_t * n)()
        ergebnis = ctypes.c_void_p()
        p = self._beginne()
        try:
            rc = self._lib.pluvik_pruefen_viele(p, feld, laengen, n, jobs, codes, ctypes.byref(ergebnis),
                                                ergebnis_laengen)
            if rc != 0:
                text = _bibliothek.uebernimm(self._lib, ergebnis)
                raise Fehler(json.loads(text)["fehler"] if text else "pluvik_pruefen_viele schlug fehl")
            groessen = list(ergebnis_laengen)
            alles = ctypes.string_at(ergebnis.value, sum(groessen))
            self._lib.pluvik_freigeben(ergebnis.value)
        finally:
            self._ende()
        return list(codes), alles, groessen

    def check_many(self, faelle, jobs=None, errors="raise", raw=False):
        """The results of many cases, in their order, checked on jobs threads at once (default:
        the cores this process may use). errors="raise" raises the first case's Eingabefehler after
        all are checked; errors="return" puts it into the list in the case's place. raw=True gives
        each result as the bytes of check_json instead of a dict. Each Eingabefehler carries index,
        the case's place in faelle, and id, the case's "id" when it has one.

        With the compiled core the threads read the dicts themselves and this thread builds the
        results from what they wrote. Over ctypes the cases go to the C library in blocks, each
        checked on one of jobs threads in one call of pluvik_pruefen_viele, which runs without the
        GIL; this thread meanwhile prepares the next blocks and reads the results in order. At most
        a few blocks per thread are in flight."""
        if errors not in ("raise", "return"):
            raise ValueError('errors= erwartet "raise" oder "return"')
        jobs = _kerne() if jobs is None else jobs
        if not 1 <= jobs <= 4096:
            raise ValueError("jobs ist eine Zahl von 1 bis 4096")
        faelle = list(faelle)
        if self._lib is None:
            kern = self._beginne()
            try:
                ergebnisse, fehler = kern.pruefe_viele(faelle, jobs, raw)
            finally:
                self._ende()
            # Only the cases without a result pass through Python here.
            for i, code, objekt in fehler:
                ergebnisse[i] = e = _kern_ergebnis(code, objekt)
                if isinstance(e, Eingabefehler):
                    e.index, e.id = i, _id_von(faelle[i])
            if errors == "raise" and fehler:
                raise ergebnisse[fehler[0][0]]
            return ergebnisse
        ergebnisse = []

        def sammle(gepruefter_block):
            codes, alles, groessen = gepruefter_block
            objekte = None if raw else _objekte(alles, len(codes))
            stelle = 0
            for i, (code, groesse) in enumerate(zip(codes, groessen)):
                text = alles[stelle:stelle + groesse]
                stelle += groesse
                if code in (BESTANDEN, NICHT_BESTANDEN):
                    ergebnisse.append(text if raw else objekte[i] if objekte else json.loads(text))
                elif code == EINGABEFEHLER:
                    index = len(ergebnisse)
                    ergebnisse.append(Eingabefehler.aus_objekt(objekte[i] if objekte else json.loads(text), index,
                                                               _id_von(faelle[index])))
                else:
                    raise Fehler(json.loads(text)["fehler"] if text else "pluvik_pruefen_viele schlug fehl")

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as threads:
            laufend = collections.deque()
            for anfang in range(0, len(faelle), _BLOCK):
                dokumente = [_als_bytes(f) for f in faelle[anfang:anfang + _BLOCK]]
                laufend.append(threads.submit(self._pruefe_viele, dokumente, 1))
                if len(laufend) >= _BLOECKE_JE_THREAD * jobs:
                    sammle(laufend.popleft().result())
            while laufend:
                sammle(laufend.popleft().result())
        if errors == "raise":
            for e in ergebnisse:
                if isinstance(e, Eingabefehler):
                    raise e
        return ergebnisse


def _kern_ergebnis(code, objekt):
    """A result of the compiled core: the dict or bytes, an Eingabefehler (not raised) for a case
    that cannot be used."""
    if code in (BESTANDEN, NICHT_BESTANDEN):
        return objekt
    if code == EINGABEFEHLER:
        return Eingabefehler.aus_objekt(json.loads(objekt))
    raise Fehler(objekt.decode("utf-8", "replace") if objekt else "die Prüfung schlug fehl")


def _geworfen(ergebnis):
    if isinstance(ergebnis, Eingabefehler):
        raise ergebnis
    return ergebnis


def version():
    """The version of the C library."""
    return _bibliothek.bibliothek().pluvik_version().decode("ascii")
