#!/usr/bin/env python3
"""The batch's memory with lines far longer than real declarations: peak RSS (GNU time) and wall
time of `pluvik check --jsonl -q -j N` over generated inputs of long lines, for each -j.

- `breit`: 600 lines of about 100 KB (one field of 100,000 characters), and after every fourth a
  line of 200,000 blanks, past the --max-line of 128 KiB these runs are given;
- `gross`: 24 lines of 16 MB (16 fields of 1 MB);
- `riesig`: 12 lines of 60 MB (60 fields of 1 MB), under the default --max-line.

usage: lange_zeilen_messen.py PLUVIK [--jobs 1,8,15] [--runden 3] [--eingaben breit,gross,riesig]
                              [--arbeit DIR] [--vergleich PLUVIK2]
Each figure is the median of its rounds; rounds alternate the builds. A build without the byte
window takes a few GB for `riesig` at -j 8 (12 lines held, 8 checked at once): leave it out there.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

KOPF = ('{"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1", "finanzamtsnummer": 2801, '
        '"ordnungsbegriffArt": "S", "teil1": "2801012345678"}, "felder": {"4000101": "Holzbau GmbH", '
        '"4000201": "Hauptstraße 1", "4000401": "12345", "4000402": "Musterstadt", "4000501": "11", '
        '"4004202": "1"')


def zeile(felder, laenge):
    weitere = "".join(', "%d": "%s"' % (9000000 + i, "B" * laenge) for i in range(felder))
    return KOPF + weitere + "}}\n"


def erzeuge(arbeit, namen):
    eingaben = {}
    if "breit" in namen:
        pfad = os.path.join(arbeit, "breit.jsonl")
        with open(pfad, "w", encoding="utf-8") as f:
            for i in range(600):
                f.write(zeile(1, 100000))
                if i % 4 == 0:
                    f.write(" " * 200000 + "x\n")
        eingaben["breit"] = (pfad, ["--max-line", "131072"])
    for name, anzahl, felder in (("gross", 24, 16), ("riesig", 12, 60)):
        if name not in namen:
            continue
        pfad = os.path.join(arbeit, name + ".jsonl")
        with open(pfad, "w", encoding="utf-8") as f:
            text = zeile(felder, 1000000)
            for _ in range(anzahl):
                f.write(text)
        eingaben[name] = (pfad, [])
    return eingaben


def miss(pluvik, jobs, pfad, mehr, arbeit):
    rss_datei = os.path.join(arbeit, "rss")
    anfang = time.monotonic()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_datei, pluvik, "check", "--jsonl", "-q", "-j", str(jobs)]
                   + mehr + [pfad], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    sekunden = time.monotonic() - anfang
    with open(rss_datei, encoding="utf-8") as f:
        return int(f.read().split()[-1]), sekunden


def main():
    teile = argparse.ArgumentParser()
    teile.add_argument("pluvik")
    teile.add_argument("--jobs", default="1,8,15")
    teile.add_argument("--runden", type=int, default=3)
    teile.add_argument("--arbeit")
    teile.add_argument("--eingaben", default="breit,gross,riesig")
    teile.add_argument("--vergleich")
    a = teile.parse_args()
    arbeit = a.arbeit or tempfile.mkdtemp(prefix="pluvik_lange_zeilen_")
    try:
        eingaben = erzeuge(arbeit, a.eingaben.split(","))
        builds = [a.pluvik] + ([a.vergleich] if a.vergleich else [])
        jobs = [int(j) for j in a.jobs.split(",")]
        werte = {}
        for _ in range(a.runden):
            for name, (pfad, mehr) in eingaben.items():
                for j in jobs:
                    for b in builds:
                        werte.setdefault((name, j, b), []).append(miss(b, j, pfad, mehr, arbeit))
        print("| input | -j | " + " | ".join("%s peak MB | s" % b for b in builds) + " |")
        print("|---|---:|" + "---:|---:|" * len(builds))
        for name in eingaben:
            for j in jobs:
                teil = []
                for b in builds:
                    rss = statistics.median(r for r, _ in werte[(name, j, b)]) / 1024
                    sek = statistics.median(s for _, s in werte[(name, j, b)])
                    teil.append("%.0f | %.2f" % (rss, sek))
                print("| %s | %d | %s |" % (name, j, " | ".join(teil)))
    finally:
        if not a.arbeit:
            shutil.rmtree(arbeit)


if __name__ == "__main__":
    main()
