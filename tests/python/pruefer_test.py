"""pluvik.Pruefer answers with what `pluvik check --json` writes, from one thread and from many."""

import json
import os

import pytest

import pluvik
from conftest import EXAMPLES, FIXTURES, fall_dateien, pluvik as befehl
from fehler_objekte import fuer_tuer, zeilen_fuer_tuer

HOLZBAU = os.path.join(EXAMPLES, "holzbau-2008.json")


@pytest.fixture(autouse=True, params=["kern", "ctypes"])
def weg(request, monkeypatch):
    """Every test on both paths: the compiled core, and ctypes alone as where the core is missing."""
    if request.param == "ctypes":
        monkeypatch.setattr(pluvik.pruefer, "_kern", None)
    else:
        assert pluvik.pruefer._kern is not None, "the compiled core was not built"
    return request.param


def _ohne_quelle(ergebnis):
    ergebnis = dict(ergebnis)
    ergebnis.pop("quelle", None)
    ergebnis.pop("datei", None)
    return ergebnis


@pytest.mark.parametrize("felder", ["alle", "geaendert", "keine"])
def test_dicts_wie_die_ergebniszeilen_des_befehls(tmp_path, felder, weg):
    from faelle import erzeuge_zeilen
    dokumente = []
    for nummer, zeile in enumerate(erzeuge_zeilen(3000, 1234).split(b"\n")):
        try:
            dokument = json.loads(zeile)
        except ValueError:
            continue
        if nummer % 3 == 0:
            dokument["id"] = nummer if nummer % 2 else f"fall-{nummer}"
        if nummer % 97 == 0:
            dokument["id"] = 10 ** 25 + nummer
        dokumente.append(dokument)
    pfad = tmp_path / "faelle.jsonl"
    pfad.write_bytes(b"".join(json.dumps(d, ensure_ascii=False).encode("utf-8") + b"\n" for d in dokumente))
    _, aus, _ = befehl("check", "--jsonl", "--quiet", "--felder", felder, "--ignore-registration", str(pfad))
    erwartet = [json.loads(z) for z in aus.splitlines()]
    assert len(erwartet) == len(dokumente)
    with pluvik.Pruefer(felder=felder, ignore_registration=True) as p:
        ist = p.check_many(dokumente, jobs=4, errors="return")
        # One checking thread (the calling thread reads the dicts itself) gives the same.
        eins = p.check_many(dokumente, jobs=1, errors="return")
        assert [x.text if isinstance(x, pluvik.Eingabefehler) else x for x in eins] == \
            [x.text if isinstance(x, pluvik.Eingabefehler) else x for x in ist]
        einzeln = []
        for d in dokumente[:300]:
            try:
                einzeln.append(_ohne_quelle(p.check(d)))
            except pluvik.Eingabefehler as f:
                einzeln.append(f.text)
    for nummer, (e, i) in enumerate(zip(erwartet, ist), start=1):
        if "fehler" in e:
            # The same member and reason; the command names its file and line, the dict "-".
            assert isinstance(i, pluvik.Eingabefehler) and i.art == "inhalt", (e, i)
            assert e["fehler"] == f"{pfad}:{nummer}: {i.mitglied}: {i.grund}" and i.text.startswith("-: ")
        else:
            assert _ohne_quelle(i) == _ohne_quelle(e)
    assert einzeln == [x.text if isinstance(x, pluvik.Eingabefehler) else _ohne_quelle(x) for x in ist[:300]]
    ergebnisse = [e for e in erwartet if "fehler" not in e]
    assert sum(1 for e in ergebnisse if e["ergebnis"] == 0) > 100
    assert sum(1 for e in ergebnisse if e["meldungen"] and any("werte" in m for m in e["meldungen"])) > 100
    assert sum(1 for e in ergebnisse if e.get("hinweise")) > 10
    assert sum(1 for e in ergebnisse if "id" in e) > 500
    assert any(e.get("id") == 10 ** 25 for e in ergebnisse) or any(isinstance(e.get("id"), int) and e["id"] > 2 ** 64
                                                                   for e in ergebnisse)


@pytest.mark.parametrize("ohne_registrierung", [False, True])
def test_jeder_fall_wie_der_befehl_ihn_schreibt(ohne_registrierung):
    ergebnisse = fehler = 0
    for datei in fall_dateien():
        with pluvik.Pruefer(datei=datei, ignore_registration=ohne_registrierung) as p:
            schalter = ["--ignore-registration"] if ohne_registrierung else []
            status, aus, err = befehl("check", "--json", *schalter, datei)
            text = open(datei, "rb").read()
            if status == 2:
                with pytest.raises(pluvik.Eingabefehler) as e:
                    p.check(text)
                # The command's error object, the remedy in the package's terms.
                objekt = json.loads(aus)
                assert "pluvik: " + objekt["fehler"] + "\n" == err, datei
                assert e.value.objekt() == fuer_tuer(objekt, "python"), datei
                assert e.value.datei == datei and e.value.fehler == e.value.text
                fehler += 1
            else:
                assert p.check_json(text) == aus, datei
                assert p.check(text) == json.loads(aus)
                assert p.check(text.decode("utf-8")) == json.loads(aus)
                ergebnisse += 1
    assert ergebnisse > 20 and fehler >= 3


