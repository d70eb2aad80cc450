"""The case reader answers every document of tests/support/leser_faelle.py as the reader before it
did (tests/fixtures/leser/faelle.jsonl, written by that reader): the same result line, or the same
input error with its kind, member and position."""

import hashlib
import json
import os

import pluvik
from conftest import FIXTURES
from leser_faelle import dokumente, sha256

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
                ist = {"ergebnis": sha256(pruefer(grenzen).check_json(dokument))}
            except pluvik.Eingabefehler as e:
                ist = {"fehler": _fehler(e)}
                arten.add(e.art)
            assert {k: v for k, v in soll.items() if k in ("ergebnis", "fehler")} == ist, dokument
    finally:
        pruefer.schliesse()
    assert arten == {"json", "inhalt", "grenze"}
