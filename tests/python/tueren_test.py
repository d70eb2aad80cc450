"""The same bad documents through every door: the command (`pluvik check --json`, `--jsonl`), the
service (`pluvik serve`, /v1/check and /v1/batch), the C interface (libpluvikc through ctypes) and
the Python package. Each answers with the one error object: the same members and values, the
remedy in its own terms."""

import ctypes
import json
import os
import urllib.parse

import pytest

import pluvik
from pluvik import _bibliothek
from conftest import pluvik as befehl
from fehler_objekte import ABHILFEN, MITGLIEDER, fuer_tuer, zeilen_fuer_tuer

# Children get no sanitizer runtime preloaded; this process has its own already.
os.environ.pop("LD_PRELOAD", None)
from serve_hilfe import Dienst, pluvik_check  # noqa: E402

GRENZEN = {"max_input": 4000, "max_depth": 4, "max_value": 200}
SCHALTER = ["--max-input", "4000", "--max-depth", "4", "--max-value", "200"]
C_OPTIONEN = {"maxInput": 4000, "maxDepth": 4, "maxValue": 200}

FALL = {"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}, "felder": {"4000101": "Holzbau GmbH"}}
ZEILE = json.dumps(FALL, ensure_ascii=False)

# name -> the bad document; together they reach every kind of input error and every format mix-up.
DOKUMENTE = {
    "leer.json": b"",
    "syntax.json": b'{"unterfallart": 20,\n  "zeitraum" 2008}',
    "mitglied.json": b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeX": 1}}',
    "typ.json": b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": "x"}}',
    "schluessel.json": b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"40x1": "a"}}',
    "doppelt.json": b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"4003701/3": "1", "4003701/03/1": "2"}}',
    "euro.json": '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "\u20ac"}}'.encode(),
    "latin1.json": '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "Müller"}}'.encode("latin-1"),
    "ersatz.json": '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "M\ufffdller"}}'.encode(),
    "jahr.json": b'{"unterfallart": 20, "zeitraum": 2011}',
    "tief.json": b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"vordrucke": [[[["x"]]]]}}',
    "lang.json": b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "' + b"x" * 201 + b'"}}',
    "zeilen.json": (ZEILE + "\n" + ZEILE + "\n").encode(),
    "liste.json": json.dumps([FALL, FALL], indent=2).encode(),
    "tabelle.csv": "\ufeffQuelle;Id;Ergebnis\r\na.json;;bestanden\r\n".encode(),
    "utf16.json": ZEILE.encode("utf-16"),
    "gross.json": b" " * 4001,
}


@pytest.fixture(scope="module")
def dienst():
    d = Dienst(*SCHALTER)
    yield d
    assert d.beende() == 0


def befehl_objekt(name, dokument, tmp_path):
    (tmp_path / name).write_bytes(dokument)
    status, aus, err = befehl("check", "--json", *SCHALTER, str(tmp_path / name))
    assert status == 2, err
    objekt = json.loads(aus)
    # Named as the other doors name it.
    pfad = str(tmp_path / name)
    assert objekt["datei"] == pfad and objekt["fehler"].startswith(pfad)
    assert err == "pluvik: " + objekt["fehler"] + "\n"
    objekt = {k: (v.replace(pfad, name, 1) if isinstance(v, str) else v) for k, v in objekt.items()}
    return objekt


def c_objekt(name, dokument):
    lib = _bibliothek.bibliothek()
    fehler = ctypes.c_void_p()
    p = lib.pluvik_oeffnen(json.dumps({"datei": name, **C_OPTIONEN}).encode(), ctypes.byref(fehler))
    assert p, _bibliothek.uebernimm(lib, fehler)
    try:
        ergebnis, laenge = ctypes.c_void_p(), ctypes.c_size_t()
        assert lib.pluvik_pruefen(p, dokument, len(dokument), ctypes.byref(ergebnis), ctypes.byref(laenge)) == 2
        return json.loads(_bibliothek.uebernimm(lib, ergebnis, laenge))
    finally:
        lib.pluvik_schliessen(p)


def python_objekt(name, dokument):
    with pluvik.Pruefer(datei=name, **GRENZEN) as p:
        with pytest.raises(pluvik.Eingabefehler) as e:
            p.check(dokument)
    assert str(e.value) == e.value.text
    return e.value.objekt()


