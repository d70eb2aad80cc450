"""Case documents that take the reader down every path it has: cut off at each byte, a byte
replaced, every member and field given every kind of value, keys in every spelling, repeated
members and fields, limits just passed, and several faults in one document, so that which error
comes first is pinned too. The same seed gives the same documents.

    python3 leser_faelle.py AUSGABE.jsonl [PYTHONPATH]    (PLUVIK_BIBLIOTHEK names the libpluvikc to ask)

writes a line per document with what the C interface answered for it: {"dokument" (the SHA-256 of
its bytes), "grenzen", "ergebnis" (the SHA-256 of the result line) or "fehler" (the error
object's "fehler")}, in the order of dokumente()."""

import hashlib
import json
import random
import sys

GRUND = {"unterfallart": 20, "zeitraum": 2008,
         "fall": {"vorsatzCode": "1", "finanzamtsnummer": 2801, "ordnungsbegriffArt": "S", "teil1": "2801012345678",
                  "angabeF": 1, "angabeM": "M7", "ersterZeitpunkt": "2009-05-04T10:20:30",
                  "datenLieferant": ["Steuerbüro", "Lindenallee 4", "70173", "Stuttgart"], "vordrucke": ["GewSt1A"]},
         "felder": {"4000101/1/1": "Holzbau GmbH", "4000201": "Hauptstraße 12", "4000401/1/1": "70173",
                    "4000402/1/1": "Stuttgart", "4000501/1/1": "11", "4004202/1/1": "1", "4003701/3/1": "30300",
                    "4003701/12/1": 30400, "0200003/12/2": "abc"}}

WERTE = ['"x"', '""', "0", "1", "-7", "2147483648", "-2147483649", "9223372036854775808", "18446744073709551616",
         "-9223372036854775809", "1.5", "2008.0", "1e3", "true", "false", "null", "[]", '["a"]', "{}", '{"a": 1}',
         '"\u20ac"', '"\\u00e4"', '"\\u20ac"', '"a\\nb"', '"\xc3"', '"\xff\xfe"', '"2009-05-04T10:20:30"',
         '"2009-13-04T10:20:30"', '"YY"', '"YYYYZZ"', '"20"', '"GewSt"', "20", "99", "200841"]
SCHLUESSEL = ["4003701", "4003701/3", "4003701/03/1", "4003701/0/0", "4003701/0", "0/1/1", "4003701/1/1/1",
              "a/1", "4003701//1", "4003701/", "/1", "", "4003701/2147483647/1", "4003701/2147483648/1",
              "\\u0034003701/1/1", "40037\u00e401", "4003701 /1", "4003701/1/1 ", "04003701/1/1", "4000101",
              "4000101/1", "4000101/01/01", "00000000000000000001/1/1", "4003701/99/1", "4003701/100/1"]
NAMEN = ["unterfallart", "zeitraum", "zeitraumFormat", "fall", "felder", "id", "zeitraun", "Felder", "x",
         "fall.teil1", "\\u0066elder", "f\u00e4ll"]
FALL_NAMEN = ["vorsatzCode", "finanzamtsnummer", "ordnungsbegriffArt", "teil1", "teil2", "teil3", "angabeA",
              "angabeB", "angabeE", "angabeF", "angabeG", "angabeI", "angabeL", "angabeM", "ersterZeitpunkt",
              "zweiterZeitpunkt", "datenLieferant", "vordrucke", "angabeX", "angabef", "teil4"]
GRENZEN = [{}, {"max_fields": 3}, {"max_fields": 9}, {"max_value": 4}, {"max_value": 12}, {"max_depth": 2},
           {"max_depth": 3}]


def _json(wert):
    return json.dumps(wert, ensure_ascii=False)


def _objekt(paare):
    return "{" + ", ".join(f"{_json(n) if not n.startswith('#') else n[1:]}: {w}" for n, w in paare) + "}"


def _paare(dokument):
    """The document as a list of (name, JSON text) at its top, "fall" and "felder" as lists too."""
    oben = []
    for name, wert in dokument.items():
        if name in ("fall", "felder"):
            oben.append((name, [(n, _json(w)) for n, w in wert.items()]))
        else:
            oben.append((name, _json(wert)))
    return oben


def _text(oben):
    teile = []
    for name, wert in oben:
        teile.append((name, _objekt(wert) if isinstance(wert, list) else wert))
    return _objekt(teile)


def _roh(name):
    """A name written as it stands (escapes kept), as the generator's '#' names are."""
    return "#" + '"' + name + '"'


