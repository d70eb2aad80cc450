#!/usr/bin/python3
"""pluvik serve under a long mixed load (never part of the tests): wrk checks the typical case over
keep-alive connections while hostile clients run beside it the whole time:

  - tricklers: connections that announce a body of a megabyte (checks, batches by length, chunked
    batches) and send a byte every few seconds, each again once it is cut off;
  - large uploads: checks of 40 MiB and batches with a line of 40 MiB, one after the other from
    --grosse clients (default six), so that together they ask for more than --max-body-memory;
  - idle connections that never send a byte (cut off after --header-timeout, then opened again);
  - garbage: random bytes on new connections.

First wrk alone for a minute (the plain load), then both for --minuten minutes in stretches of a
minute: requests/s, p50, p99, non-2xx answers of wrk, and the service's RSS at the end of each
stretch; at the end the answers the hostile clients got, by status, from the access lines, and the
service's peak RSS (VmHWM). The service runs on --threads threads (default 2: the small machine)
and writes its access lines to a file, as in production.

usage: /usr/bin/python3 bench/dienst_dauerlast.py BUILD_DIR [--minuten 10] [--threads 2]
       [--verbindungen 4] [--schleicher 200] [--wartende 300] [--grosse 6]
BUILD_DIR should be a Release build (scripts/bench.sh makes one in build-bench/); needs wrk
(apt-get install wrk)."""

import argparse
import collections
import os
import random
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time


def rss_kb(pid, feld="VmRSS"):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for zeile in f:
            if zeile.startswith(feld + ":"):
                return int(zeile.split()[1])
    return 0


def mikrosekunden(wert):
    zahl = float(re.match(r"[\d.]+", wert).group(0))
    for endung, faktor in (("us", 1), ("ms", 1e3), ("s", 1e6)):
        if wert.endswith(endung):
            return zahl * faktor
    return zahl


def wrk(url, skript, verbindungen, sekunden):
    """(requests/s, p50 us, p99 us, non-2xx, socket errors) of one wrk run."""
    lauf = subprocess.run(["wrk", "-t", "1", "-c", str(verbindungen), "-d", f"{sekunden}s", "--latency", "-s", skript,
                           url], capture_output=True, text=True, check=True)
    text = lauf.stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
    p50 = mikrosekunden(re.search(r"^\s+50%\s+(\S+)", text, re.M).group(1))
    p99 = mikrosekunden(re.search(r"^\s+99%\s+(\S+)", text, re.M).group(1))
    fehler = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
    sock = re.search(r"Socket errors: (.*)", text)
    return rate, p50, p99, int(fehler.group(1)) if fehler else 0, sock.group(1).strip() if sock else "keine"


