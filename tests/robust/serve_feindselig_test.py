#!/usr/bin/env python3
"""Hostile clients against pluvik serve: slow senders, a thousand idle connections, garbage,
oversized headers, bodies cut short, request smuggling, overload. After each the service still
answers a normal client at once; nothing it is sent crashes or stalls it."""
import http.client
import json
import pathlib
import random
import re
import select
import socket
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from fehler_objekte import anfrage_objekt  # noqa: E402
from serve_hilfe import (ANTWORTZEIT, BEISPIELE, Dienst, StueckLeser, einzeilig, lies_alles,  # noqa: E402
                         metrik, stapel_anfrage, stueck, warte_auf_anfragen_in_arbeit)

DOKUMENT = (BEISPIELE / "holzbau-2008.json").read_bytes()
ZEILE = einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n"
JSON_KOPF = {"Content-Type": "application/json"}
# Short limits, so that the cut-offs come within the test's time.
KURZ = ("--header-timeout", "1", "--body-timeout", "1", "--idle-timeout", "1")


def statuszeilen(antwort):
    """The status codes of every answer in the bytes, in order (answers with Content-Length, one after
    the other; a body may well speak of HTTP/1.1)."""
    codes = []
    while antwort:
        treffer = re.match(rb"HTTP/1\.[01] (\d{3}) ", antwort)
        if not treffer:
            break
        codes.append(int(treffer.group(1)))
        kopf, _, rest = antwort.partition(b"\r\n\r\n")
        laenge = re.search(rb"\r\nContent-Length: (\d+)", kopf)
        antwort = rest[int(laenge.group(1)) if laenge else len(rest):]
    return codes


class DienstTest(unittest.TestCase):
    ARGUMENTE = ()

    @classmethod
    def setUpClass(cls):
        cls.dienst = Dienst(*cls.ARGUMENTE)
        cls.addClassCleanup(cls.dienst.beende_mit_0)

    def tearDown(self):
        self.assertTrue(self.dienst.laeuft(), "\n".join(self.dienst.stderr()))
        self.bedient_sofort()

    def bedient_sofort(self, frist=5.0):
        anfang = time.monotonic()
        status, _, _ = self.dienst.pruefe(DOKUMENT)
        self.assertEqual(status, 200)
        self.assertLess(time.monotonic() - anfang, frist)

    def sende(self, roh, frist=10):
        """The bytes on a new connection, then everything until the service closes it."""
        with self.dienst.roh() as sock:
            try:
                sock.sendall(roh)
            except (BrokenPipeError, ConnectionResetError):
                pass
            antwort = lies_alles(sock, frist)
        self.assertIsNotNone(antwort, f"nicht geschlossen nach {roh[:80]!r}")
        return antwort