def _veraendere(w, oben):
    """One fault or oddity somewhere in the document, in place."""
    art = w.randrange(9)
    teil = w.choice([i for i, (n, v) in enumerate(oben) if isinstance(v, list)] or [None])
    if art == 0:  # a top member's value
        i = w.randrange(len(oben))
        oben[i] = (oben[i][0], w.choice(WERTE))
    elif art == 1 and teil is not None:  # a member's value in fall or felder
        liste = oben[teil][1]
        if liste:
            j = w.randrange(len(liste))
            liste[j] = (liste[j][0], w.choice(WERTE))
    elif art == 2 and teil is not None:  # a name in fall or felder
        liste = oben[teil][1]
        vorrat = SCHLUESSEL if oben[teil][0] == "felder" else FALL_NAMEN
        liste.insert(w.randrange(len(liste) + 1), (_roh(w.choice(vorrat)), w.choice(WERTE[:8])))
    elif art == 3:  # a top member added, maybe a second one of a name
        oben.insert(w.randrange(len(oben) + 1), (_roh(w.choice(NAMEN)), w.choice(WERTE + ['{"4000101": "y"}'])))
    elif art == 4 and teil is not None:  # a member repeated
        liste = oben[teil][1]
        if liste:
            liste.insert(w.randrange(len(liste) + 1), w.choice(liste))
    elif art == 5:  # a member dropped
        del oben[w.randrange(len(oben))]
    elif art == 6 and teil is not None:  # a value nested deeper
        liste = oben[teil][1]
        if liste:
            j = w.randrange(len(liste))
            liste[j] = (liste[j][0], w.choice(['[[["x"]]]', '{"a": {"b": [1]}}', '{"a": 1, "b": 2, "c": 3, "d": 4}']))
    elif art == 7 and teil is not None:  # many fields
        liste = oben[teil][1]
        for k in range(w.randrange(1, 12)):
            liste.append((f"40090{k:02d}", _json(str(k))))
    else:  # the members of fall or felder in another order
        if teil is not None:
            w.shuffle(oben[teil][1])


def dokumente(saat=23):
    """(document bytes, limits) pairs."""
    w = random.Random(saat)
    grund = _text(_paare(GRUND)).encode("utf-8")
    faelle = [(grund, {}), (b"\xef\xbb\xbf" + grund, {}), (b"", {}), (b"[]", {}), (b'"x"', {}), (b"{}", {})]
    for ende in range(0, len(grund), 3):
        faelle.append((grund[:ende], {}))
    for _ in range(150):
        stelle = w.randrange(len(grund))
        ersatz = w.choice([b'"', b"\\", b"{", b"}", b"[", b"]", b",", b":", b"1", b"a", b"\xff", b"\xc3", b" ", b"\n"])
        faelle.append((grund[:stelle] + ersatz + grund[stelle + 1:], {}))
    for _ in range(1400):
        oben = _paare(GRUND)
        for _ in range(w.choice([1, 1, 1, 2, 2, 3, 4])):
            _veraendere(w, oben)
        text = _text(oben)
        if w.randrange(10) == 0:
            text = text.replace(", ", ",\n ")
        faelle.append((text.encode("utf-8"), w.choice(GRENZEN) if w.randrange(4) == 0 else {}))
    return faelle


def sha256(daten):
    return hashlib.sha256(daten).hexdigest()[:16]


def ergebnis_kern(zeile):
    """What of a result line the reader decides: the outcome, each report's number and fields, the
    fields and the header after the run; not the texts and values the writer words around them."""
    ergebnis = json.loads(zeile)
    kern = {k: ergebnis[k] for k in ("datei", "id", "ergebnis", "registriert", "felder", "fall") if k in ergebnis}
    kern["meldungen"] = [[m["fehlernummer"], m["felder"]] for m in ergebnis["meldungen"]]
    return sha256(json.dumps(kern, sort_keys=True).encode("utf-8"))


def main():
    sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else "python")
    import pluvik
    pruefer = {}
    with open(sys.argv[1], "w", encoding="utf-8") as aus:
        for dokument, grenzen in dokumente():
            schluessel = json.dumps(grenzen, sort_keys=True)
            if schluessel not in pruefer:
                pruefer[schluessel] = pluvik.Pruefer(ignore_registration=True, **grenzen)
            zeile = {"dokument": sha256(dokument), "grenzen": grenzen}
            try:
                zeile["ergebnis"] = ergebnis_kern(pruefer[schluessel].check_json(dokument))
            except pluvik.Eingabefehler as e:
                zeile["fehler"] = {"text": e.text, "art": e.art, "grund": e.grund, "mitglied": e.mitglied,
                                   "zeile": e.zeile, "spalte": e.spalte}
            aus.write(json.dumps(zeile, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
