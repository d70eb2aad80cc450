#!/usr/bin/env python3
"""pluvik serve against clients that hold on: uploads that announce much and trickle, uploads that
fill the room for bodies, and both beside a plain load. Whoever trickles is cut off with 408 and
holds nobody else out; the room for bodies is never exceeded; everyone else is answered throughout.
Every loop is bounded in count and time; small limits keep it to seconds.

    serve_ueberlast_test.py [KLASSE]     (ctest runs one class per test)"""
import json
import pathlib
import random
import select
import socket
import sys
import threading
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from fehler_objekte import anfrage_objekt  # noqa: E402
from serve_hilfe import (ANTWORTZEIT, BEISPIELE, Dienst, StueckLeser, einzeilig, entstueckelt, lies_alles,  # noqa: E402
                         metrik, stapel_anfrage, stueck)

DOKUMENT = (BEISPIELE / "holzbau-2008.json").read_bytes()
ZEILE = einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n"
JSON = {"Content-Type": "application/json"}
NDJSON = {"Content-Type": "application/x-ndjson"}


# The headers of the uploads; each asks to close after its answer, which the test reads to the end.
def check_kopf(laenge, name="c.json"):
    return (f"POST /v1/check?name={name} HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            f"Content-Length: {laenge}\r\nConnection: close\r\n\r\n").encode()


def batch_kopf(laenge):
    return (f"POST /v1/batch HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\n"
            f"Content-Length: {laenge}\r\nConnection: close\r\n\r\n").encode()


def antwort_von(roh):
    """(status, header bytes, body) of an answer with Content-Length."""
    kopf, _, koerper = roh.partition(b"\r\n\r\n")
    return int(kopf[9:12]), kopf, koerper


def warte_auf_metrik(dienst, name, bedingung, frist=ANTWORTZEIT):
    """The metric's value once bedingung holds for it (bounded by frist)."""
    ende = time.monotonic() + frist
    wert = metrik(dienst, name)
    while not bedingung(wert) and time.monotonic() < ende:
        time.sleep(0.02)
        wert = metrik(dienst, name)
    return wert


class Aussperrung(unittest.TestCase):
    def test_schleichende_uploads_sperren_niemanden_aus(self):
        """24 connections announce a body of a megabyte and send a byte every 0.2 s: checks, batches
        by length and chunked. There are only 4 slots, yet every check of another client is answered
        200 while they trickle; each trickler is cut off with 408 after --body-timeout and holds no
        more than the room of what it sent."""
        with Dienst("--max-in-flight", "4", "--threads", "2", "--body-timeout", "1") as dienst:
            arten = [check_kopf(1000000), batch_kopf(1000000),
                     stapel_anfrage(dienst.port) + b"%x\r\n" % 1000000]
            schleicher = []
            try:
                for i in range(24):
                    sock = dienst.roh()
                    sock.sendall(arten[i % 3])
                    schleicher.append(sock)
                antworten = {}
                pruefungen = []
                verbindung = dienst.verbindung()
                start = time.monotonic()
                while len(antworten) < len(schleicher) and time.monotonic() - start < 10:
                    for i, sock in enumerate(schleicher):
                        if i in antworten:
                            continue
                        bereit, _, _ = select.select([sock], [], [], 0)
                        if bereit:
                            antworten[i] = (lies_alles(sock, 5), time.monotonic() - start)
                            continue
                        try:
                            sock.sendall(b"{" if i % 3 == 0 else b"x")
                        except (BrokenPipeError, ConnectionResetError):
                            antworten[i] = (lies_alles(sock, 5), time.monotonic() - start)
                    pruefungen.append(dienst.anfrage("POST", "/v1/check", DOKUMENT, JSON, verbindung)[0])
                    time.sleep(0.2)
                verbindung.close()
            finally:
                for sock in schleicher:
                    sock.close()
            self.assertGreaterEqual(len(pruefungen), 5)
            self.assertEqual(set(pruefungen), {200})
            self.assertEqual(len(antworten), 24)
            erwartet = {0: "Körper nicht innerhalb von 1 s vollständig (--body-timeout)",
                        1: "Körper kommt zu langsam: weniger als 1024 Bytes je Sekunde über 1 s "
                           "(--min-body-rate, --body-timeout)"}
            for i, (roh, sekunden) in sorted(antworten.items()):
                with self.subTest(schleicher=i):
                    self.assertIsNotNone(roh)
                    status, kopf, koerper = antwort_von(roh)
                    self.assertEqual(status, 408)
                    self.assertIn(b"\r\nConnection: close", kopf)
                    self.assertEqual(json.loads(koerper), anfrage_objekt(erwartet[min(i % 3, 1)]))
                    self.assertLess(sekunden, 6)
            for endpunkt, anzahl in (("check", 8), ("batch", 16)):
                self.assertEqual(metrik(dienst, f'pluvik_anfragen_total{{endpunkt="{endpunkt}",status="408"}}'), anzahl)
            # Each held the room of what it sent, a piece, not the megabyte it announced.
            self.assertLessEqual(metrik(dienst, "pluvik_koerper_speicher_hoechststand_bytes"), 25 * 16384)
            self.assertEqual(warte_auf_metrik(dienst, "pluvik_koerper_speicher_bytes", lambda w: w == 0), 0)

    def test_stapel_dessen_antwort_begann_endet_mit_einer_zeile(self):
        """A batch that has its first results and then trickles gets a last line saying why it ends
        and after which line, no last chunk; its access line keeps the 200 it sent and says it was
        cut off."""
        with Dienst("--body-timeout", "1", "--min-body-rate", "100") as dienst, dienst.roh() as sock:
            sock.sendall(stapel_anfrage(dienst.port, "z.jsonl") + stueck(ZEILE * 3))
            leser = StueckLeser(sock)
            self.assertEqual(leser.kopf()[0], 200)
            self.assertEqual([json.loads(z)["quelle"] for z in leser.zeilen(3)], ["z.jsonl:1", "z.jsonl:2", "z.jsonl:3"])
            start = time.monotonic()
            sock.sendall(b"%x\r\n" % len(ZEILE) + ZEILE[:10])
            letzte = json.loads(leser.zeilen(1)[0])
            grund = "Körper kommt zu langsam: weniger als 100 Bytes je Sekunde über 1 s (--min-body-rate, --body-timeout)"
            self.assertEqual(letzte, anfrage_objekt("z.jsonl: " + grund + "; der Stapel endet nach Zeile 3, die übrigen "
                                                    "bitte noch einmal senden", grund=grund, datei="z.jsonl",
                                                    quelle="z.jsonl"))
            self.assertLess(time.monotonic() - start, 6)
            with self.assertRaises(ConnectionError):
                leser.stueck()
            dienst.warte_auf_zeile(r" POST /v1/batch\?name=z\.jsonl 200 \d+ \d+\.\d+ms abgebrochen:zeitlimit$")

    def test_stapel_der_schnell_genug_kommt_laeuft(self):
        """Over several stretches of --body-timeout, a batch that brings --min-body-rate runs on,
        however long it takes in all."""
        with Dienst("--body-timeout", "0.5", "--min-body-rate", "2000") as dienst, dienst.roh() as sock:
            sock.sendall(stapel_anfrage(dienst.port, "r.jsonl"))
            leser = StueckLeser(sock)
            start = time.monotonic()
            nummer = 0
            # About 3,000 bytes a second, a line at a time, for two seconds: four stretches.
            while time.monotonic() - start < 2 and nummer < 100:
                nummer += 1
                sock.sendall(stueck(ZEILE))
                if nummer == 1:
                    self.assertEqual(leser.kopf()[0], 200)
                self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], f"r.jsonl:{nummer}")
                time.sleep(len(ZEILE) / 3000)
            sock.sendall(b"0\r\n\r\n")
            self.assertEqual(leser.stueck(), b"")
            self.assertGreater(nummer, 3)


