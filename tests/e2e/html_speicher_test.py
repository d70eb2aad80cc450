"""pluvik check --jsonl --html over 100,000 cases keeps its memory bounded: the peak RSS of the run
is about that of a run over 10,000, and the page holds the details of --html-max cases only, with
the summary over all of them. Bounded, not timed.

usage: html_speicher_test.py PLUVIK
"""
import json
import os
import re
import subprocess
import sys
import tempfile

pluvik = sys.argv[1]


def faelle(anzahl):
    """Clean cases, cases with findings, with notices, with header errors, and bad lines."""
    basis = {"4000101": "Holzbau GmbH", "4000201": "Hauptstraße 1", "4000401": "12345",
             "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}
    arten = [{}, {"4003701/3": "20000", "4003701/17": "30000"}, {"4003601": "60 000", "4003501": "abc"},
             {"4001302": "1", "4000501": "12"}, {"4002801": "1000", "4002803": "1", "4002807": "1401"}]
    for i in range(anzahl):
        if i % 97 == 96:
            yield "{kaputt"
            continue
        felder = dict(basis)
        felder.update(arten[i % len(arten)])
        yield json.dumps({"unterfallart": 20, "zeitraum": 2002 + i % 8, "id": i,
                          "fall": {"vorsatzCode": "2" if i % 13 == 0 else "1", "finanzamtsnummer": 2801,
                                   "ordnungsbegriffArt": "S", "teil1": "2801012345678"},
                          "felder": felder})


def lauf(ordner, anzahl):
    eingabe = os.path.join(ordner, "faelle-%d.jsonl" % anzahl)
    with open(eingabe, "w", encoding="utf-8") as f:
        for zeile in faelle(anzahl):
            f.write(zeile + "\n")
    bericht = os.path.join(ordner, "bericht-%d.html" % anzahl)
    # Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB before it is reused,
    # which would measure the sanitizer; a small one measures the program.
    umgebung = dict(os.environ)
    umgebung["ASAN_OPTIONS"] = ":".join(filter(None, [umgebung.get("ASAN_OPTIONS"), "quarantine_size_mb=4"]))
    prozess = subprocess.Popen([pluvik, "check", "--jsonl", "--quiet", "-j", "4", "--html", bericht, eingabe],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=umgebung)
    _, status, nutzung = os.wait4(prozess.pid, 0)
    prozess.returncode = os.waitstatus_to_exitcode(status)
    assert prozess.returncode == 2, prozess.returncode
    return nutzung.ru_maxrss, bericht


with tempfile.TemporaryDirectory() as ordner:
    klein, _ = lauf(ordner, 10000)
    gross, bericht = lauf(ordner, 100000)
    print("peak RSS: 10,000 cases %d KB, 100,000 cases %d KB" % (klein, gross))
    # Ten times the cases, not ten times the memory: a little more for the longer scratch file's
    # buffers and the summary's counters at most.
    assert gross < klein * 1.25 + 4096, (klein, gross)
    seite = open(bericht, encoding="utf-8").read()
    assert seite.count('<section class="fall ') == 10000, seite.count('<section class="fall ')
    kacheln = re.findall(r'<li><label for="[^"]+"><span class="anzahl">([\d.]+)</span>([^<]+)</label></li>', seite)
    zahlen = {name: int(wert.replace(".", "")) for wert, name in kacheln}
    assert zahlen["Fälle"] == 100000, zahlen
    assert zahlen["Eingabefehler"] == 100000 // 97, zahlen
    assert zahlen["bestanden"] + zahlen["nicht bestanden"] + zahlen["Eingabefehler"] == 100000, zahlen
    assert "die übrigen 90.000 sind nur in der Zusammenfassung gezählt" in seite
    assert len(os.listdir(ordner)) == 4, os.listdir(ordner)  # no scratch file left behind
print("HTML über 100.000 Fälle: ok")
