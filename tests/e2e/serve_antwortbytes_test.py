#!/usr/bin/env python3
"""pluvik serve answers byte for byte: status line, header fields in their order, framing and body of
a table of requests, sent raw over loopback and compared with the answers kept in
tests/fixtures/serve/antworten/. Only what changes from run to run is masked: the version in the
Server field, the page's nonce, the report's time, the seconds of /v1/health.

    serve_antwortbytes_test.py [KLASSE]
    serve_antwortbytes_test.py --schreibe     writes the kept answers anew (by hand, after a wanted change)"""
import pathlib
import re
import select
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from serve_hilfe import ANTWORTZEIT, BEISPIELE, FIXTURES, TOKEN, Dienst, entstueckelt, lies_alles, lies_bis  # noqa: E402

ABLAGE = FIXTURES / "serve" / "antworten"
HOLZBAU = (BEISPIELE / "holzbau-2008.json").read_bytes()
BEFUNDE = (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes()
SCHREIBEN = "--schreibe" in sys.argv


def post(pfad, koerper, typ=b"application/json", version=b"1.1", extra=b""):
    return (b"POST " + pfad + b" HTTP/" + version + b"\r\nHost: 127.0.0.1\r\nContent-Type: " + typ +
            b"\r\nContent-Length: %d\r\n" % len(koerper) + extra + b"\r\n" + koerper)


def get(pfad, methode=b"GET", version=b"1.1", extra=b""):
    return methode + b" " + pfad + b" HTTP/" + version + b"\r\nHost: 127.0.0.1\r\n" + extra + b"\r\n"


def maskiert(antwort):
    antwort = re.sub(rb"\r\nServer: pluvik/[^\r]*\r\n", b"\r\nServer: pluvik/VERSION\r\n", antwort)
    antwort = re.sub(rb"nonce-[0-9a-f]{32}", b"nonce-NONCE", antwort)
    antwort = re.sub(rb'nonce="[0-9a-f]{32}"', b'nonce="NONCE"', antwort)
    antwort = re.sub(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z?", b"ZEITPUNKT", antwort)
    antwort = re.sub(rb'\d{1,2}\.\d{1,2}\.\d{4},? \d\d:\d\d(:\d\d)?( Uhr)?', b"ZEITPUNKT", antwort)
    antwort = re.sub(rb'"laufzeitSekunden":\d+', b'"laufzeitSekunden":0', antwort)
    # The page is the page's tests' business; here only its header fields count.
    if b"nonce-NONCE" in antwort:
        antwort = re.sub(rb"\r\nContent-Length: \d+\r\n", b"\r\nContent-Length: LAENGE\r\n", antwort)
    return antwort


def empfange(sock, schluss):
    """What one read brings before schluss; b"" when the peer has closed."""
    bereit, _, _ = select.select([sock], [], [], max(0.0, schluss - time.monotonic()))
    if not bereit:
        raise AssertionError("keine Antwort in %d s" % ANTWORTZEIT)
    return sock.recv(65536)


def eine_antwort(puffer, sock, methode):
    """One answer from sock, its body as long as Content-Length says (none after HEAD): (answer, rest)."""
    schluss = time.monotonic() + ANTWORTZEIT
    while b"\r\n\r\n" not in puffer:
        stueck = empfange(sock, schluss)
        if not stueck:
            raise AssertionError("geschlossen vor dem Ende des Kopfes: %r" % puffer[:200])
        puffer += stueck
    kopf, trenner, rest = puffer.partition(b"\r\n\r\n")
    laenge = re.search(rb"\r\nContent-Length: (\d+)", kopf)
    n = 0 if methode == b"HEAD" or laenge is None else int(laenge.group(1))
    while len(rest) < n:
        stueck = empfange(sock, schluss)
        if not stueck:
            raise AssertionError("geschlossen vor dem Ende des Körpers: %r" % kopf)
        rest += stueck
    return kopf + trenner + rest[:n], rest[n:]


class Antwortbytes(unittest.TestCase):
    """Each case: requests on one connection, the methods of their answers (HEAD has no body), and
    whether the service then closes."""

    def setUp(self):
        self.gesehen = []

    def vergleiche(self, name, antwort):
        datei = ABLAGE / (name + ".http")
        antwort = maskiert(antwort)
        if SCHREIBEN:
            ABLAGE.mkdir(parents=True, exist_ok=True)
            datei.write_bytes(antwort)
            return
        self.assertTrue(datei.exists(), f"{datei} fehlt (serve_antwortbytes_test.py --schreibe)")
        self.assertEqual(antwort, datei.read_bytes(), name)

    def folge(self, dienst, name, anfragen, geschlossen):
        """Sends (request, method) pairs one after another on one connection; each answer is compared
        as name-N; geschlossen: the service closes after the last."""
        with dienst.roh() as sock:
            rest = b""
            for i, (anfrage, methode) in enumerate(anfragen):
                sock.sendall(anfrage)
                antwort, rest = eine_antwort(rest, sock, methode)
                self.vergleiche("%s-%d" % (name, i + 1), antwort)
            self.assertEqual(rest, b"")
            if geschlossen:
                self.assertEqual(lies_alles(sock, ANTWORTZEIT), b"", name)

    def test_pruefung_und_andere_endpunkte(self):
        with Dienst("--max-input", "4000") as dienst:
            self.folge(dienst, "offen", [
                (post(b"/v1/check?name=holzbau-2008.json", HOLZBAU), b"POST"),
                (post(b"/v1/check/befunde.json?felder=keine", BEFUNDE), b"POST"),
                (post(b"/v1/check?name=b.json&felder=geaendert", BEFUNDE), b"POST"),
                (post(b"/v1/check?name=k.json", b'{"unterfallart": 20,\n  "zeitraum": }'), b"POST"),
                (post(b"/v1/check?name=j.json", (FIXTURES / "cli" / "jahr_2011.json").read_bytes()), b"POST"),
                (get(b"/v1/explain/40191"), b"GET"),
                (get(b"/v1/explain/40191", b"HEAD"), b"HEAD"),
                (get(b"/v1/explain/40099"), b"GET"),
                (get(b"/v1/nichts"), b"GET"),
                (get(b"/v1/check"), b"GET"),
                (get(b"/", b"DELETE"), b"DELETE"),
                (get(b"/v1/health"), b"GET"),
                (get(b"/", b"HEAD"), b"HEAD"),
                (post(b"/v1/check?name=s.json&format=html", BEFUNDE), b"POST"),
                (post(b"/v1/check?name=k.json", b'{"unterfallart": 20,', extra=b"Accept: text/html\r\n"), b"POST"),
                (post(b"/v1/check?name=z.json", HOLZBAU, extra=b"Connection: close\r\n"), b"POST"),
            ], geschlossen=True)
            self.folge(dienst, "http10", [(post(b"/v1/check?name=h.json", HOLZBAU, version=b"1.0"), b"POST")],
                       geschlossen=True)
            self.folge(dienst, "http10-offen", [
                (post(b"/v1/check?name=h.json", HOLZBAU, version=b"1.0", extra=b"Connection: keep-alive\r\n"), b"POST"),
                (get(b"/v1/explain/10070", version=b"1.0", extra=b"Connection: keep-alive\r\n"), b"GET"),
                (get(b"/v1/explain/10070", version=b"1.0"), b"GET"),
            ], geschlossen=True)
            # Refused from the header alone, the body left unread: closed after the answer.
            self.folge(dienst, "typ", [(post(b"/v1/check", HOLZBAU, typ=b"text/plain"), b"POST")], geschlossen=True)
            self.folge(dienst, "format", [(post(b"/v1/check?format=xml", HOLZBAU), b"POST")], geschlossen=True)
            # Past --max-input, announced: answered before the body, then closed.
            self.folge(dienst, "zu-gross", [(post(b"/v1/check?name=g.json", HOLZBAU + b" " * 4000), b"POST")],
                       geschlossen=True)
            self.folge(dienst, "version", [(get(b"/v1/health", version=b"2.0"), b"GET")], geschlossen=True)
            gestueckelt = b"".join(b"%x\r\n" % len(HOLZBAU[i:i + 100]) + HOLZBAU[i:i + 100] + b"\r\n"
                                   for i in range(0, len(HOLZBAU), 100)) + b"0\r\n\r\n"
            self.folge(dienst, "gestueckelt", [
                (b"POST /v1/check?name=c.json HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
                 b"Transfer-Encoding: chunked\r\n\r\n" + gestueckelt, b"POST"),
                (get(b"/v1/explain/40191", extra=b"Connection: close\r\n"), b"GET"),
            ], geschlossen=True)
            self.folge(dienst, "unlesbar", [(b"GET /v1/health HTTP/1.1\r\nHost: a\r\nKaputt\r\n\r\n", b"GET")],
                       geschlossen=True)
            self.folge(dienst, "ohne-host", [(b"GET /v1/health HTTP/1.1\r\n\r\n", b"GET")], geschlossen=True)
            # A body that a refusal leaves unread: closed after the answer.
            self.folge(dienst, "ungelesen", [(get(b"/v1/explain/40191", extra=b"Content-Length: 3\r\n") + b"abc",
                                              b"GET")], geschlossen=True)
            with dienst.roh() as sock:
                sock.sendall(b"POST /v1/check?name=w.json HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
                             b"Expect: 100-continue\r\nContent-Length: %d\r\n\r\n" % len(HOLZBAU))
                weiter = lies_bis(sock, b"\r\n\r\n")
                self.vergleiche("weiter-1", weiter)
                sock.sendall(HOLZBAU)
                antwort, rest = eine_antwort(b"", sock, b"POST")
                self.vergleiche("weiter-2", antwort)
                self.assertEqual(rest, b"")

    def test_stapel(self):
        """The header and the lines of a batch; how the lines are cut into chunks is the reads'."""
        zeilen = b'{"unterfallart": 20, "zeitraum": 2008, "felder": {}}\n{]\n'
        with Dienst() as dienst, dienst.roh() as sock:
            sock.sendall(post(b"/v1/batch?name=s.jsonl", zeilen, typ=b"application/x-ndjson",
                              extra=b"Connection: close\r\n"))
            antwort = lies_alles(sock, ANTWORTZEIT)
        kopf, _, koerper = antwort.partition(b"\r\n\r\n")
        daten, beendet = entstueckelt(koerper)
        self.assertTrue(beendet)
        self.vergleiche("stapel", kopf + b"\r\n\r\n" + daten)

    def test_zugang_und_fristen(self):
        with tempfile.TemporaryDirectory() as ordner:
            tokens = pathlib.Path(ordner) / "tokens"
            tokens.write_text(TOKEN + "\n")
            with Dienst("--token-file", str(tokens), "--header-timeout", "0.5") as dienst:
                # Refused with its body unread, the last one closes the connection.
                self.folge(dienst, "zugang", [
                    (get(b"/metrics", extra=b"Authorization: Bearer falsch\r\n"), b"GET"),
                    (post(b"/v1/check?name=h.json", HOLZBAU, extra=b"Authorization: Bearer " + TOKEN.encode() + b"\r\n"),
                     b"POST"),
                    (post(b"/v1/check?name=h.json", HOLZBAU), b"POST"),
                ], geschlossen=True)
                with dienst.roh() as sock:
                    sock.sendall(b"GET /v1/health HTTP/1.1\r\nHost: a\r\n")
                    self.vergleiche("frist", lies_alles(sock, ANTWORTZEIT))


if __name__ == "__main__":
    argumente = [a for a in sys.argv if a != "--schreibe"]
    unittest.main(argv=argumente)
