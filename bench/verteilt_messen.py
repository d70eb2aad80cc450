#!/usr/bin/python3
"""The C interface, the Python package and the routes beyond one process, measured on this machine
(never part of the tests):

  1. pluvik_bench's CSchnittstelle benchmarks: pluvik_pruefen against the command's in-process
     read + validate + write, from 1, 2, 4 and 8 threads;
  2. Python: Pruefer.check_many over the typical case, 1 and N threads, against the C figures of
     step 1: results as dicts, as dicts without the echoed fields (felder="keine"), as raw bytes;
  3. one JSON Lines file of generated typical cases: `pluvik check --jsonl -j N` alone, GNU parallel
     --pipe over `-j 1` processes (the README's recipe), and `python3 -m pluvik.dask --workers N`
     (with the cluster's start, and its own time for the run); the Dask output is compared with the
     command's byte for byte.

usage: /usr/bin/python3 bench/verteilt_messen.py BUILD_DIR [--faelle N] [--python-faelle N]
       [--jobs N] [--laeufe N] [--ohne-verteilt]   (--ohne-verteilt: steps 1 and 2 only)
BUILD_DIR should be a Release build (scripts/bench.sh makes one in build-bench/)."""

import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def bester(laeufe, messung):
    """The fastest of several runs: other work on the machine only adds time."""
    return min(messung() for _ in range(laeufe))


def uhr(befehl, **kwargs):
    anfang = time.perf_counter()
    subprocess.run(befehl, check=False, **kwargs)
    return time.perf_counter() - anfang


def c_figuren(bau):
    lauf = subprocess.run([os.path.join(bau, "bin", "pluvik_bench"), "--benchmark_filter=CSchnittstelle",
                           "--benchmark_repetitions=5", "--benchmark_format=json", "--benchmark_min_time=0.5"],
                          capture_output=True, text=True, check=True)
    figuren = {}
    for b in json.loads(lauf.stdout)["benchmarks"]:
        # The fastest repetition; the aggregates' "min" is that of every counter, the rate's too.
        if b.get("run_type") == "iteration":
            name = b["run_name"]
            figuren[name] = max(figuren.get(name, 0), b["Faelle_s"])
    return figuren


# What check_many hands back: (name, options of the checker, raw=).
PYTHON_FORMEN = (("dicts", {}, False), ("dicts, felder=keine", {"felder": "keine"}, False), ("raw bytes", {}, True))


def python_figuren(bau, zeilen, jobs, laeufe):
    sys.path.insert(0, os.path.join(bau, "python"))
    import pluvik

    figuren = {}
    for form, optionen, roh in PYTHON_FORMEN:
        with pluvik.Pruefer(**optionen) as p:
            p.check_many(zeilen[:1000], jobs=jobs)  # warm
            for j in sorted({1, 4, 8, jobs} & set(range(1, jobs + 1))):
                def messung():
                    anfang = time.perf_counter()
                    p.check_many(zeilen, jobs=j, raw=roh)
                    return time.perf_counter() - anfang
                figuren[(j, form)] = len(zeilen) / bester(laeufe, messung)
    return figuren