@pytest.mark.parametrize("name", sorted(DOKUMENTE))
def test_ein_fehlerobjekt_auf_jeder_tuer(name, dienst, tmp_path):
    dokument = DOKUMENTE[name]
    erwartet = befehl_objekt(name, dokument, tmp_path)
    status, kopf, koerper = dienst.pruefe(dokument, urllib.parse.quote(name))
    objekte = {"dienst": json.loads(koerper), "c": c_objekt(name, dokument), "python": python_objekt(name, dokument)}
    assert set(erwartet) == MITGLIEDER
    for tuer, objekt in objekte.items():
        assert objekt == fuer_tuer(erwartet, tuer), tuer
    assert status == {"zuGross": 413, "nichtRegistriert": 422}.get(erwartet["art"], 400)
    assert kopf["content-type"] == "application/json"
    # A remedy is named in each door's own words, and only the remedy differs.
    if erwartet["abhilfe"]:
        assert erwartet["abhilfe"] in ABHILFEN
        for tuer, objekt in objekte.items():
            assert objekt["fehler"].endswith(f" ({objekt['abhilfe']})")
            ohne = objekt["fehler"][:-len(objekt["abhilfe"]) - 3]
            assert ohne == erwartet["fehler"][:-len(erwartet["abhilfe"]) - 3], tuer


def test_jede_art_und_jede_abhilfe_kommt_vor(tmp_path):
    arten, abhilfen = set(), set()
    for name, dokument in DOKUMENTE.items():
        objekt = befehl_objekt(name, dokument, tmp_path)
        arten.add(objekt["art"])
        abhilfen.add(objekt["abhilfe"])
    assert arten == {"json", "inhalt", "grenze", "zuGross", "nichtRegistriert"}
    assert {"--ignore-registration prüft den Fall trotzdem", "--max-depth setzt die Grenze", "als UTF-8 speichern",
            "mit --jsonl prüfen", "jq -c '.[]' macht daraus JSON Lines für --jsonl"} <= abhilfen


def test_eine_fehlerzeile_auf_jeder_tuer(dienst):
    """The same lines of JSON Lines: `pluvik check --jsonl`, /v1/batch, pluvik_pruefen_zeile and
    Pruefer.check_line give the same result lines, each error line's remedy in its own terms."""
    zeilen = [ZEILE.encode()] + [d.replace(b"\n", b" ") for n, d in sorted(DOKUMENTE.items())
                                 if n not in ("utf16.json", "leer.json", "gross.json")] + [b"{", b"[" + ZEILE.encode() + b"]"]
    text = b"\n".join(zeilen) + b"\n"
    _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--stdin-name", "z.jsonl", *SCHALTER], text)
    assert erwartet.count(b'"fehler"') == len(zeilen) - 1
    status, _, koerper = dienst.anfrage("POST", "/v1/batch/z.jsonl", text, {"Content-Type": "application/x-ndjson"})
    assert status == 200 and koerper == zeilen_fuer_tuer(erwartet, "dienst")
    with pluvik.Pruefer(**GRENZEN) as p:
        aus = b"".join(p.check_line(zeile, "z.jsonl", nummer)[1] for nummer, zeile in enumerate(zeilen, start=1))
    assert aus == zeilen_fuer_tuer(erwartet, "python")
    lib = _bibliothek.bibliothek()
    fehler = ctypes.c_void_p()
    c = lib.pluvik_oeffnen(json.dumps(C_OPTIONEN).encode(), ctypes.byref(fehler))
    assert c, _bibliothek.uebernimm(lib, fehler)
    try:
        aus = b""
        for nummer, zeile in enumerate(zeilen, start=1):
            ergebnis, laenge = ctypes.c_void_p(), ctypes.c_size_t()
            lib.pluvik_pruefen_zeile(c, zeile, len(zeile), b"z.jsonl", nummer, ctypes.byref(ergebnis),
                                     ctypes.byref(laenge))
            aus += _bibliothek.uebernimm(lib, ergebnis, laenge)
    finally:
        lib.pluvik_schliessen(c)
    assert aus == zeilen_fuer_tuer(erwartet, "c")
