#!/usr/bin/env python3
"""CPU per request of pluvik serve against the same case in a batch: `pluvik check --jsonl -j 1`
over N typical cases (CPU per case from wait4), then `wrk` over keep-alive connections against
POST /v1/check with the typical case, the service's CPU (user and system from /proc, without
wrk's) divided by the requests, for each threads:connections pair; and GET /v1/health at the same
pairs, what any request costs the service (reading, answering, the kernel's loopback) with
nothing to check. Rounds alternate the builds and the variants, and each figure is the median over
the rounds, the ratio the median of each round's own ratio, so that load coming and going on the
shared machine touches all alike. Loopback only; every wait is bounded.

usage: dienst_cpu_messen.py PLUVIK [--vergleich PLUVIK] [--runden 5] [--sekunden 5] [--faelle 100000]
                            [--paare 1:16,1:1,8:4,8:64] [--ohne-boden]

PLUVIK's folder must hold pluvik_bench_faelle (a build with PLUVIK_BENCH=ON); wrk is a Debian package.
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRIST = 120


def laden():
    with open("/proc/loadavg", encoding="ascii") as f:
        return " ".join(f.read().split()[:3])


def stapel_cpu(pluvik, faelle, anzahl):
    """CPU microseconds per case of `pluvik check --jsonl -q -j 1` over the file."""
    vorher = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([pluvik, "check", "--jsonl", "--quiet", "-j", "1", faelle], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=FRIST * 5, check=False)
    nachher = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (nachher.ru_utime - vorher.ru_utime) + (nachher.ru_stime - vorher.ru_stime)
    return cpu * 1e6 / anzahl


def cpu_von(pid):
    """User and system seconds of the process so far."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        teile = f.read().rsplit(")", 1)[1].split()
    takt = os.sysconf("SC_CLK_TCK")
    return int(teile[11]) / takt, int(teile[12]) / takt


class Dienst:
    def __init__(self, pluvik, threads, arbeit):
        self.protokoll = open(os.path.join(arbeit, "serve.log"), "wb")
        self.prozess = subprocess.Popen([pluvik, "serve", "--listen", "127.0.0.1:0", "--threads", str(threads)],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.protokoll)
        self.pfad = self.protokoll.name
        ende = time.monotonic() + FRIST
        self.port = None
        while self.port is None and time.monotonic() < ende and self.prozess.poll() is None:
            with open(self.pfad, "rb") as f:
                gefunden = re.search(rb"http://127\.0\.0\.1:(\d+)/", f.read())
            if gefunden:
                self.port = int(gefunden.group(1))
            else:
                time.sleep(0.05)
        if self.port is None:
            self.beende()
            sys.exit("dienst_cpu_messen: the service did not start")

    def beende(self):
        if self.prozess.poll() is None:
            self.prozess.terminate()
            try:
                self.prozess.wait(FRIST)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait()
        self.protokoll.close()


def wrk(url, verbindungen, sekunden, skript):
    """(requests, requests/s, p99 in microseconds, non-2xx answers) of one wrk run."""
    befehl = ["wrk", "-t", str(min(verbindungen, 4)), "-c", str(verbindungen), "-d", f"{sekunden}s", "--latency"]
    if skript:
        befehl += ["-s", skript]
    aus = subprocess.run(befehl + [url], capture_output=True, text=True, timeout=sekunden + FRIST, check=True).stdout

    def mikro(wert):
        zahl = float(re.match(r"[\d.]+", wert).group(0))
        return zahl * (1 if wert.endswith("us") else 1000 if wert.endswith("ms") else 1e6)
    anfragen = int(re.search(r"(\d+) requests in", aus).group(1))
    je_sekunde = float(re.search(r"Requests/sec:\s+([\d.]+)", aus).group(1))
    p99 = mikro(re.search(r"^\s+99%\s+(\S+)", aus, re.M).group(1))
    fehler = re.search(r"Non-2xx or 3xx responses: (\d+)", aus)
    return anfragen, je_sekunde, p99, int(fehler.group(1)) if fehler else 0


def dienst_lauf(pluvik, threads, verbindungen, sekunden, pfad, skript, arbeit):
    """CPU microseconds per request (user, system), requests/s, p99, non-2xx."""
    dienst = Dienst(pluvik, threads, arbeit)
    try:
        url = f"http://127.0.0.1:{dienst.port}{pfad}"
        wrk(url, verbindungen, 1, skript)  # warm-up: heaps, connections
        nutzer0, system0 = cpu_von(dienst.prozess.pid)
        anfragen, je_sekunde, p99, fehler = wrk(url, verbindungen, sekunden, skript)
        nutzer1, system1 = cpu_von(dienst.prozess.pid)
    finally:
        dienst.beende()
    return ((nutzer1 - nutzer0) * 1e6 / anfragen, (system1 - system0) * 1e6 / anfragen, je_sekunde, p99, fehler)


