"""The compiled core's own promises: a result takes the case's strs but is a dict of its own, a
case changed while check_many runs still gives the result of the case as it was read, no
reference to a case is kept, and what only Python can raise is raised as it is."""

import copy
import gc
import json
import linecache
import os
import sys

import pytest

import pluvik
from conftest import EXAMPLES, pluvik as befehl

HOLZBAU = os.path.join(EXAMPLES, "holzbau-2008.json")


@pytest.fixture(autouse=True)
def kern():
    assert pluvik.pruefer._kern is not None, "the compiled core was not built"


def _faelle(anzahl):
    from faelle import erzeuge_zeilen
    faelle = []
    for zeile in erzeuge_zeilen(anzahl, 77).split(b"\n"):
        try:
            fall = json.loads(zeile)
        except ValueError:
            continue
        faelle.append(fall)
    return faelle


def _wie_der_befehl(faelle, tmp_path):
    """What `pluvik check --jsonl` answers for each case: its result without "quelle", or the
    input error's text without the file and line."""
    pfad = tmp_path / "faelle.jsonl"
    pfad.write_bytes(b"".join(json.dumps(f, ensure_ascii=False).encode("utf-8") + b"\n" for f in faelle))
    _, aus, _ = befehl("check", "--jsonl", "--quiet", "--ignore-registration", str(pfad))
    antworten = []
    for nummer, zeile in enumerate(aus.splitlines(), start=1):
        e = json.loads(zeile)
        if "fehler" in e:
            antworten.append(e["fehler"].removeprefix(f"{pfad}:{nummer}: "))
        else:
            e.pop("quelle")
            antworten.append(e)
    assert len(antworten) == len(faelle)
    return antworten


def _wie_der_kern(ergebnisse):
    return [e.text.removeprefix("-: ") if isinstance(e, pluvik.Eingabefehler)
            else {k: v for k, v in e.items() if k != "datei"} for e in ergebnisse]


def _kanonisch(fall):
    """The case with its field keys written out in full ("Feldkennung/Zeile/Instanz"), as the
    results name them."""
    felder = {}
    for schluessel, wert in fall.get("felder", {}).items():
        teile = schluessel.split("/")
        if 1 <= len(teile) <= 3 and all(t.isdigit() for t in teile):
            schluessel = "/".join([teile[0]] + [str(int(t)) for t in teile[1:]] + ["1"] * (3 - len(teile)))
        felder.setdefault(schluessel, wert)
    return dict(fall, felder=felder)


@pytest.mark.parametrize("kanonisch", [False, True], ids=["kurze schluessel", "ganze schluessel"])
def test_ergebnis_nimmt_die_strs_des_falls_ist_aber_ein_eigenes_dict(tmp_path, kanonisch):
    fall = json.load(open(HOLZBAU, encoding="utf-8"))
    if kanonisch:
        fall = _kanonisch(fall)
    original = copy.deepcopy(fall)
    [erwartet] = _wie_der_befehl([fall], tmp_path)
    with pluvik.Pruefer() as p:
        for ergebnis in [p.check(fall)] + p.check_many([fall, fall], jobs=2) + p.check_many([fall], jobs=1):
            assert _wie_der_kern([ergebnis]) == [erwartet]
            felder = ergebnis["felder"]
            assert felder is not fall["felder"]
            # An echoed field given as it is takes the case's value str, and its key too when the
            # case wrote the key in full.
            eigene = {kurz: next(k for k in felder if k.startswith(kurz)) for kurz in fall["felder"]}
            gleich = [k for k, v in fall["felder"].items() if felder[eigene[k]] == v]
            assert len(gleich) > 10 and all(felder[eigene[k]] is fall["felder"][k] for k in gleich)
            assert all(any(k is e for e in felder) for k in gleich) == kanonisch
            felder["4000101/1/1"] = "anders"
            del felder[eigene[gleich[-1]]]
            ergebnis["meldungen"].append("x")
        assert fall == original
        ergebnis = p.check(fall)
        fall["felder"][next(iter(fall["felder"]))] = "Neue Straße 1"
        fall["felder"].clear()
        assert _wie_der_kern([ergebnis]) == [erwartet]


