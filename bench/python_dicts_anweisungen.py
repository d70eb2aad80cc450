"""Instructions per case of check_many with dicts in and out, on the calling thread (which holds the
GIL) and on the checking threads, by callgrind (run by hand; a Release build; valgrind):

    /usr/bin/python3 bench/python_dicts_anweisungen.py BUILD_DIR [--faelle 3000] [--jobs 1,2]

Two runs under callgrind --separate-threads=yes, one with check_many over the cases and one
without it (the same loading of the cases and of the checker); their difference divided by the
cases is what check_many costs a case, the calling thread's part being the serial one."""

import argparse
import glob
import itertools
import json
import os
import subprocess
import sys
import tempfile


def lauf(bau, datei, anzahl, jobs, pruefen):
    """In the build's own process: the cases as dicts, a checker, and check_many when pruefen."""
    sys.path.insert(0, os.path.join(bau, "python"))
    import pluvik

    with open(datei, "rb") as f:
        dicts = [json.loads(z) for z in itertools.islice(f, anzahl)]
    with pluvik.Pruefer() as p:
        p.check_many(dicts[:50], jobs=jobs)
        if pruefen:
            ergebnisse = p.check_many(dicts, jobs=jobs)
            del ergebnisse


def summe(datei):
    with open(datei) as f:
        for zeile in f:
            if zeile.startswith("summary:"):
                return int(zeile.split()[1])
    raise RuntimeError(f"{datei}: keine Summe")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("bau")
    a.add_argument("--faelle", type=int, default=3000)
    a.add_argument("--jobs", default="1,2")
    a.add_argument("--lauf", nargs=3, help=argparse.SUPPRESS)
    args = a.parse_args()
    bau = os.path.abspath(args.bau)
    if args.lauf:
        lauf(bau, args.lauf[0], args.faelle, int(args.lauf[1]), args.lauf[2] == "ja")
        return
    with tempfile.TemporaryDirectory(prefix="pluvik_anweisungen_") as arbeit:
        datei = os.path.join(arbeit, "faelle.jsonl")
        with open(datei, "wb") as f:
            subprocess.run([os.path.join(bau, "bin", "pluvik_bench_faelle"), "zeilen", str(args.faelle), "typisch"],
                           stdout=f, check=True)
        print(f"# {args.faelle} typical cases as dicts; callgrind instructions per case")
        for jobs in map(int, args.jobs.split(",")):
            teile = {}
            for pruefen in ("ja", "nein"):
                aus = os.path.join(arbeit, f"cg.{jobs}.{pruefen}")
                subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes", f"--callgrind-out-file={aus}",
                                sys.executable, __file__, bau, "--faelle", str(args.faelle), "--lauf", datei, str(jobs),
                                pruefen], check=True, capture_output=True)
                aufrufer = summe(aus + "-01")
                andere = sum(summe(d) for d in glob.glob(aus + "-*") if not d.endswith("-01"))
                teile[pruefen] = (aufrufer, andere)
            aufrufer = (teile["ja"][0] - teile["nein"][0]) // args.faelle
            andere = (teile["ja"][1] - teile["nein"][1]) // args.faelle
            print(f"jobs {jobs}: calling thread {aufrufer:,}  checking threads {andere:,}")


if __name__ == "__main__":
    main()