class Speicherbudget(unittest.TestCase):
    GRENZE = 1 << 20
    ARGUMENTE = ("--max-body-memory", str(GRENZE), "--max-input", str(256 << 10), "--max-line", str(200 << 10),
                 "--body-timeout", "30")

    def test_voller_speicher_gibt_503_und_wird_nie_ueberschritten(self):
        with Dienst(*self.ARGUMENTE) as dienst:
            halbe = []
            try:
                # Four checks of 256 KiB, 200 KiB sent: their room, doubled from 16 KiB, is 256 KiB each.
                for i in range(4):
                    sock = dienst.roh()
                    sock.sendall(check_kopf(256 << 10, f"h{i}.json") + b" " * (200 << 10))
                    halbe.append(sock)
                self.assertEqual(warte_auf_metrik(dienst, "pluvik_koerper_speicher_bytes", lambda w: w >= self.GRENZE),
                                 self.GRENZE)
                # A new upload, a check or a batch, finds no room: 503 at once, and since its body is
                # left unread, the connection closes.
                for pfad, kopf in (("/v1/check", JSON), ("/v1/batch", NDJSON)):
                    with self.subTest(pfad=pfad):
                        status, felder, koerper = dienst.anfrage("POST", pfad, DOKUMENT, kopf)
                        self.assertEqual(status, 503)
                        self.assertEqual(felder["retry-after"], "1")
                        self.assertEqual(felder["connection"], "close")
                        self.assertEqual(json.loads(koerper),
                                         anfrage_objekt("Der Dienst hält gerade so viele Anfragekörper, wie "
                                                        f"--max-body-memory ({self.GRENZE} Bytes) erlaubt; bitte "
                                                        "später noch einmal", "ausgelastet"))
                # What has no body is answered as ever.
                self.assertEqual(dienst.anfrage("GET", "/v1/explain/40120")[0], 200)
                # One upload ends (only blanks: 400); its room is given back, and the next check is checked.
                halbe[0].sendall(b" " * (56 << 10))
                status, _, koerper = antwort_von(lies_alles(halbe[0], ANTWORTZEIT) or b"HTTP/1.1 000 \r\n\r\n")
                self.assertEqual(status, 400, koerper)
                self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)
            finally:
                for sock in halbe:
                    sock.close()
            self.assertEqual(metrik(dienst, "pluvik_koerper_speicher_hoechststand_bytes"), self.GRENZE)
            self.assertEqual(warte_auf_metrik(dienst, "pluvik_koerper_speicher_bytes", lambda w: w == 0), 0)

    def test_viele_uploads_zugleich_bleiben_in_der_grenze(self):
        """Twelve clients send checks of 60 to 250 KiB and batches with lines of up to 190 KiB, each in
        eight pieces a few milliseconds apart, for two seconds: together they ask for far more than the
        limit. Each gets 200 (400 for a batch line that is no case) or 503 with Retry-After; the room
        held never passed the limit and is all given back."""
        with Dienst(*self.ARGUMENTE) as dienst:
            ergebnisse = []
            sperre = threading.Lock()

            def sende(nummer):
                zufall = random.Random(nummer)
                ende = time.monotonic() + 2
                for _ in range(200):
                    if time.monotonic() > ende:
                        break
                    if nummer % 3:
                        koerper = DOKUMENT + b" " * zufall.randrange(60 << 10, 250 << 10)
                        kopf = check_kopf(len(koerper))
                    else:
                        koerper = ZEILE + b"[" + b" " * zufall.randrange(10 << 10, 190 << 10) + b"]\n" + ZEILE
                        kopf = batch_kopf(len(koerper))
                    roh = kopf + koerper
                    try:
                        with dienst.roh() as sock:
                            teil = len(roh) // 8 + 1
                            for i in range(0, len(roh), teil):
                                sock.sendall(roh[i:i + teil])
                                time.sleep(0.003)
                            sock.shutdown(socket.SHUT_WR)
                            antwort = lies_alles(sock, ANTWORTZEIT)
                    except OSError:  # refused while still sending: the service closed after its 503
                        antwort = None
                    with sperre:
                        ergebnisse.append((nummer % 3 == 0, antwort))

            threads = [threading.Thread(target=sende, args=(n,)) for n in range(12)]
            for t in threads:
                t.start()
            for t in threads:
                t.join(60)
            status = []
            for stapel, antwort in ergebnisse:
                if antwort is None:
                    continue
                s, kopf, koerper = antwort_von(antwort)
                status.append(s)
                if s == 503:
                    self.assertIn(b"\r\nRetry-After: 1\r\n", kopf)
                elif stapel:
                    # Whole, or cut short where a line found no room, with a last line saying so.
                    text, ganz = entstueckelt(koerper)
                    zeilen = [json.loads(z) for z in text.splitlines()]
                    if ganz:
                        self.assertEqual([("fehler" in z) for z in zeilen], [False, True, False])
                    else:
                        self.assertIn("--max-body-memory", zeilen[-1]["fehler"])
                        self.assertEqual(zeilen[-1]["quelle"], "-")
                else:
                    self.assertEqual(s, 200, koerper)
            self.assertLessEqual(set(status), {200, 503})
            self.assertIn(503, status)
            self.assertIn(200, status)
            self.assertLessEqual(metrik(dienst, "pluvik_koerper_speicher_hoechststand_bytes"), self.GRENZE)
            self.assertEqual(warte_auf_metrik(dienst, "pluvik_koerper_speicher_bytes", lambda w: w == 0), 0)

    def test_grenze_unter_einem_groessten_koerper_startet_nicht(self):
        for argumente, option in ((("--max-body-memory", "100000", "--max-input", "200000"), "--max-input (200000 Bytes)"),
                                  (("--max-body-memory", "100000", "--max-input", "1000", "--max-line", "90000"),
                                   "--max-line und ein Stück des Stapels (106384 Bytes)")):
            with self.subTest(argumente=argumente):
                dienst = Dienst(*argumente, warten=False)
                self.assertEqual(dienst.prozess.wait(ANTWORTZEIT), 2)
                dienst.beende()
                self.assertEqual(dienst.stderr(), [f"pluvik serve: --max-body-memory 100000 ist kleiner als {option}; "
                                                   "--max-body-memory muss mindestens so groß sein"])


