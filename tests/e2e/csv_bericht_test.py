"""pluvik check --csv: the report read back with Python's csv module, as a spreadsheet would.

usage: csv_bericht_test.py PLUVIK FIXTURES
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

pluvik, fixtures = sys.argv[1], sys.argv[2]


def fall(id_, felder):
    basis = {"4000101": "Holzbau GmbH", "4000201": "Hauptstraße 1", "4000401": "12345",
             "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}
    basis.update(felder)
    return {"unterfallart": 20, "zeitraum": 2005, "id": id_,
            "fall": {"vorsatzCode": "1", "finanzamtsnummer": 2801, "ordnungsbegriffArt": "S",
                     "teil1": "2801012345678"},
            "felder": basis}


with tempfile.TemporaryDirectory() as ordner:
    eingabe = os.path.join(ordner, "faelle.jsonl")
    with open(eingabe, "w", encoding="utf-8") as f:
        f.write(json.dumps(fall("sauber", {})) + "\n")
        f.write(json.dumps(fall('A;17 "Nord"\nzweite Zeile', {"4003701/3": "20000"})) + "\n")
        f.write(json.dumps(fall("=SUMME(A1)", {"4003601": "60.000,00", "4003501": "90000"})) + "\n")
        f.write("{kaputt\n")
    bericht = os.path.join(ordner, "befunde.csv")
    lauf = subprocess.run([pluvik, "check", "--jsonl", "--quiet", "--csv", bericht, eingabe],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    assert lauf.returncode == 2, lauf
    roh = open(bericht, "rb").read()
    assert roh.startswith(b"\xef\xbb\xbf"), roh[:10]
    # CR LF ends every line; the id's own line break is inside its cells.
    ohneId = roh.replace(b"\nzweite Zeile", b"")
    assert ohneId.count(b"\n") == ohneId.count(b"\r\n"), roh
    with open(bericht, encoding="utf-8-sig", newline="") as f:
        zeilen = list(csv.reader(f, delimiter=";"))
    kopf, daten = zeilen[0], zeilen[1:]
    assert kopf == ["Quelle", "Id", "Ergebnis", "Fehlernummer", "Feld", "Wert", "Herkunft", "Text"], kopf
    assert all(len(z) == 8 for z in daten), daten
    quelle = eingabe + ":"
    assert daten[0] == [quelle + "1", "sauber", "bestanden", "", "", "", "", ""], daten[0]
    zweiter = [z for z in daten if z[0] == quelle + "2"]
    assert [z[3] for z in zweiter] == ["40026", "40170", "40191", "40201"], zweiter
    assert zweiter[0][1] == 'A;17 "Nord"\nzweite Zeile', zweiter[0][1]
    assert zweiter[0][2] == "nicht bestanden"
    # The cells hold the reported field's value and origin, the text what was found and expected,
    # and the values it does not state itself.
    assert zweiter[2][4:7] == ["4003701 Zeile 03", "20000", "eingegeben"], zweiter[2]
    assert zweiter[2][7] == "4003701 liegt in Zeile 03 mit 20.000 unter dem Mindestbetrag von 25.565", zweiter[2][7]
    assert zweiter[1][7] == "4003701 ist in Zeile 03 angegeben, aber 4003601 fehlt (Zeile 03: 20.000)", zweiter[1][7]
    # From 2005 the run computes 4003702 before the rules: nobody entered the value reported.
    assert zweiter[3][4:7] == ["4003702", "20000", "berechnet"], zweiter[3]
    assert zweiter[3][7] == ("Die aus 4003701 berechnete Summe 4003702 liegt mit 20.000 unter dem Mindestbetrag "
                             "von 25.565"), zweiter[3][7]
    dritter = [z for z in daten if z[0] == quelle + "3"]
    # A formula would run in the spreadsheet: it stays text. The notice carries the value as given.
    assert all(z[1] == "'=SUMME(A1)" for z in dritter), dritter
    hinweise = [z for z in dritter if z[3] == "Hinweis"]
    assert len(hinweise) == 1, dritter
    assert hinweise[0][4:7] == ["4003601", "60.000,00", "eingegeben"], hinweise
    assert hinweise[0][7].startswith('"60.000,00" ist keine ganze Zahl'), hinweise[0][7]
    fehler = daten[-1]
    assert fehler[0] == quelle + "4" and fehler[2] == "Eingabefehler", fehler
    assert fehler[7] == quelle + "4:2: kein gültiges JSON: Syntaxfehler", fehler
    # Every case of the run is in the report, in input order.
    assert [z[0] for z in daten][0] == quelle + "1" and daten[-1][0] == quelle + "4"
print("CSV gelesen: ok")