def test_ein_dict_ist_ein_fall():
    dokument = json.load(open(HOLZBAU, encoding="utf-8"))
    with pluvik.Pruefer(datei=HOLZBAU) as p:
        _, aus, _ = befehl("check", "--json", HOLZBAU)
        assert p.check(dokument) == json.loads(aus)
        with pytest.raises(TypeError):
            p.check(["kein", "Fall"])


@pytest.mark.parametrize("dokument, art, mitglied, zeile, spalte", [
    (b"", "json", None, 1, 1),
    (b'{"unterfallart": 20,\n "zeitraum" 2008}', "json", None, 2, 13),
    (b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": "x"}}', "inhalt", "fall.angabeF", None, None),
    (b'{"unterfallart": 20, "zeitraum": 2011}', "nichtRegistriert", None, None, None),
    (b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "\xe2\x82\xac"}}', "inhalt",
     'felder."4000101"', None, None),
])
def test_eingabefehler_mit_art_mitglied_und_position(dokument, art, mitglied, zeile, spalte):
    with pluvik.Pruefer() as p:
        with pytest.raises(pluvik.Eingabefehler) as e:
            p.check(dokument)
    f = e.value
    assert (f.art, f.mitglied, f.zeile, f.spalte) == (art, mitglied, zeile, spalte)
    assert f.text.startswith("-:") and str(f) == f.text and f.grund
    assert isinstance(f, ValueError) and isinstance(f, pluvik.Fehler)


def test_check_many_nennt_index_und_id():
    faelle = [{"unterfallart": 20, "zeitraum": 2008, "id": "A-1"},
              {"unterfallart": 20, "zeitraum": 2008, "id": "A-2", "fall": {"angabeF": "x"}},
              b'{"unterfallart": 20, "zeitraum": 2011, "id": 17}',
              '{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeX": 1}}',
              b'{"id": "B-9", "unterfallart": 20,']
    with pluvik.Pruefer() as p:
        ergebnisse = p.check_many(faelle, jobs=2, errors="return")
        with pytest.raises(pluvik.Eingabefehler) as erster:
            p.check_many(faelle, jobs=2)
    assert isinstance(ergebnisse[0], dict)
    fehler = ergebnisse[1:]
    assert [(f.index, f.id, f.art) for f in fehler] == [(1, "A-2", "inhalt"), (2, 17, "nichtRegistriert"),
                                                         (3, None, "inhalt"), (4, None, "json")]
    assert fehler[1].abhilfe == "ignore_registration=True prüft den Fall trotzdem"
    assert fehler[1].text.endswith("(ignore_registration=True prüft den Fall trotzdem)")
    assert (erster.value.index, erster.value.id) == (1, "A-2")


def test_check_many_behaelt_die_reihenfolge(tmp_jsonl):
    zeilen = [z for z in open(tmp_jsonl("viele.jsonl", 3000, 4711), "rb").read().split(b"\n") if z.strip()]
    with pluvik.Pruefer() as p:
        einzeln = []
        for z in zeilen:
            try:
                einzeln.append(p.check(z))
            except pluvik.Eingabefehler as e:
                einzeln.append(e.text)
        for jobs in (1, 3, 8):
            viele = p.check_many(zeilen, jobs=jobs, errors="return")
            assert [v.text if isinstance(v, pluvik.Eingabefehler) else v for v in viele] == einzeln
        roh = p.check_many(zeilen[:200], jobs=4, errors="return", raw=True)
        assert [json.loads(r) for r in roh if isinstance(r, bytes)] == [e for e in einzeln[:200] if isinstance(e, dict)]
        # "raise" raises the first bad case's error, after all are checked.
        erster = next(e for e in einzeln if isinstance(e, str))
        with pytest.raises(pluvik.Eingabefehler) as e:
            p.check_many(zeilen, jobs=8)
        assert e.value.text == erster
        assert e.value.index == einzeln.index(erster)
        assert p.check_many([], jobs=4) == []
        with pytest.raises(ValueError):
            p.check_many(zeilen, errors="ignore")
    assert sum(1 for e in einzeln if isinstance(e, dict) and e["ergebnis"] == 0) > 100
    assert sum(1 for e in einzeln if isinstance(e, dict) and e["ergebnis"] != 0) > 100
    assert sum(1 for e in einzeln if isinstance(e, str)) > 10