class Last(unittest.TestCase):
    def test_gemischte_last_mit_feindseligen_clients(self):
        """Four clients check cases and batches as fast as they can while others trickle, send
        garbage and large uploads, for four seconds; every plain request is answered 200."""
        with Dienst("--threads", "4", "--body-timeout", "1", "--header-timeout", "1",
                    "--max-body-memory", str(8 << 20), "--max-input", str(4 << 20), "--max-line", str(1 << 20)) as dienst:
            ende = time.monotonic() + 4
            falsch = []
            gezaehlt = [0]
            sperre = threading.Lock()
            stapel = ZEILE * 20

            def normal(nummer):
                verbindung = dienst.verbindung()
                try:
                    for i in range(100000):
                        if time.monotonic() > ende:
                            break
                        if i % 4 == 3:
                            status, _, koerper = dienst.anfrage("POST", f"/v1/batch?name={nummer}.jsonl", stapel, NDJSON,
                                                                verbindung)
                            gut = status == 200 and koerper.count(b"\n") == 20
                        else:
                            status, _, koerper = dienst.anfrage("POST", "/v1/check", DOKUMENT, JSON, verbindung)
                            gut = status == 200
                        with sperre:
                            gezaehlt[0] += 1
                            if not gut:
                                falsch.append((status, koerper[:200]))
                finally:
                    verbindung.close()

            def schleicher():
                for _ in range(100):
                    if time.monotonic() > ende:
                        break
                    with dienst.roh() as sock:
                        sock.sendall(check_kopf(1000000))
                        for _ in range(50):
                            try:
                                sock.sendall(b" ")
                            except (BrokenPipeError, ConnectionResetError):
                                break
                            if select.select([sock], [], [], 0.1)[0] or time.monotonic() > ende:
                                break

            def muell():
                zufall = random.Random(7)
                for _ in range(2000):
                    if time.monotonic() > ende:
                        break
                    with dienst.roh() as sock:
                        try:
                            sock.sendall(bytes(zufall.randrange(256) for _ in range(zufall.randrange(1, 600))) + b"\r\n\r\n")
                        except (BrokenPipeError, ConnectionResetError):
                            pass
                        lies_alles(sock, 5)

            def gross():
                koerper = b" " * (3 << 20)
                for _ in range(100):
                    if time.monotonic() > ende:
                        break
                    with dienst.roh() as sock:
                        try:
                            sock.sendall(check_kopf(len(koerper)) + koerper)
                        except (BrokenPipeError, ConnectionResetError):
                            pass
                        lies_alles(sock, ANTWORTZEIT)

            threads = ([threading.Thread(target=normal, args=(n,)) for n in range(4)] +
                       [threading.Thread(target=schleicher) for _ in range(2)] +
                       [threading.Thread(target=muell), threading.Thread(target=gross)])
            for t in threads:
                t.start()
            for t in threads:
                t.join(60)
            self.assertEqual(falsch, [])
            self.assertGreater(gezaehlt[0], 20)
            self.assertTrue(dienst.laeuft())
            self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)
            self.assertLessEqual(metrik(dienst, "pluvik_koerper_speicher_hoechststand_bytes"), 8 << 20)
            self.assertEqual(warte_auf_metrik(dienst, "pluvik_koerper_speicher_bytes", lambda w: w == 0), 0)


if __name__ == "__main__":
    unittest.main()
