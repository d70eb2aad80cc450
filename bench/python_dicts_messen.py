"""check_many with dicts in and dicts out, by jobs, through the compiled core and through ctypes
alone, against the command's `-j 1` over the same cases (run by hand; a Release build):

    /usr/bin/python3 bench/python_dicts_messen.py BUILD_DIR [--faelle 100000] [--laeufe 3]

Each figure is the fastest of --laeufe runs (cases/s): other work on the machine only adds time."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def bester(laeufe, messung):
    return min(messung() for _ in range(laeufe))


def main():
    a = argparse.ArgumentParser()
    a.add_argument("bau")
    a.add_argument("--faelle", type=int, default=100_000)
    a.add_argument("--laeufe", type=int, default=3)
    a.add_argument("--jobs", default="1,4,8")
    args = a.parse_args()
    bau = os.path.abspath(args.bau)
    sys.path.insert(0, os.path.join(bau, "python"))
    import pluvik
    import pluvik.pruefer

    with tempfile.TemporaryDirectory(prefix="pluvik_dicts_") as arbeit:
        datei = os.path.join(arbeit, "faelle.jsonl")
        with open(datei, "wb") as f:
            subprocess.run([os.path.join(bau, "bin", "pluvik_bench_faelle"), "zeilen", str(args.faelle), "typisch"],
                           stdout=f, check=True)

        def befehl():
            anfang = time.perf_counter()
            subprocess.run([os.path.join(bau, "bin", "pluvik"), "check", "--jsonl", "-q", "-j", "1", datei],
                           stdout=subprocess.DEVNULL, check=False)
            return time.perf_counter() - anfang

        befehl_s = args.faelle / bester(args.laeufe, befehl)
        with open(datei, "rb") as f:
            dicts = [json.loads(z) for z in f]

    print(f"# load {os.getloadavg()[0]:.1f}; {len(dicts)} typical cases as dicts; cases/s, fastest of {args.laeufe}")
    print(f"pluvik check --jsonl -j 1: {befehl_s:,.0f}")
    kern = pluvik.pruefer._kern
    for weg, modul in (("kern", kern), ("ctypes", None)):
        pluvik.pruefer._kern = modul
        with pluvik.Pruefer() as p:
            p.check_many(dicts[:1000], jobs=2)
            eins = None
            for jobs in map(int, args.jobs.split(",")):
                def messung():
                    anfang = time.perf_counter()
                    p.check_many(dicts, jobs=jobs)
                    return time.perf_counter() - anfang
                s = len(dicts) / bester(args.laeufe, messung)
                eins = eins or s
                print(f"{weg:>6} jobs {jobs:>2}: {s:>9,.0f}  x{s / eins:.2f} of jobs 1  x{s / befehl_s:.2f} of the command")
    pluvik.pruefer._kern = kern


if __name__ == "__main__":
    main()