@pytest.mark.parametrize("aendere", [
    lambda f: f["felder"].__setitem__(next(iter(f["felder"])), "geändert"),
    lambda f: f["felder"].__setitem__("4009999/1/1", "neu"),
    lambda f: f["felder"].pop(next(iter(f["felder"]))),
    lambda f: f["felder"].clear(),
    lambda f: f.__setitem__("felder", {"4000101/1/1": "anderer Fall"}),
    lambda f: f.clear(),
], ids=["wert", "neues feld", "feld weg", "felder leer", "felder ersetzt", "fall leer"])
@pytest.mark.parametrize("jobs", [1, 4])
def test_fall_geaendert_waehrend_check_many_gibt_das_gelesene(tmp_path, aendere, jobs):
    # The garbage collector runs while results are built and may run code that changes the cases
    # (a callback here, once some results are built): each case read before gives the
    # result of the case as it was read, each read after that of the changed case.
    faelle = [_kanonisch(f) for f in _faelle(400) if "felder" in f and f["felder"]]
    vorher = _wie_der_befehl(faelle, tmp_path)
    geaenderte = copy.deepcopy(faelle)
    for f in geaenderte:
        aendere(f)
    nachher = _wie_der_befehl(geaenderte, tmp_path)
    laeufe = [0]

    def waehrend(phase, info):
        # Counted from the first collection inside the core's call: reading a block makes no
        # object, so by the third the first results are being built.
        aufrufer = sys._getframe(1)
        if phase == "start" and "pruefe_viele" in linecache.getline(aufrufer.f_code.co_filename, aufrufer.f_lineno):
            laeufe[0] += 1
            if laeufe[0] == 3:
                for f in faelle:
                    aendere(f)

    schwellen = gc.get_threshold()
    with pluvik.Pruefer(ignore_registration=True, abhilfe_fuer="befehl") as p:
        gc.callbacks.append(waehrend)
        gc.set_threshold(1)
        try:
            ergebnisse = p.check_many(faelle, jobs=jobs, errors="return")
        finally:
            gc.set_threshold(*schwellen)
            gc.callbacks.remove(waehrend)
    ist = _wie_der_kern(ergebnisse)
    assert faelle == geaenderte, "the cases were not changed"
    gelesen = next((i for i, (a, b) in enumerate(zip(ist, vorher)) if a != b), len(ist))
    # At least a block was read before the first results were built.
    assert gelesen >= 32
    assert ist[gelesen:] == nachher[gelesen:]
    assert sum(1 for a, b in zip(vorher, nachher) if a != b) > len(faelle) / 2


def test_kein_verweis_auf_einen_fall_bleibt():
    faelle = _faelle(300)
    faelle.insert(7, {"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": "x"}})
    faelle.insert(9, b'{"unterfallart": 20, "zeitraum": 2008}')
    # The cases and the strs of their fields (not the strs CPython keeps once for everyone).
    dinge = faelle + [w for f in faelle if isinstance(f, dict) for w in f.get("felder", {}).values()
                      if isinstance(w, str) and len(w) > 1]
    vorher = [sys.getrefcount(d) for d in dinge]
    with pluvik.Pruefer(ignore_registration=True) as p:
        for jobs in (1, 5):
            for roh in (False, True):
                ergebnisse = p.check_many(faelle, jobs=jobs, errors="return", raw=roh)
                assert len(ergebnisse) == len(faelle)
                del ergebnisse
        with pytest.raises(TypeError):
            p.check_many(faelle[:50] + [object()] + faelle[50:], jobs=3)
        for fall in faelle[:20]:
            try:
                p.check(fall)
            except pluvik.Eingabefehler:
                pass
        del fall
    gc.collect()
    assert [sys.getrefcount(d) for d in dinge] == vorher


@pytest.mark.parametrize("wert, fehler, nennt", [
    (object(), TypeError, "ein Wert vom Typ 'object'"),
    ("\ud800", UnicodeEncodeError, "surrogates not allowed"),
    (float("nan"), ValueError, "die Zahl nan hat in JSON keine Schreibweise"),
    ({1.5j: 1}, TypeError, "ein Mitgliedsname ist ein str, int, float, bool oder None, nicht 'complex'"),
])
@pytest.mark.parametrize("jobs", [1, 4])
def test_was_nur_python_liest_wirft_was_python_wirft(wert, fehler, nennt, jobs):
    faelle = _faelle(200)
    schlecht = copy.deepcopy(faelle[60])
    schlecht["felder"]["4000101/1/1"] = wert
    with pluvik.Pruefer(ignore_registration=True) as p:
        with pytest.raises(fehler, match=nennt):
            p.check(schlecht)
        with pytest.raises(fehler, match=nennt):
            p.check_many(faelle[:60] + [schlecht] + faelle[60:], jobs=jobs, errors="return")
        # The checker stays usable.
        assert p.check_many(faelle, jobs=jobs, errors="return") == p.check_many(faelle, jobs=2, errors="return")


@pytest.mark.parametrize("jobs", [1, 4])
def test_ein_signal_unterbricht_check_many(jobs):
    # A signal's handler runs between two blocks of cases and its exception ends the run. The
    # kernel sends the signal (an interval timer), whoever holds the GIL; raw results make no
    # dicts, so that no garbage collection runs code of its own that would take the signal first.
    import signal

    class Unterbrochen(Exception):
        pass

    def handler(nummer, rahmen):
        raise Unterbrochen()

    # The last case stops a run that goes on to it, so the signal's exception would come second.
    faelle = _faelle(500) * 100 + [object()]
    vorher = signal.signal(signal.SIGALRM, handler)
    try:
        with pluvik.Pruefer(ignore_registration=True) as p:
            signal.setitimer(signal.ITIMER_REAL, 0.02)
            with pytest.raises(Unterbrochen) as e:
                p.check_many(faelle, jobs=jobs, errors="return", raw=True)
            assert e.value.__context__ is None
            # The checker stays usable.
            assert len(p.check_many(faelle[:50], jobs=jobs, errors="return")) == 50
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, vorher)