class Feindselig(DienstTest):
    ARGUMENTE = KURZ

    def test_langsamer_sender_wird_abgeschnitten(self):
        for anfang in (b"", b"POST /v1/check HTTP/1.1\r\nHost: x\r\n"):
            with self.subTest(anfang=anfang), self.dienst.roh() as sock:
                start = time.monotonic()
                sock.sendall(anfang)
                geschlossen = False
                for _ in range(100):
                    try:
                        sock.sendall(b"X")
                    except (BrokenPipeError, ConnectionResetError):
                        geschlossen = True
                        break
                    # Meanwhile others are served as usual.
                    self.bedient_sofort()
                    if lies_alles(sock, 0.2) is not None:
                        geschlossen = True
                        break
                self.assertTrue(geschlossen)
                self.assertLess(time.monotonic() - start, 10)

    def test_langsamer_koerper_wird_abgeschnitten_mit_408(self):
        with self.dienst.roh() as sock:
            start = time.monotonic()
            sock.sendall(b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                         b"Content-Length: 1000\r\n\r\n{")
            antwort = lies_alles(sock, 10)
            self.assertLess(time.monotonic() - start, 10)
        self.assertIsNotNone(antwort)
        self.assertEqual(statuszeilen(antwort), [408])
        self.assertIn(b"\r\nConnection: close\r\n", antwort)
        koerper = antwort.partition(b"\r\n\r\n")[2]
        self.assertEqual(json.loads(koerper),
                         anfrage_objekt("Körper nicht innerhalb von 1 s vollständig (--body-timeout)"))
        # The access line tells what the client got.
        self.dienst.warte_auf_zeile(r" POST /v1/check 408 %d \d+\.\d+ms$" % len(koerper))

    def test_muell_ist_400_und_die_verbindung_schliesst(self):
        zufall = random.Random(16)
        muell = [
            b"\x00" * 64 + b"\r\n\r\n",
            bytes(zufall.randrange(256) for _ in range(4096)) + b"\r\n\r\n",
            b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03" + bytes(range(64)) + b"\r\n\r\n",  # TLS ClientHello
            b"GET / HTTP/9.9\r\n\r\n",
            b"GET /\r\n\r\n",
            b"G\x7fT / HTTP/1.1\r\n\r\n",
            b"GET / HTTP/1.1\r\nKein Doppelpunkt\r\n\r\n",
            b"GET / HTTP/1.1\r\nX-A\x00: b\r\n\r\n",
            b"GET /\x01 HTTP/1.1\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
            b"POST /v1/check HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
            b"5;" + b"x" * 300000 + b"\r\nabcde\r\n0\r\n\r\n",
            b"X" * 70000 + b" / HTTP/1.1\r\n\r\n",
        ]
        for roh in muell:
            with self.subTest(anfang=roh[:40]):
                antwort = self.sende(roh)
                if antwort:
                    self.assertEqual(statuszeilen(antwort), [statuszeilen(antwort)[0]])
                    self.assertGreaterEqual(statuszeilen(antwort)[0], 400)
                    self.assertIn(b"\r\nConnection: close\r\n", antwort)

    def test_uebergrosser_kopf_ist_431(self):
        for kopf in (b"X-Gross: " + b"a" * 70000 + b"\r\n", b"".join(b"X-%d: b\r\n" % i for i in range(10000))):
            with self.subTest(laenge=len(kopf)):
                antwort = self.sende(b"GET /v1/health HTTP/1.1\r\nHost: x\r\n" + kopf + b"\r\n")
                self.assertEqual(statuszeilen(antwort), [431])
                self.assertIn("--max-header".encode(), antwort)

    def test_abgeschnittener_koerper(self):
        faelle = [
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n"
            + DOKUMENT[:500],
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
            b"400\r\n" + DOKUMENT[:100],
            stapel_anfrage(self.dienst.port) + stueck(einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n") + b"40\r\n{",
        ]
        for roh in faelle:
            with self.subTest(anfang=roh[:60]), self.dienst.roh() as sock:
                sock.sendall(roh)
                sock.shutdown(socket.SHUT_WR)
                antwort = lies_alles(sock, 10)
                self.assertIsNotNone(antwort)
                # A batch has answered its first line; nothing claims the cut body complete.
                self.assertNotIn(b"\r\n0\r\n\r\n", antwort)
                self.assertNotIn(b"HTTP/1.1 200 OK\r\nServer: pluvik/1.0.0\r\nContent-Type: application/json", antwort)

    def test_schmuggel_wird_nicht_geglaubt(self):
        versteckt = b"GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"
        faelle = [
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 40\r\n\r\n{}\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Length: 5, 40\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked, gzip\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding : chunked\r\n\r\n0\r\n\r\n",
            b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Length : 5\r\n\r\n",
        ]
        for roh in faelle:
            with self.subTest(anfrage=roh):
                antwort = self.sende(roh + versteckt)
                # One answer, a 400, and the hidden request never runs.
                self.assertEqual(statuszeilen(antwort), [400], antwort)
                self.assertIn(b"\r\nConnection: close\r\n", antwort)
                self.assertNotIn(b'"status":"bereit"', antwort)

    def test_hintereinander_gesendete_anfragen_in_ordnung(self):
        health = b"GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"
        check = (b"POST /v1/check?name=p.json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                 b"Content-Length: %d\r\n\r\n" % len(DOKUMENT) + DOKUMENT)
        schluss = b"GET /v1/nichts HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
        antwort = self.sende(health + check + health + schluss)
        self.assertEqual(statuszeilen(antwort), [200, 200, 200, 404])
        self.assertIn(b'"datei":"p.json"', antwort)


class TausendWartende(DienstTest):
    ARGUMENTE = ("--header-timeout", "5")

    def test_tausend_wartende_verbindungen(self):
        wartende = []
        try:
            for _ in range(1000):
                wartende.append(self.dienst.roh())
            self.bedient_sofort()
            self.assertGreaterEqual(metrik(self.dienst, "pluvik_verbindungen"), 1000)
            # Each is cut off after --header-timeout.
            for sock in wartende:
                self.assertEqual(lies_alles(sock, 20), b"")
        finally:
            for sock in wartende:
                sock.close()
        # Only the scrape's own connection is left (the one before it may take a moment to go).
        ende = time.monotonic() + 10
        offen = metrik(self.dienst, "pluvik_verbindungen")
        while offen > 1 and time.monotonic() < ende:
            time.sleep(0.05)
            offen = metrik(self.dienst, "pluvik_verbindungen")
        self.assertEqual(offen, 1)


class Fristen(unittest.TestCase):
    """Every read and write has its deadline: none cuts a connection off early, and each ends it
    within moments of passing, also one nearer than those before it."""

    def geschlossen_nach(self, sock, frist=20):
        """Seconds until the service closes sock, reading and dropping what comes."""
        anfang = time.monotonic()
        while time.monotonic() - anfang < frist:
            bereit, _, _ = select.select([sock], [], [], max(0.0, frist - (time.monotonic() - anfang)))
            try:
                if bereit and not sock.recv(65536):
                    break
            except ConnectionResetError:
                break
        return time.monotonic() - anfang

    def test_offene_verbindung_schliesst_nach_idle_timeout(self):
        with Dienst("--idle-timeout", "1.5", "--header-timeout", "20", "--body-timeout", "20") as dienst, \
                dienst.roh() as sock:
            sock.sendall(b"GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertEqual(statuszeilen(antworten_bis_kopf(sock)), [200])
            dauer = self.geschlossen_nach(sock)
            self.assertGreaterEqual(dauer, 1.4)
            self.assertLess(dauer, 15)

    def test_nach_dem_schluss_wartet_sie_nicht_auf_den_client(self):
        """After an answer with Connection: close the service reads what still comes for two seconds
        and then closes, sooner than any deadline of a request (here 30 s)."""
        with Dienst("--idle-timeout", "30", "--header-timeout", "30", "--body-timeout", "30") as dienst, \
                dienst.roh() as sock:
            sock.sendall(b"GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            anfang = time.monotonic()
            self.assertLess(self.geschlossen_nach(sock), 10)
            # The service's side is still open (each scrape counts itself) until it closes.
            offen = metrik(dienst, "pluvik_verbindungen")
            while offen > 1 and time.monotonic() - anfang < 20:
                time.sleep(0.05)
                offen = metrik(dienst, "pluvik_verbindungen")
            dauer = time.monotonic() - anfang
            self.assertEqual(offen, 1)
            self.assertGreaterEqual(dauer, 1.5)
            self.assertLess(dauer, 15)

    def test_antwort_die_keiner_abnimmt(self):
        """A client that takes no byte of a large answer is cut off after --body-timeout; meanwhile and
        afterwards the others are served."""
        with Dienst("--body-timeout", "1", "--threads", "1") as dienst:
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            sock.settimeout(ANTWORTZEIT)
            try:
                sock.connect(("127.0.0.1", dienst.port))
                anfang = time.monotonic()
                sock.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n" * 400)
                self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)
                # The access line is written as the answer goes to the socket; the cut-off follows.
                dienst.warte_auf_zeile(r" GET / 200 \d+ ")
                time.sleep(3)
                self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)
                erhalten = 0
                while True:
                    try:
                        stueck_ = sock.recv(65536)
                    except ConnectionResetError:
                        break
                    if not stueck_:
                        break
                    erhalten += len(stueck_)
                # What the socket buffers took (a few MB), far from the 400 pages asked for, and closed.
                self.assertLess(erhalten, 100 * 112000)
                self.assertGreater(time.monotonic() - anfang, 1)
            finally:
                sock.close()


def antworten_bis_kopf(sock, frist=ANTWORTZEIT):
    """What comes on sock up to the end of a header and a short body that came with it."""
    daten = b""
    schluss = time.monotonic() + frist
    while b"\r\n\r\n" not in daten and time.monotonic() < schluss:
        bereit, _, _ = select.select([sock], [], [], max(0.0, schluss - time.monotonic()))
        mehr = sock.recv(65536) if bereit else b""
        if not mehr:
            break
        daten += mehr
    return daten


class ZuViele(unittest.TestCase):
    def test_ueber_max_connections_503_und_zu(self):
        with Dienst("--max-connections", "10") as dienst:
            # Connections are taken in the order they came, each counted before the next.
            wartende = [dienst.roh() for _ in range(10)]
            try:
                with dienst.roh() as zuviel:
                    antwort = lies_alles(zuviel, 10)
                self.assertIsNotNone(antwort)
                self.assertEqual(statuszeilen(antwort), [503])
                self.assertIn(b"\r\nRetry-After: 1\r\n", antwort)
                self.assertIn("--max-connections 10".encode(), antwort)
            finally:
                for sock in wartende:
                    sock.close()
            ende = time.monotonic() + 10
            while dienst.pruefe(DOKUMENT)[0] != 200 and time.monotonic() < ende:
                time.sleep(0.05)
            self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)
            self.assertGreaterEqual(metrik(dienst, "pluvik_verbindungen_abgewiesen_total"), 1)

    def test_ueber_max_in_flight_503_mit_retry_after(self):
        """A slot is for checking a case: a body still coming holds none, a large case being checked on
        one thread holds the only one, and a check on the other thread meanwhile gets 503; a batch's
        piece waits for it instead, since its answer has begun."""
        gross = grosser_fall()
        with Dienst("--max-in-flight", "1", "--threads", "2") as dienst:
            # Accepted one after the other, they are served by the two threads in turn.
            with dienst.roh() as schwer, dienst.roh() as leicht, dienst.roh() as langsam:
                langsam.sendall(b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                b"Content-Length: 100000\r\n\r\n{")
                warte_auf_anfragen_in_arbeit(dienst, 1)
                self.assertEqual(dienst.pruefe(DOKUMENT)[0], 200)

                leicht.sendall(stapel_anfrage(dienst.port, "w.jsonl") + stueck(ZEILE))
                leser = StueckLeser(leicht)
                self.assertEqual(leser.kopf()[0], 200)
                self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], "w.jsonl:1")
                # The large check and the batch's next piece compete for the slot: the piece always
                # gets its line, waiting if it must; the check gets 503 when the piece came first.
                # Which comes first is the machine's choice, so a few rounds until the check had it.
                zeile, schwer_geprueft = 1, False
                for _ in range(5):
                    schwer.sendall(gross)
                    time.sleep(0.02)
                    leicht.sendall(stueck(ZEILE))
                    zeile += 1
                    self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], f"w.jsonl:{zeile}")
                    status = [a[0] for a in antworten(schwer, 1)]
                    self.assertIn(status, ([200], [503]))
                    if status == [200]:
                        schwer_geprueft = True
                        break
                self.assertTrue(schwer_geprueft)
                leicht.sendall(b"0\r\n\r\n")
                self.assertEqual(leser.stueck(), b"")

                # Checks on the other thread while the large one is checked, until one finds no
                # slot; a few rounds, should the machine hold the client back for a whole check.
                verbindung = http.client.HTTPConnection("127.0.0.1", dienst.port, timeout=ANTWORTZEIT)
                verbindung.sock = leicht
                gesehen = []
                for _ in range(5):
                    schwer.sendall(gross)
                    while (503 not in [a[0] for a in gesehen] and not select.select([schwer], [], [], 0)[0]
                           and len(gesehen) < 5000):
                        gesehen.append(dienst.anfrage("POST", "/v1/check", DOKUMENT, JSON_KOPF, verbindung))
                    # A check here may have held the slot when the large one was complete.
                    self.assertIn([a[0] for a in antworten(schwer, 1)], ([200], [503]))
                    if 503 in [a[0] for a in gesehen]:
                        break
                self.assertLessEqual({a[0] for a in gesehen}, {200, 503})
                status, kopf, koerper = next(a for a in gesehen if a[0] == 503)
                self.assertEqual(kopf["retry-after"], "1")
                self.assertEqual(json.loads(koerper),
                                 anfrage_objekt("Der Dienst prüft gerade 1 Anfragen (--max-in-flight); bitte später "
                                                "noch einmal", "ausgelastet"))
                # The body was read whole: the connection stays open for the next request.
                self.assertNotIn("connection", kopf)
                self.assertEqual(dienst.anfrage("POST", "/v1/check", DOKUMENT, JSON_KOPF, verbindung)[0], 200)


