"""The case reader answers every document of tests/support/leser_faelle.py as the reader before it
did (tests/fixtures/leser/faelle.jsonl, written by that reader, with the texts of the one error
object: the remedy behind the text in this package's terms, not in grund): the same result (what
of it the reader decides, leser_faelle.ergebnis_kern), or the same input error with its kind,
member and position."""

import hashlib
import json
import os

import pluvik
from conftest import FIXTURES
from leser_faelle import dokumente, ergebnis_kern, sha256

ERWARTET = os.path.join(FIXTURES, "leser", "faelle.jsonl")


def _erwartet():
    with open(ERWARTET, encoding="utf-8") as f:
        return [json.loads(zeile) for zeile in f]


def _fehler(e):
    return {"text": e.text, "art": e.art, "grund": e.grund, "mitglied": e.mitglied, "zeile": e.zeile,
            "spalte": e.spalte}


class _Pruefer:
    """One checker per set of limits."""

    def __init__(self):
        self._offen = {}

    def __call__(self, grenzen):
        schluessel = json.dumps(grenzen, sort_keys=True)
        if schluessel not in self._offen:
            self._offen[schluessel] = pluvik.Pruefer(ignore_registration=True, **grenzen)
        return self._offen[schluessel]

    def schliesse(self):
        for p in self._offen.values():
            p.close()


def test_jedes_dokument_wie_vorher():
    erwartet = _erwartet()
    faelle = dokumente()
    assert len(faelle) == len(erwartet)
    pruefer = _Pruefer()
    arten = set()
    try:
        for (dokument, grenzen), soll in zip(faelle, erwartet):
            assert sha256(dokument) == soll["dokument"] and grenzen == soll["grenzen"]
            try:
                ist = {"ergebnis": ergebnis_kern(pruefer(grenzen).check_json(dokument))}
            except pluvik.Eingabefehler as e:
                ist = {"fehler": _fehler(e)}
                arten.add(e.art)
            assert {k: v for k, v in soll.items() if k in ("ergebnis", "fehler")} == ist, dokument
    finally:
        pruefer.schliesse()
    assert arten == {"json", "inhalt", "grenze"}


def _ohne_doppelte(paare):
    namen = [n for n, _ in paare]
    if len(set(namen)) != len(namen):
        raise ValueError("doppelt")
    return dict(paare)


def test_jedes_dokument_als_dict_wie_als_json():
    # A dict takes the same builder as the JSON text that json.dumps writes for it (which is what
    # a dict went through before): the same result, or the same error with its member and reason,
    # only without a position (there is no text to point into).
    assert pluvik.pruefer._kern is not None, "the compiled core was not built"
    pruefer = _Pruefer()
    verglichen = set()
    try:
        for (dokument, grenzen), soll in zip(dokumente(), _erwartet()):
            try:
                wert = json.loads(dokument.decode("utf-8"), object_pairs_hook=_ohne_doppelte)
                text = json.dumps(wert, ensure_ascii=False).encode("utf-8")
            except ValueError:
                continue
            if not isinstance(wert, dict):
                continue
            p = pruefer(grenzen)
            abhilfe = None
            try:
                als_json = {"ergebnis": json.loads(p.check_json(text))}
            except pluvik.Eingabefehler as e:
                als_json = {"fehler": _fehler(e)}
                abhilfe = e.abhilfe
            try:
                ist = {"ergebnis": p.check(wert)}
            except pluvik.Eingabefehler as e:
                ist = {"fehler": _fehler(e)}
            if "fehler" in als_json:
                f = als_json["fehler"]
                grund = f["grund"].removeprefix("kein gültiges JSON: ")
                als_json["fehler"] = {"text": "-: " + (f["mitglied"] + ": " if f["mitglied"] else "") + grund +
                                      (f" ({abhilfe})" if abhilfe else ""),
                                      "art": f["art"], "grund": grund, "mitglied": f["mitglied"], "zeile": None,
                                      "spalte": None}
            assert ist == als_json, dokument
            verglichen.add(ist["fehler"]["art"] if "fehler" in ist else "ergebnis")
    finally:
        pruefer.schliesse()
    assert verglichen == {"ergebnis", "inhalt", "grenze"}


def test_viele_dicts_wie_jedes_fuer_sich():
    # check_many reads dicts on its checking threads (while the calling thread keeps the GIL) and
    # leaves what only the interpreter reads (floats, integers beyond 64 bits, strs beyond Latin-1,
    # other kinds of names) to the calling thread: every document gives what check gives it alone,
    # with one checking thread (the calling thread reads) and with several.
    assert pluvik.pruefer._kern is not None, "the compiled core was not built"
    nach_grenzen = {}
    for dokument, grenzen in dokumente():
        try:
            wert = json.loads(dokument.decode("utf-8"), object_pairs_hook=_ohne_doppelte)
        except ValueError:
            continue
        if isinstance(wert, dict):
            nach_grenzen.setdefault(json.dumps(grenzen, sort_keys=True), (grenzen, []))[1].append(wert)
    pruefer = _Pruefer()
    verglichen = set()
    try:
        for grenzen, werte in nach_grenzen.values():
            p = pruefer(grenzen)
            einzeln = []
            for wert in werte:
                try:
                    einzeln.append(p.check(wert))
                except pluvik.Eingabefehler as e:
                    einzeln.append(_fehler(e))
            for jobs in (1, 3):
                viele = p.check_many(werte, jobs=jobs, errors="return")
                assert [_fehler(v) if isinstance(v, pluvik.Eingabefehler) else v for v in viele] == einzeln
            verglichen |= {e["art"] if "art" in e else "ergebnis" for e in einzeln}
    finally:
        pruefer.schliesse()
    assert verglichen == {"ergebnis", "inhalt", "grenze"}