class Feindselig:
    """The hostile clients, each kind on threads of its own, until stop is set."""

    def __init__(self, port, schleicher, wartende, grosse):
        self.port = port
        self.stop = threading.Event()
        self.threads = []
        zeile = b'{"unterfallart": 20, "zeitraum": 2008}\n'
        kopf = "POST {} HTTP/1.1\r\nHost: x\r\nContent-Type: {}\r\n{}\r\n"
        self.schleich_koepfe = [
            kopf.format("/v1/check", "application/json", "Content-Length: 1000000\r\n").encode(),
            kopf.format("/v1/batch", "application/x-ndjson", "Content-Length: 1000000\r\n").encode(),
            kopf.format("/v1/batch", "application/x-ndjson", "Transfer-Encoding: chunked\r\n").encode() + b"f4240\r\n",
        ]
        gross = 40 << 20
        self.gross = [
            kopf.format("/v1/check", "application/json", f"Content-Length: {gross}\r\nConnection: close\r\n").encode()
            + b" " * gross,
            kopf.format("/v1/batch", "application/x-ndjson", f"Content-Length: {gross + 2 * len(zeile)}\r\n"
                        "Connection: close\r\n").encode() + zeile + b"[" + b" " * (gross - 2) + b"]" + zeile,
        ]
        for nummer in range(max(1, schleicher // 50)):
            self.starte(self.schleichen, schleicher // max(1, schleicher // 50), nummer)
        for nummer in range(grosse):
            self.starte(self.hochladen, nummer)
        self.starte(self.warten, wartende)
        self.starte(self.muell)

    def starte(self, ziel, *argumente):
        t = threading.Thread(target=ziel, args=argumente, daemon=True)
        t.start()
        self.threads.append(t)

    def verbinde(self):
        try:
            return socket.create_connection(("127.0.0.1", self.port), timeout=30)
        except OSError:
            return None

    def schleichen(self, anzahl, nummer):
        offen = {}
        zufall = random.Random(nummer)
        while not self.stop.is_set():
            while len(offen) < anzahl and not self.stop.is_set():
                sock = self.verbinde()
                if sock is None:
                    break
                try:
                    sock.sendall(self.schleich_koepfe[len(offen) % 3])
                except OSError:
                    sock.close()
                    continue
                offen[sock] = time.monotonic()
            for sock in list(offen):
                if time.monotonic() - offen[sock] < 3 + zufall.random() * 4:
                    continue
                try:
                    if select.select([sock], [], [], 0)[0]:
                        raise OSError("beantwortet")
                    sock.sendall(b"x")
                    offen[sock] = time.monotonic()
                except OSError:
                    sock.close()
                    del offen[sock]
            self.stop.wait(0.2)
        for sock in offen:
            sock.close()

    def hochladen(self, nummer):
        while not self.stop.is_set():
            sock = self.verbinde()
            if sock is None:
                self.stop.wait(1)
                continue
            with sock:
                try:
                    sock.sendall(self.gross[nummer % 2])
                    while sock.recv(65536) and not self.stop.is_set():
                        pass
                except OSError:
                    pass
            self.stop.wait(0.1)

    def warten(self, anzahl):
        offen = []
        while not self.stop.is_set():
            # Those the service cut off (readable: their end) go; new ones take their place.
            for sock in [s for s in offen if select.select([s], [], [], 0)[0]]:
                sock.close()
                offen.remove(sock)
            while len(offen) < anzahl and not self.stop.is_set():
                sock = self.verbinde()
                if sock is None:
                    break
                offen.append(sock)
            self.stop.wait(0.5)
        for sock in offen:
            sock.close()

    def muell(self):
        zufall = random.Random(16)
        while not self.stop.is_set():
            sock = self.verbinde()
            if sock is not None:
                with sock:
                    try:
                        sock.sendall(bytes(zufall.randrange(256) for _ in range(zufall.randrange(1, 2000))) + b"\r\n\r\n")
                        sock.settimeout(5)
                        while sock.recv(65536):
                            pass
                    except OSError:
                        pass
            self.stop.wait(0.05)

    def beende(self):
        self.stop.set()
        for t in self.threads:
            t.join(60)


def main():
    teil = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    teil.add_argument("bau")
    teil.add_argument("--minuten", type=int, default=10)
    teil.add_argument("--threads", type=int, default=2)
    teil.add_argument("--verbindungen", type=int, default=4)
    teil.add_argument("--schleicher", type=int, default=200)
    teil.add_argument("--wartende", type=int, default=300)
    teil.add_argument("--grosse", type=int, default=6, help="clients with large uploads (0: none)")
    a = teil.parse_args()
    if not shutil.which("wrk"):
        sys.exit("dienst_dauerlast: wrk fehlt (apt-get install wrk)")
    pluvik = os.path.join(a.bau, "bin", "pluvik")
    with tempfile.TemporaryDirectory() as arbeit:
        subprocess.run([os.path.join(a.bau, "bin", "pluvik_bench_faelle"), "dateien", arbeit], check=True,
                       stdout=subprocess.DEVNULL)
        fall = os.path.join(arbeit, "typisch.json")
        skript = os.path.join(arbeit, "post.lua")
        with open(skript, "w", encoding="ascii") as f:
            f.write('wrk.method = "POST"\nwrk.headers["Content-Type"] = "application/json"\n'
                    f'local datei = io.open("{fall}", "rb")\nwrk.body = datei:read("*a")\ndatei:close()\n')
        protokoll = os.path.join(arbeit, "serve.log")
        with open(protokoll, "wb") as log:
            dienst = subprocess.Popen([pluvik, "serve", "--listen", "127.0.0.1:0", "--threads", str(a.threads)],
                                      stderr=log)
        try:
            port = None
            for _ in range(200):
                with open(protokoll, encoding="utf-8", errors="replace") as f:
                    treffer = re.search(r"127\.0\.0\.1:(\d+)/", f.read())
                if treffer:
                    port = int(treffer.group(1))
                    break
                time.sleep(0.05)
            if port is None:
                sys.exit("dienst_dauerlast: pluvik serve ist nicht gestartet")
            url = f"http://127.0.0.1:{port}/v1/check?name=typisch.json"
            print(f"# {os.cpu_count()} cores, load average {open('/proc/loadavg').read().split()[:3]}; "
                  f"pluvik serve --threads {a.threads}; wrk -t 1 -c {a.verbindungen}; "
                  f"the typical case, {os.path.getsize(fall)} bytes")
            wrk(url, skript, a.verbindungen, 5)
            zeilen = [("plain, 60 s", *wrk(url, skript, a.verbindungen, 60), rss_kb(dienst.pid))]
            feinde = Feindselig(port, a.schleicher, a.wartende, a.grosse)
            for minute in range(1, a.minuten + 1):
                zeilen.append((f"mixed, minute {minute}", *wrk(url, skript, a.verbindungen, 60), rss_kb(dienst.pid)))
                print(zeilen[-1], flush=True)
            feinde.beende()
            spitze = rss_kb(dienst.pid, "VmHWM")
        finally:
            dienst.send_signal(signal.SIGTERM)
            dienst.wait(60)
        print(f"\n| | requests/s | p50 | p99 | non-2xx | socket errors | RSS |\n|---|---:|---:|---:|---:|---|---:|")
        for name, rate, p50, p99, fehler, sock, rss in zeilen:
            print(f"| {name} | {rate:,.0f} | {p50:,.0f} µs | {p99:,.0f} µs | {fehler} | {sock} | {rss / 1024:,.1f} MB |")
        status = collections.Counter()
        with open(protokoll, encoding="utf-8", errors="replace") as f:
            for zeile in f:
                teile = zeile.split()
                if len(teile) >= 7 and re.match(r"\d{4}-", teile[0]):
                    ziel = teile[3] if teile[2] != "-" else "-"
                    if ziel.startswith("/v1/check?name=typisch.json"):
                        ziel = "wrk"
                    status[(teile[2], ziel.split("?")[0], teile[4], teile[7] if len(teile) > 7 else "")] += 1
        print("\n| method | target | status | cut off | requests |\n|---|---|---:|---|---:|")
        for (methode, ziel, code, abbruch), anzahl in sorted(status.items()):
            print(f"| {methode} | {ziel} | {code} | {abbruch} | {anzahl:,} |")
        print(f"\npeak RSS of the service (VmHWM): {spitze / 1024:,.1f} MB")


if __name__ == "__main__":
    main()
