#!/usr/bin/python3
"""What concurrent large uploads cost pluvik serve in memory (never part of the tests): N clients at
once each send a body of M MiB, all checks (/v1/check, a document padded with blanks) or all
batches (/v1/batch, one line of M MiB between two cases); then the service's peak RSS (VmHWM) and
the answers by status. Each kind on a freshly started service.

usage: /usr/bin/python3 bench/dienst_speicher.py PLUVIK [--clients 32] [--mib 60] [--threads 2]
       [-- SERVE_OPTIONS...]"""

import argparse
import collections
import re
import socket
import subprocess
import sys
import threading
import time


def spitze_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for zeile in f:
            if zeile.startswith("VmHWM:"):
                return int(zeile.split()[1])
    return 0


def lauf(pluvik, art, clients, mib, threads, optionen):
    dienst = subprocess.Popen([pluvik, "serve", "--listen", "127.0.0.1:0", "--threads", str(threads), "--log", "none",
                               *optionen], stderr=subprocess.PIPE, text=True)
    port = None
    while port is None:
        zeile = dienst.stderr.readline()
        if not zeile:
            sys.exit("dienst_speicher: pluvik serve ist nicht gestartet")
        treffer = re.search(r"127\.0\.0\.1:(\d+)/", zeile)
        port = int(treffer.group(1)) if treffer else None
    fall = b'{"unterfallart": 20, "zeitraum": 2008}'
    groesse = mib << 20
    if art == "check":
        koerper = fall + b" " * (groesse - len(fall))
        kopf = f"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
    else:
        koerper = fall + b"\n[" + b" " * (groesse - 2 * len(fall) - 4) + b"]\n" + fall
        kopf = f"POST /v1/batch HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\n"
    anfrage = (kopf + f"Content-Length: {len(koerper)}\r\nConnection: close\r\n\r\n").encode() + koerper
    status = collections.Counter()
    sperre = threading.Lock()
    start = threading.Barrier(clients)

    def sende():
        antwort = b""
        with socket.create_connection(("127.0.0.1", port), timeout=300) as sock:
            start.wait()
            try:
                sock.sendall(anfrage)
            except OSError:
                pass
            try:
                while True:
                    teil = sock.recv(65536)
                    if not teil:
                        break
                    antwort += teil
            except OSError:
                pass
        with sperre:
            status[antwort[9:12].decode() or "-"] += 1

    anfang = time.monotonic()
    threads_ = [threading.Thread(target=sende) for _ in range(clients)]
    for t in threads_:
        t.start()
    for t in threads_:
        t.join()
    dauer = time.monotonic() - anfang
    spitze = spitze_kb(dienst.pid)
    dienst.terminate()
    dienst.wait(60)
    return spitze, dict(sorted(status.items())), dauer


def main():
    teil = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    teil.add_argument("pluvik")
    teil.add_argument("--clients", type=int, default=32)
    teil.add_argument("--mib", type=int, default=60)
    teil.add_argument("--threads", type=int, default=2)
    teil.add_argument("optionen", nargs="*")
    a = teil.parse_args()
    print(f"# {a.clients} clients at once, {a.mib} MiB each, pluvik serve --threads {a.threads} {' '.join(a.optionen)}")
    print("| endpoint | peak RSS | answers by status | seconds |\n|---|---:|---|---:|")
    for art in ("check", "batch"):
        spitze, status, dauer = lauf(a.pluvik, art, a.clients, a.mib, a.threads, a.optionen)
        print(f"| /v1/{art} | {spitze / 1024:,.0f} MB | {status} | {dauer:.1f} |", flush=True)


if __name__ == "__main__":
    main()
