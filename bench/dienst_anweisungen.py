#!/usr/bin/env python3
"""What a request to pluvik serve costs beside the same case in a batch: callgrind instructions of
`pluvik serve --threads 1` answering N and M POST /v1/check requests one after another on one
keep-alive connection (the difference divided by N - M, so that start-up and the end drop out),
against `pluvik check --jsonl -q -j 1` over N and M lines of the same case. Each PLUVIK is measured
alike, so a build of the starting commit and one of now give before and after in one table.

usage: dienst_anweisungen.py --pluvik NAME=PLUVIK [--pluvik ...] --fall NAME=DOKUMENT [--fall ...]
                             [--anfragen 1200,200] [--log none,text] [--profil DIR]

--log: the service's access lines (text goes to a file, as in production). --profil DIR keeps the
callgrind file of each service run with N requests there, for callgrind_annotate. Loopback only;
every wait is bounded.
"""
import argparse
import json
import os
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time

FRIST = 600


def zahl_aus(ausgabe, wo):
    gefunden = re.search(r"Collected : (\d+)", ausgabe)
    if not gefunden:
        sys.exit("dienst_anweisungen: callgrind gave no count for %s:\n%s" % (wo, ausgabe[-4000:]))
    return int(gefunden.group(1))


def lies_antwort(sock, puffer):
    """One answer with Content-Length from sock: (status, rest of the buffer)."""
    ende = time.monotonic() + FRIST
    while b"\r\n\r\n" not in puffer:
        puffer += empfange(sock, ende)
    kopf, _, puffer = puffer.partition(b"\r\n\r\n")
    laenge = int(re.search(rb"\r\nContent-Length: (\d+)", kopf, re.I).group(1))
    while len(puffer) < laenge:
        puffer += empfange(sock, ende)
    return int(kopf.split(b" ")[1]), puffer[laenge:]


def empfange(sock, ende):
    bereit, _, _ = select.select([sock], [], [], max(0.0, ende - time.monotonic()))
    if not bereit:
        sys.exit("dienst_anweisungen: no answer within %d s" % FRIST)
    stueck = sock.recv(1 << 16)
    if not stueck:
        sys.exit("dienst_anweisungen: the service closed the connection")
    return stueck


def dienst_anweisungen(pluvik, dokument, name, anzahl, log, arbeit, profil):
    ausgabe = profil or "/dev/null"
    protokoll = os.path.join(arbeit, "serve.log")
    with open(protokoll, "wb") as fehlerausgabe:
        prozess = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + ausgabe, pluvik,
                                    "serve", "--listen", "127.0.0.1:0", "--threads", "1", "--log", log],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=fehlerausgabe)
    try:
        port = None
        ende = time.monotonic() + FRIST
        while port is None and time.monotonic() < ende and prozess.poll() is None:
            with open(protokoll, "rb") as f:
                gefunden = re.search(rb"http://127\.0\.0\.1:(\d+)/", f.read())
            if gefunden:
                port = int(gefunden.group(1))
            else:
                time.sleep(0.1)
        if port is None:
            with open(protokoll, "rb") as f:
                sys.exit("dienst_anweisungen: the service did not start:\n" + f.read().decode("utf-8", "replace"))
        anfrage = (b"POST /v1/check?name=%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/json\r\n"
                   b"Content-Length: %d\r\n\r\n" % (name.encode(), port, len(dokument))) + dokument
        with socket.create_connection(("127.0.0.1", port), timeout=FRIST) as sock:
            rest = b""
            for _ in range(anzahl):
                sock.sendall(anfrage)
                status, rest = lies_antwort(sock, rest)
                if status not in (200, 400, 422):
                    sys.exit("dienst_anweisungen: status %d" % status)
        prozess.send_signal(signal.SIGTERM)
        prozess.wait(FRIST)
    finally:
        if prozess.poll() is None:
            prozess.kill()
            prozess.wait()
    with open(protokoll, "rb") as f:
        zeilen = f.read().decode("utf-8", "replace")
    if log == "text" and zeilen.count(" POST /v1/check") != anzahl:
        sys.exit("dienst_anweisungen: %d access lines for %d requests" % (zeilen.count(" POST /v1/check"), anzahl))
    return zahl_aus(zeilen, "%s serve" % pluvik)


def stapel_anweisungen(pluvik, zeile, anzahl, arbeit):
    eingabe = os.path.join(arbeit, "faelle_%d.jsonl" % anzahl)
    with open(eingabe, "wb") as f:
        f.write((zeile + b"\n") * anzahl)
    lauf = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", pluvik, "check",
                           "--jsonl", "-q", "-j", "1", eingabe],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False, timeout=FRIST)
    return zahl_aus(lauf.stderr, "%s check" % pluvik)


def paar(name_wert):
    name, _, wert = name_wert.partition("=")
    if not wert:
        raise argparse.ArgumentTypeError("expected NAME=PATH, got %r" % name_wert)
    return name, wert


def main():
    teile = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    teile.add_argument("--pluvik", type=paar, action="append", required=True)
    teile.add_argument("--fall", type=paar, action="append", required=True)
    teile.add_argument("--anfragen", default="1200,200")
    teile.add_argument("--log", default="none,text")
    teile.add_argument("--profil")
    args = teile.parse_args()
    viele, wenige = (int(n) for n in args.anfragen.split(","))
    formen = args.log.split(",")
    with tempfile.TemporaryDirectory(prefix="dienst_anweisungen_") as arbeit:
        print("| case | measure | " + " | ".join(name for name, _ in args.pluvik) + " |")
        print("|---|---|" + "---:|" * len(args.pluvik))
        for fallname, pfad in args.fall:
            with open(pfad, "rb") as f:
                dokument = f.read()
            zeile = json.dumps(json.loads(dokument), ensure_ascii=False, separators=(",", ":")).encode()
            name = os.path.basename(pfad)
            stapel = []
            for _, pluvik in args.pluvik:
                je = (stapel_anweisungen(pluvik, zeile, viele, arbeit) -
                      stapel_anweisungen(pluvik, zeile, wenige, arbeit)) / (viele - wenige)
                stapel.append(je)
            print("| %s | `check --jsonl -j 1`, a line | %s |" % (fallname, " | ".join("{:,.0f}".format(s)
                                                                                      for s in stapel)))
            for log in formen:
                werte = []
                for (bauname, pluvik), je_fall in zip(args.pluvik, stapel):
                    profil = None
                    if args.profil:
                        os.makedirs(args.profil, exist_ok=True)
                        profil = os.path.join(args.profil, "callgrind.%s.%s.%s" % (bauname, fallname, log))
                    je = (dienst_anweisungen(pluvik, dokument, name, viele, log, arbeit, profil) -
                          dienst_anweisungen(pluvik, dokument, name, wenige, log, arbeit, None)) / (viele - wenige)
                    werte.append("{:,.0f} ({:.2f}x)".format(je, je / je_fall))
                print("| %s | `serve --log %s`, a check | %s |" % (fallname, log, " | ".join(werte)))


if __name__ == "__main__":
    main()
