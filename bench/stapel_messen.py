#!/usr/bin/env python3
"""The batch end to end: `pluvik check --jsonl -j N` against N independent `-j 1` processes over a
share of the cases each, all at once, to /dev/null and to a file; then -j N to a file and to a pipe
for the choice of the default -j; the write calls of a run to a file; the peak RSS.

Rounds alternate the variants, so that load coming and going on the machine touches all of them
alike; every figure is the median of its rounds, the ratio of CPU times the median of each round's
own ratio. CPU is user + system time of the processes (wait4), so what running in one process
costs shows as CPU per case against the processes'. "sleeps" are voluntary context switches: a
thread that waits for work, for a result or on a lock.

usage: stapel_messen.py PLUVIK FAELLE.JSONL [--jobs 1,2,4,8,15] [--abtastung 8,12,14,15]
                        [--runden 5] [--arbeit DIR] [--kurz KURZ.JSONL] [--vergleich PLUVIK2]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def starte(befehl, ziel, rss_datei):
    """Starts befehl with stdout to ziel: None for /dev/null, a path, or "pipe" (read by cat).

    GNU time reports the peak RSS: a process started from here would inherit this interpreter's
    (the kernel keeps the highest mark across exec)."""
    leser = None
    if ziel == "pipe":
        r, w = os.pipe()
        leser = subprocess.Popen(["cat"], stdin=r, stdout=subprocess.DEVNULL)
        os.close(r)
        aus = w
    elif ziel is None:
        aus = os.open(os.devnull, os.O_WRONLY)
    else:
        aus = os.open(ziel, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    prozess = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_datei] + befehl, stdout=aus,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    os.close(aus)
    return prozess, leser, rss_datei


def warte(gestartet):
    """Waits for every process; answers (cpu seconds, peak rss kb, worst exit status, voluntary
    context switches)."""
    cpu, rss, status, wechsel = 0.0, 0, 0, 0
    for prozess, leser, rss_datei in gestartet:
        _, st, nutzung = os.wait4(prozess.pid, 0)
        prozess.returncode = os.waitstatus_to_exitcode(st)
        cpu += nutzung.ru_utime + nutzung.ru_stime
        wechsel += nutzung.ru_nvcsw
        with open(rss_datei, encoding="utf-8") as f:
            rss = max(rss, int(f.read().split()[-1]))
        status = max(status, prozess.returncode)
        if leser:
            leser.wait()
    return cpu, rss, status, wechsel


def lauf(befehle, ziele, arbeit):
    """Runs the commands at once; answers (wall seconds, cpu seconds, peak rss kb, voluntary
    context switches: a thread that sleeps on a lock or for work)."""
    # The last run's output goes before the clock starts: freeing a large file takes time.
    for ziel in ziele:
        if ziel not in (None, "pipe") and os.path.exists(ziel):
            os.unlink(ziel)
    anfang = time.monotonic()
    gestartet = [starte(b, z, os.path.join(arbeit, f"rss{i}")) for i, (b, z) in enumerate(zip(befehle, ziele))]
    cpu, rss, status, wechsel = warte(gestartet)
    wand = time.monotonic() - anfang
    if status not in (0, 1):
        sys.exit(f"stapel_messen: {befehle[0]} ended with status {status}")
    return wand, cpu, rss, wechsel


def teile(datei, n, arbeit):
    """The input cut into n shares of whole lines, of nearly equal length."""
    ordner = os.path.join(arbeit, f"teile{n}")
    if not os.path.isdir(ordner):
        os.mkdir(ordner)
        subprocess.run(["split", "-n", f"l/{n}", "-d", "-a", "3", datei, os.path.join(ordner, "t")], check=True)
    return sorted(os.path.join(ordner, t) for t in os.listdir(ordner) if re.fullmatch(r"t\d+", t))


def schreibaufrufe(befehl, ziel, arbeit):
    """write/writev calls of one run to ziel (strace; only those calls are stopped)."""
    if not shutil.which("strace"):
        return None
    protokoll = os.path.join(arbeit, "strace.txt")
    s = ["strace", "-f", "--seccomp-bpf", "-e", "trace=write,writev,pwrite64,pwritev", "-c", "-o", protokoll]
    lauf([s + befehl], [ziel], arbeit)
    with open(protokoll, encoding="utf-8") as f:
        for zeile in f:
            teil = zeile.split()
            if teil and teil[-1] == "total":
                return int(teil[3])
    return 0


def median(werte):
    return statistics.median(werte)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("pluvik")
    p.add_argument("faelle")
    kerne = len(os.sched_getaffinity(0))
    standard = sorted({j for j in (1, 2, 4, 8) if j < kerne} | {kerne})
    p.add_argument("--jobs", default=",".join(map(str, standard)))
    p.add_argument("--abtastung", default=",".join(map(str, sorted({max(1, kerne - d) for d in (3, 2, 1, 0)}))),
                   help="-j values compared to a file and to a pipe")
    p.add_argument("--runden", type=int, default=5)
    p.add_argument("--arbeit")
    p.add_argument("--kurz", help="a tenth of the cases, for the peak RSS")
    p.add_argument("--vergleich", help="another pluvik, measured in the same rounds (e.g. a build of the "
                                       "state before a change)")
    a = p.parse_args()
    jobs = [int(j) for j in a.jobs.split(",")]
    abtastung = [int(j) for j in a.abtastung.split(",")]
    arbeit = a.arbeit or tempfile.mkdtemp(prefix="pluvik-stapel-")
    os.makedirs(arbeit, exist_ok=True)
    with open(a.faelle, "rb") as f:
        faelle = sum(1 for zeile in f if zeile.strip())
    programme = [a.pluvik] + ([a.vergleich] if a.vergleich else [])
    ausgabe = os.path.join(arbeit, "aus.jsonl")

    print(f"# {faelle} cases, {os.path.getsize(a.faelle) / 1e6:.0f} MB; {kerne} cores available; "
          f"medians of {a.runden} alternating rounds")

    # (program, N, "j" or "p", destination) -> [(wall, cpu, rss)]
    messung = {}

    def miss(schluessel, befehle, ziele):
        messung.setdefault(schluessel, []).append(lauf(befehle, ziele, arbeit))

    for _ in range(a.runden):
        for n in jobs:
            anteile = teile(a.faelle, n, arbeit)
            for ziel in ("null", "datei"):
                for prog in programme:
                    basis = [prog, "check", "--jsonl", "--quiet"]
                    miss((prog, n, "j", ziel), [basis + ["-j", str(n), a.faelle]],
                         [None if ziel == "null" else ausgabe])
                    if n > 1:
                        miss((prog, n, "p", ziel), [basis + ["-j", "1", t] for t in anteile],
                             [None if ziel == "null" else t + ".aus" for t in anteile])
        for j in abtastung:
            for ziel in ("datei", "pipe"):
                for prog in programme:
                    miss((prog, j, "j", ziel), [[prog, "check", "--jsonl", "--quiet", "-j", str(j), a.faelle]],
                         [ausgabe if ziel == "datei" else "pipe"])

    def wert(schluessel, i):
        return median([m[i] for m in messung[schluessel]])

    def us(schluessel):
        return wert(schluessel, 1) * 1e6 / faelle

    for prog in programme:
        print()
        print(f"## {prog}")
        for ziel, titel in (("null", "to /dev/null"), ("datei", "to a file")):
            print()
            print(f"{titel}: -j N against N independent -j 1 processes over 1/N each")
            print()
            print("| N | -j N s | N procs s | -j N CPU us/case | procs CPU us/case | CPU -j N / procs "
                  "| -j N sleeps | procs sleeps |")
            print("|---:|---:|---:|---:|---:|---:|---:|---:|")
            for n in jobs:
                j, pr = (prog, n, "j", ziel), (prog, n, "p", ziel)
                if n == 1:
                    pr = j
                # Each round's own ratio: -j N and the processes ran minutes apart at most, so the
                # load of the machine in that round touches both.
                verhaeltnis = median([mj[1] / mp[1] for mj, mp in zip(messung[j], messung[pr])])
                print(f"| {n} | {wert(j, 0):.2f} | {wert(pr, 0):.2f} | {us(j):.1f} | {us(pr):.1f} "
                      f"| {verhaeltnis:.3f} | {wert(j, 3):.0f} | {wert(pr, 3):.0f} |")
        print()
        print("| -j | to a file s | to a pipe s |")
        print("|---:|---:|---:|")
        for j in abtastung:
            print(f"| {j} | {wert((prog, j, 'j', 'datei'), 0):.2f} | {wert((prog, j, 'j', 'pipe'), 0):.2f} |")

        j = max(jobs)
        basis = [prog, "check", "--jsonl", "--quiet"]
        aufrufe = schreibaufrufe(basis + ["-j", str(j), a.faelle], ausgabe, arbeit)
        groesse = os.path.getsize(ausgabe)
        print()
        if aufrufe is None:
            print("- write calls: strace is not installed")
        else:
            print(f"- write calls, -j {j} to a file: {aufrufe} for {groesse / 1e6:.0f} MB "
                  f"({groesse / 1024 / max(aufrufe, 1):.0f} KiB per call)")
        rss = wert((prog, j, "j", "datei"), 2)
        zeile = f"- peak RSS, -j {j}: {rss / 1024:.1f} MB over {faelle} cases"
        if a.kurz:
            _, _, rss_kurz, _ = lauf([basis + ["-j", str(j), a.kurz]], [None], arbeit)
            zeile += f", {rss_kurz / 1024:.1f} MB over a tenth of them"
        print(zeile)
    if not a.arbeit:
        shutil.rmtree(arbeit)


if __name__ == "__main__":
    main()
