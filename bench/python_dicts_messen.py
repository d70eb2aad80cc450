"""check_many with dicts in and dicts out, by jobs, through the compiled core and through ctypes
alone, against the command's `-j 1` over the same cases (run by hand; Release builds):

    /usr/bin/python3 bench/python_dicts_messen.py BUILD_DIR [--vergleich OTHER_BUILD_DIR]
        [--faelle 30000] [--laeufe 5] [--jobs 1,4,8] [--wege kern,ctypes]

Each round measures every build once, one after the other (each in a process of its own, as both
are the package pluvik), so that the builds see the same load; the figures are the medians over
--laeufe rounds (cases/s), with the fastest beside them. "gc" is the share of the time the
interpreter's garbage collector took during check_many (gc.callbacks): with the cases' dicts all
alive it walks them again and again as the results pile up, whichever way the results are made."""

import argparse
import gc
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def runde(bau, datei, jobs_liste, wege):
    """In the build's own process: {weg: {jobs: (cases/s, gc share)}} for one round."""
    sys.path.insert(0, os.path.join(bau, "python"))
    import pluvik
    import pluvik.pruefer

    with open(datei, "rb") as f:
        dicts = [json.loads(z) for z in f]
    gc_zeit = [0.0, 0.0]

    def messe_gc(phase, info):
        if phase == "start":
            gc_zeit[1] = time.perf_counter()
        else:
            gc_zeit[0] += time.perf_counter() - gc_zeit[1]

    kern = pluvik.pruefer._kern
    ergebnis = {}
    for weg in wege:
        pluvik.pruefer._kern = kern if weg == "kern" else None
        if weg == "kern" and kern is None:
            continue
        ergebnis[weg] = {}
        with pluvik.Pruefer() as p:
            p.check_many(dicts[:1000], jobs=2)
            for jobs in jobs_liste:
                gc_zeit[0] = 0.0
                gc.callbacks.append(messe_gc)
                anfang = time.perf_counter()
                p.check_many(dicts, jobs=jobs)
                dauer = time.perf_counter() - anfang
                gc.callbacks.remove(messe_gc)
                ergebnis[weg][jobs] = (len(dicts) / dauer, gc_zeit[0] / dauer)
    pluvik.pruefer._kern = kern
    return ergebnis


def main():
    a = argparse.ArgumentParser()
    a.add_argument("bau")
    a.add_argument("--vergleich", help="a second build, measured in the same rounds")
    a.add_argument("--faelle", type=int, default=30_000)
    a.add_argument("--laeufe", type=int, default=5)
    a.add_argument("--jobs", default="1,4,8")
    a.add_argument("--wege", default="kern,ctypes")
    a.add_argument("--runde", help=argparse.SUPPRESS)
    args = a.parse_args()
    jobs_liste = [int(j) for j in args.jobs.split(",")]
    wege = args.wege.split(",")
    if args.runde:
        print(json.dumps(runde(os.path.abspath(args.bau), args.runde, jobs_liste, wege)))
        return

    bauten = [os.path.abspath(args.bau)] + ([os.path.abspath(args.vergleich)] if args.vergleich else [])
    with tempfile.TemporaryDirectory(prefix="pluvik_dicts_") as arbeit:
        datei = os.path.join(arbeit, "faelle.jsonl")
        with open(datei, "wb") as f:
            subprocess.run([os.path.join(bauten[0], "bin", "pluvik_bench_faelle"), "zeilen", str(args.faelle),
                            "typisch"], stdout=f, check=True)
        befehl, messungen, lasten = {b: [] for b in bauten}, {b: [] for b in bauten}, []
        for _ in range(args.laeufe):
            lasten.append(os.getloadavg()[0])
            for bau in bauten:
                anfang = time.perf_counter()
                subprocess.run([os.path.join(bau, "bin", "pluvik"), "check", "--jsonl", "-q", "-j", "1", datei],
                               stdout=subprocess.DEVNULL, check=False)
                befehl[bau].append(args.faelle / (time.perf_counter() - anfang))
                kind = subprocess.run([sys.executable, __file__, bau, "--runde", datei, "--jobs", args.jobs,
                                       "--wege", args.wege], capture_output=True, text=True, check=True)
                messungen[bau].append(json.loads(kind.stdout))

    print(f"# load {min(lasten):.1f} to {max(lasten):.1f}; {args.faelle} typical cases as dicts; cases/s, median of "
          f"{args.laeufe} rounds (fastest in brackets)")
    for bau in bauten:
        b = statistics.median(befehl[bau])
        print(f"{bau}\n  pluvik check --jsonl -j 1: {b:,.0f} ({max(befehl[bau]):,.0f})")
        for weg in wege:
            if weg not in messungen[bau][0]:
                continue
            eins = None
            for jobs in jobs_liste:
                werte = [m[weg][str(jobs)][0] for m in messungen[bau]]
                anteil = statistics.median(m[weg][str(jobs)][1] for m in messungen[bau])
                s = statistics.median(werte)
                eins = eins or s
                print(f"  {weg:>6} jobs {jobs:>2}: {s:>9,.0f} ({max(werte):>9,.0f})  x{s / eins:.2f} of jobs 1  "
                      f"x{s / b:.2f} of the command  gc {100 * anteil:.0f}%")


if __name__ == "__main__":
    main()