def antworten(sock, anzahl, frist=ANTWORTZEIT):
    """The next anzahl answers (with Content-Length) on sock: [(status, body)]."""
    daten = b""
    aus = []
    schluss = time.monotonic() + frist
    while len(aus) < anzahl and time.monotonic() < schluss:
        kopf, trenner, rest = daten.partition(b"\r\n\r\n")
        laenge = re.search(rb"\r\nContent-Length: (\d+)", kopf) if trenner else None
        if laenge and len(rest) >= int(laenge.group(1)):
            aus.append((int(kopf[9:12]), rest[:int(laenge.group(1))]))
            daten = rest[int(laenge.group(1)):]
            continue
        bereit, _, _ = select.select([sock], [], [], max(0.0, schluss - time.monotonic()))
        mehr = sock.recv(65536) if bereit else b""
        if not mehr:
            break
        daten += mehr
    return aus


def grosser_fall():
    """POST /v1/check of a case of 30,000 fields (a tenth of a second to check), echoing no fields."""
    felder = {f"4003701/{zeile}/{instanz}": str(zeile * instanz) for zeile in range(1, 100) for instanz in range(1, 304)}
    dokument = json.dumps({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}, "felder": felder}).encode()
    return (b"POST /v1/check?felder=keine HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            b"Content-Length: %d\r\n\r\n" % len(dokument) + dokument)


if __name__ == "__main__":
    unittest.main()