def test_zeilen_wie_json_lines_des_befehls(tmp_jsonl):
    pfad = tmp_jsonl("zeilen.jsonl", 2000, 99)
    status, aus, _ = befehl("check", "--jsonl", "--quiet", pfad)
    assert status == 2
    text = open(pfad, "rb").read()
    # In the command's terms (as pluvik.dask checks) byte for byte its output; in the package's own
    # the same with each remedy named as a keyword.
    for abhilfe_fuer, erwartet in [("befehl", aus), ("python", zeilen_fuer_tuer(aus, "python"))]:
        ergebnis, leere = [], 0
        with pluvik.Pruefer(abhilfe_fuer=abhilfe_fuer) as p:
            for nummer, zeile in enumerate(text.split(b"\n")[:-1], start=1):
                code, ausgabe = p.check_line(zeile, pfad, nummer)
                if code == pluvik.LEERZEILE:
                    assert ausgabe is None
                    leere += 1
                else:
                    ergebnis.append(ausgabe)
            with pytest.raises(pluvik.Fehler):
                p.check_line(b"{}", pfad, 0)
        assert leere > 0
        assert b"".join(ergebnis) == erwartet, abhilfe_fuer
    assert b"ignore_registration=True" in zeilen_fuer_tuer(aus, "python")


@pytest.mark.parametrize("block, anzahl, objekte", [
    (b'{"a":1}\n{"b":"\xc3\xa4"}\n', 2, [{"a": 1}, {"b": "\u00e4"}]),
    (b"", 0, []),
    (b'{"a":1}\n{"b":2}', 2, None),       # the last newline missing
    (b'{"a":1} {"b":2}\n', 2, None),      # two results in one line
    (b'{"a":1}\n', 2, None),              # fewer results than codes
    (b'{"a":1}\n{"b":\n', 2, None),      # cut short
])
def test_ein_block_von_ergebnissen_in_einem_durchgang(block, anzahl, objekte):
    # check_many reads a whole block with one pass of the decoder; anything else than one object
    # and a newline per result falls back to reading each result by itself.
    from pluvik.pruefer import _objekte
    assert _objekte(block, anzahl) == objekte


@pytest.mark.parametrize("felder", ["alle", "geaendert", "keine"])
def test_felder_wie_der_befehl(felder):
    with pluvik.Pruefer(datei=HOLZBAU, felder=felder) as p:
        _, aus, _ = befehl("check", "--json", "--felder", felder, HOLZBAU)
        assert p.check_json(open(HOLZBAU, "rb").read()) == aus
        assert p.check_many([open(HOLZBAU, "rb").read()] * 3, jobs=2) == [json.loads(aus)] * 3


@pytest.mark.parametrize("argumente, nennt", [
    ({"plugin": "/nicht/da/libpluvik.so"}, "Plug-in /nicht/da/libpluvik.so lässt sich nicht laden"),
    ({"feldformate": os.path.join(FIXTURES, "cli", "feldformate_kaputt.tsv")}, "feldformate_kaputt.tsv:"),
    ({"max_depth": 5000}, "optionen.maxDepth"),
    ({"max_input": 0}, "optionen.maxInput"),
    ({"felder": "alles"}, "optionen.felder"),
])
def test_unbrauchbare_optionen(argumente, nennt):
    with pytest.raises(pluvik.Fehler) as e:
        pluvik.Pruefer(**argumente)
    assert nennt in str(e.value)


def test_unbekanntes_argument():
    with pytest.raises(TypeError):
        pluvik.Pruefer(max_tiefe=3)


def test_feldformate_gelten_fuer_den_prozess():
    tabelle = os.path.join(FIXTURES, "stufen", "feldformate.tsv")
    fall = os.path.join(FIXTURES, "stufen", "formal_2005.json")
    _, aus, _ = befehl("check", "--json", "--feldformate", tabelle, fall)
    with pluvik.Pruefer(feldformate=tabelle, datei=fall) as p:
        assert p.check_json(open(fall, "rb").read()) == aus
        with pytest.raises(pluvik.Fehler, match="anderen Feldformat-Tabelle"):
            pluvik.Pruefer()
    pluvik.Pruefer().close()


def test_feldnamen_wie_beim_befehl(tmp_path):
    tabelle = os.path.join(FIXTURES, "feldnamen", "namen.tsv")
    fall = os.path.join(os.path.dirname(HOLZBAU), "schreinerei-2006-befunde.json")
    _, aus, _ = befehl("check", "--json", "--feldnamen", tabelle, fall)
    with pluvik.Pruefer(feldnamen=tabelle, datei=fall) as p:
        assert p.check_json(open(fall, "rb").read()) == aus
        meldungen = p.check(open(fall, "rb").read())["meldungen"]
    assert [m["text"] for m in meldungen][1] == "Pflichtfeld 4000402 (Ort) fehlt"
    assert meldungen[2]["felder"][0]["name"] == "Feld A"
    kaputt = tmp_path / "namen.tsv"
    kaputt.write_bytes(b"4000402\tOrt\n4000402\tStadt\n")
    with pytest.raises(pluvik.Fehler) as e:
        pluvik.Pruefer(feldnamen=kaputt)
    assert str(e.value) == str(kaputt) + ":2:1: Feldkennung 4000402 doppelt (zuerst in Zeile 1) (Feldnamen-Tabelle)"


def test_geschlossener_pruefer():
    p = pluvik.Pruefer()
    p.close()
    p.close()
    with pytest.raises(pluvik.Fehler, match="geschlossen"):
        p.check(open(HOLZBAU, "rb").read())


def test_version():
    assert pluvik.version() == os.environ["PLUVIK_VERSION"]