def main():
    teile = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    teile.add_argument("pluvik")
    teile.add_argument("--vergleich")
    teile.add_argument("--runden", type=int, default=5)
    teile.add_argument("--sekunden", type=int, default=5)
    teile.add_argument("--faelle", type=int, default=100000)
    teile.add_argument("--paare", default="1:16,1:1,8:4,8:64")
    teile.add_argument("--ohne-boden", action="store_true")
    args = teile.parse_args()
    if not shutil.which("wrk"):
        sys.exit("dienst_cpu_messen: wrk is missing (apt-get install wrk)")
    paare = [tuple(int(x) for x in p.split(":")) for p in args.paare.split(",")]
    builds = [("jetzt", args.pluvik)] + ([("vergleich", args.vergleich)] if args.vergleich else [])
    werkzeug = os.path.join(os.path.dirname(os.path.abspath(args.pluvik)), "pluvik_bench_faelle")
    with tempfile.TemporaryDirectory(prefix="dienst_cpu_") as arbeit:
        subprocess.run([werkzeug, "dateien", arbeit], check=True, stdout=subprocess.DEVNULL, timeout=FRIST)
        fall = os.path.join(arbeit, "typisch.json")
        faelle = os.path.join(arbeit, "faelle.jsonl")
        with open(faelle, "wb") as f:
            subprocess.run([werkzeug, "zeilen", str(args.faelle), "typisch"], stdout=f, check=True, timeout=FRIST)
        skript = os.path.join(arbeit, "post.lua")
        with open(skript, "w", encoding="utf-8") as f:
            f.write('wrk.method = "POST"\nwrk.headers["Content-Type"] = "application/json"\n'
                    f'local datei = io.open("{fall}", "rb")\nwrk.body = datei:read("*a")\ndatei:close()\n')
        varianten = [("check", t, c, "/v1/check?name=typisch.json", skript) for t, c in paare]
        if not args.ohne_boden:
            varianten += [("health", t, c, "/v1/health", None) for t, c in paare]
        werte = {}
        print(f"# {os.cpu_count()} cores, load at the start {laden()}; {args.runden} rounds of {args.sekunden} s",
              flush=True)
        for runde in range(args.runden):
            for name, pluvik in builds if runde % 2 == 0 else list(reversed(builds)):
                je_fall = stapel_cpu(pluvik, faelle, args.faelle)
                werte.setdefault((name, "stapel"), []).append(je_fall)
                for art, t, c, pfad, lua in varianten:
                    nutzer, system, je_sekunde, p99, fehler = dienst_lauf(pluvik, t, c, args.sekunden, pfad, lua,
                                                                         arbeit)
                    werte.setdefault((name, art, t, c), []).append(
                        (nutzer, system, (nutzer + system) / je_fall, je_sekunde, p99, fehler))
            print(f"# round {runde + 1} done, load {laden()}", flush=True)
        print(f"# load at the end {laden()}")
        print()
        print("| build | request | threads:connections | CPU us/request (user + system) | x a case of `-j 1` "
              "| requests/s | p99 us | non-2xx |")
        print("|---|---|---|---:|---:|---:|---:|---:|")
        for name, _ in builds:
            print(f"| {name} | a case of `check --jsonl -j 1` | - | "
                  f"{statistics.median(werte[(name, 'stapel')]):.1f} | 1.00 | | | |")
            for art, t, c, _, _ in varianten:
                reihe = werte[(name, art, t, c)]
                nutzer = statistics.median(r[0] for r in reihe)
                system = statistics.median(r[1] for r in reihe)
                print(f"| {name} | {'POST /v1/check' if art == 'check' else 'GET /v1/health'} | {t}:{c} | "
                      f"{nutzer + system:.1f} ({nutzer:.1f} + {system:.1f}) | "
                      f"{statistics.median(r[2] for r in reihe):.2f} | "
                      f"{statistics.median(r[3] for r in reihe):,.0f} | {statistics.median(r[4] for r in reihe):,.0f} | "
                      f"{sum(r[5] for r in reihe)} |")


if __name__ == "__main__":
    main()