def main():
    a = argparse.ArgumentParser()
    a.add_argument("bau")
    a.add_argument("--faelle", type=int, default=1_000_000)
    a.add_argument("--python-faelle", type=int, default=100_000)
    a.add_argument("--jobs", type=int, default=os.cpu_count())
    a.add_argument("--laeufe", type=int, default=3)
    a.add_argument("--ohne-verteilt", action="store_true")
    args = a.parse_args()
    bau = os.path.abspath(args.bau)
    pluvik_bin = os.path.join(bau, "bin", "pluvik")
    n = args.jobs

    print(f"# machine: {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}; jobs {n}")
    c = c_figuren(bau)
    print("\n# C interface, typical case (fastest of 5 repetitions), cases/s")
    print(f"{'threads':>8} {'pluvik_pruefen':>15} {'in-process':>12} {'cost C/in-process':>18}")
    for t in sorted({1, 2, 4, 8, os.cpu_count()}):
        cc = c.get(f"CSchnittstelle/typisch/pluvik_pruefen/real_time/threads:{t}")
        ip = c.get(f"CSchnittstelle/typisch/imProzess/real_time/threads:{t}")
        if cc and ip:
            print(f"{t:>8} {cc:>15.0f} {ip:>12.0f} {ip / cc:>18.2f}")
    print("# goal: the C call costs at most 1.2x the in-process read + validate + write")

    arbeit = tempfile.mkdtemp(prefix="pluvik_verteilt_")
    try:
        datei = os.path.join(arbeit, "faelle.jsonl")
        with open(datei, "wb") as f:
            subprocess.run([os.path.join(bau, "bin", "pluvik_bench_faelle"), "zeilen", str(args.faelle), "typisch"],
                           stdout=f, check=True)
        with open(datei, "rb") as f:
            zeilen = [next(f).rstrip(b"\n") for _ in range(min(args.python_faelle, args.faelle))]

        py = python_figuren(bau, zeilen, n, args.laeufe)
        print(f"\n# Python check_many over {len(zeilen)} typical cases (fastest of {args.laeufe}), cases/s "
              "and against the C interface at as many threads")
        print(f"{'threads':>8} {'C':>10}" + "".join(f" {form:>20} {'/C':>5}" for form, _, _ in PYTHON_FORMEN))
        for j in sorted({j for j, _ in py}):
            cc = c.get(f"CSchnittstelle/typisch/pluvik_pruefen/real_time/threads:{j}")
            zeile = f"{j:>8} {cc if cc else '-':>10.0f}" if cc else f"{j:>8} {'-':>10}"
            for form, _, _ in PYTHON_FORMEN:
                zeile += f" {py[(j, form)]:>20.0f} {py[(j, form)] / cc if cc else float('nan'):>5.2f}"
            print(zeile)
        print("# goal: check_many at least 0.5 of the C interface's throughput")
        if args.ohne_verteilt:
            return

        referenz = os.path.join(arbeit, "referenz.jsonl")
        mb = os.path.getsize(datei) / 1e6

        def befehl():
            with open(referenz, "wb") as aus:
                return uhr([pluvik_bin, "check", "--jsonl", "--quiet", "-j", str(n), datei], stdout=aus)
        t_befehl = bester(args.laeufe, befehl)

        rezept = (f"parallel --will-cite --pipe -N 1000 -k -j {n} '{pluvik_bin} check --jsonl --quiet --exit-zero -j 1 "
                  f"--stdin-name {datei} --first-line $(( ({{#}}-1)*1000+1 )) -' < {datei} > {arbeit}/parallel.jsonl")
        t_parallel = bester(args.laeufe, lambda: uhr(rezept, shell=True, executable="/bin/bash"))
        parallel_gleich = filecmp.cmp(referenz, os.path.join(arbeit, "parallel.jsonl"), shallow=False)

        umgebung = {**os.environ, "PYTHONPATH": os.path.join(bau, "python")}
        dask_zeiten = []

        def dask_lauf():
            ausgabe = os.path.join(arbeit, "dask")
            shutil.rmtree(ausgabe, ignore_errors=True)
            anfang = time.perf_counter()
            subprocess.run([sys.executable, "-m", "pluvik.dask", datei, ausgabe, "--workers", str(n)],
                           env=umgebung, check=False, capture_output=True)
            gesamt = time.perf_counter() - anfang
            dask_zeiten.append(gesamt)
            return gesamt
        t_dask = bester(args.laeufe, dask_lauf)
        with open(os.path.join(arbeit, "dask.jsonl"), "wb") as aus:
            for teil in sorted(os.listdir(os.path.join(arbeit, "dask"))):
                with open(os.path.join(arbeit, "dask", teil), "rb") as ein:
                    shutil.copyfileobj(ein, aus)
        dask_gleich = filecmp.cmp(referenz, os.path.join(arbeit, "dask.jsonl"), shallow=False)

        # The run alone, on a cluster already up.
        sys.path.insert(0, os.path.join(bau, "python"))
        import logging

        import pluvik.dask
        from distributed import Client, LocalCluster
        with LocalCluster(n_workers=n, threads_per_worker=1, processes=True, dashboard_address=None,
                          silence_logs=logging.ERROR) as cluster, Client(cluster) as client:
            def nur_lauf():
                ausgabe = os.path.join(arbeit, "dask2")
                shutil.rmtree(ausgabe, ignore_errors=True)
                anfang = time.perf_counter()
                pluvik.dask.check_jsonl([datei], ausgabe, client)
                return time.perf_counter() - anfang
            t_dask_lauf = bester(args.laeufe, nur_lauf)

        print(f"\n# {args.faelle} typical cases ({mb:.0f} MB) on one machine, fastest of {args.laeufe} runs")
        print(f"{'route':<46} {'seconds':>8} {'cases/s':>10} {'same bytes':>11}")
        print(f"{'pluvik check --jsonl -j ' + str(n):<46} {t_befehl:>8.2f} {args.faelle / t_befehl:>10.0f} {'-':>11}")
        print(f"{'GNU parallel --pipe -N 1000 -j ' + str(n) + ' (-j 1 each)':<46} {t_parallel:>8.2f} "
              f"{args.faelle / t_parallel:>10.0f} {str(parallel_gleich):>11}")
        print(f"{'python3 -m pluvik.dask --workers ' + str(n):<46} {t_dask:>8.2f} {args.faelle / t_dask:>10.0f} "
              f"{str(dask_gleich):>11}")
        print(f"{'  the same, cluster already up':<46} {t_dask_lauf:>8.2f} {args.faelle / t_dask_lauf:>10.0f}")
    finally:
        shutil.rmtree(arbeit, ignore_errors=True)


if __name__ == "__main__":
    main()
