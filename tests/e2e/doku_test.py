#!/usr/bin/env python3
"""The sessions of docs/pluvik.md are what the command prints: every fenced block that starts with
"$ " is run, command by command, in a folder holding the files it names, and each command's output
(standard output, then standard error) must be the lines below it.

    doku_test.py PLUVIK_BIN QUELLE"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

PLUVIK = pathlib.Path(sys.argv[1]).resolve()
QUELLE = pathlib.Path(sys.argv[2]).resolve()

FALL = {"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}}
ZEILE = json.dumps(FALL)

# The files the sessions name, as small as shows what they show.
DATEIEN = {
    "syntax.json": b'{"unterfallart": 20,\n "zeitraum": 2008\n x}',
    "typ.json": b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": "x"}}',
    "mitglied.json": b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"angabX": "x"}}',
    "schluessel.json": b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"40x1": "a"}}',
    "doppelt.json": b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"4003701/3": "1", "4003701/03/1": "2"}}',
    "euro.json": '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "\u20ac"}}'.encode(),
    "latin1.json": '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000201": "Hauptstraße 1"}}'.encode("latin-1"),
    "andere.json": b'{"unterfallart": 21, "zeitraum": 2008}',
    "t.tsv": b"4000101\tA\t0\n4000102\tA\n",
    "zeilen.json": (ZEILE + "\n" + ZEILE + "\n").encode(),
    "liste.json": json.dumps([FALL, FALL], indent=2).encode() + b"\n",
    "tabelle.csv": "\ufeffQuelle;Id;Ergebnis\r\na.json;;bestanden\r\n".encode(),
    "utf16.json": ZEILE.encode("utf-16"),
    "faelle.jsonl": (json.dumps({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}, "felder":
                                 {"4000101": "Holzbau GmbH", "4000201": "Hauptstr. 1", "4000401": "12345",
                                  "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}}) + "\n"
                     + json.dumps({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "3"}}) + "\n"
                     + '{"unterfallart": 20, "zeitraum": 2008, "fall": }\n'
                     + "\n"
                     + json.dumps({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}, "felder":
                                   {"4000101": "Holzbau GmbH", "4000201": "Hauptstr. 1", "4000401": "12345",
                                    "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}}) + "\n").encode(),
}

# What differs from run to run.
VERAENDERLICH = [(re.compile(r"Zeit: [0-9,]+ s, [0-9]+ Fälle/s"), "Zeit: ... s, ... Fälle/s")]


def sitzungen(text):
    """(line number, [(command, [output lines])]) for every block that starts with "$ "."""
    aus = []
    zeilen = text.splitlines()
    i = 0
    while i < len(zeilen):
        if zeilen[i].startswith("```") and i + 1 < len(zeilen) and zeilen[i + 1].startswith("$ "):
            anfang, i, befehle = i + 1, i + 1, []
            while not zeilen[i].startswith("```"):
                if zeilen[i].startswith("$ "):
                    befehle.append((zeilen[i][2:], []))
                else:
                    befehle[-1][1].append(zeilen[i])
                i += 1
            aus.append((anfang + 1, befehle))
        i += 1
    return aus


def gleich(text):
    for muster, ersatz in VERAENDERLICH:
        text = muster.sub(ersatz, text)
    return text


def main():
    text = (QUELLE / "docs" / "pluvik.md").read_text(encoding="utf-8")
    gefunden = sitzungen(text)
    assert len(gefunden) >= 5, gefunden
    fehler = []
    with tempfile.TemporaryDirectory() as ordner:
        ordner = pathlib.Path(ordner)
        for name, inhalt in DATEIEN.items():
            (ordner / name).write_bytes(inhalt)
        (ordner / "B" / "bin").mkdir(parents=True)
        (ordner / "B" / "bin" / "pluvik").symlink_to(PLUVIK)
        shutil.copytree(QUELLE / "examples", ordner / "examples")
        umgebung = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        for zeile, befehle in gefunden:
            for befehl, erwartet in befehle:
                lauf = subprocess.run(["bash", "-c", befehl], cwd=ordner, capture_output=True, timeout=60,
                                      env=umgebung)
                ausgabe = (lauf.stdout + lauf.stderr).decode("utf-8", "replace")
                # The command names its own folder where the reader's build is B/.
                ausgabe = ausgabe.replace(str(PLUVIK.parent), "B/bin")
                if gleich(ausgabe).splitlines() != [gleich(z) for z in erwartet]:
                    fehler.append(f"docs/pluvik.md:{zeile}: $ {befehl}\nsteht da:\n" + "\n".join(erwartet) +
                                  "\ngibt aber:\n" + ausgabe)
    if fehler:
        print("\n\n".join(fehler))
        return 1
    print(f"{sum(len(b) for _, b in gefunden)} Befehle aus {len(gefunden)} Sitzungen wie beschrieben")
    return 0


if __name__ == "__main__":
    sys.exit(main())
