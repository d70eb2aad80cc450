#!/usr/bin/env python3
"""pluvik serve, started and talked to with http.client and curl on loopback: every endpoint and
status, results byte for byte as `pluvik check --json` and `--jsonl` write them.

    serve_test.py [KLASSE]     (ctest runs one class per test)"""
import base64
import hashlib
import html
import json
import os
import pathlib
import re
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from fehler_objekte import MITGLIEDER, anfrage_objekt, fuer_tuer, zeilen_fuer_tuer  # noqa: E402
from serve_hilfe import (ANTWORTZEIT, BEISPIELE, FIXTURES, QUELLE, TESTPLUGINS, TOKEN, Dienst, PLUVIK,  # noqa: E402
                         StueckLeser, einzeilig, entstueckelt, falldateien, lies_alles, pluvik_check, pluvik_check_datei,
                         stapel_anfrage, stueck, warte_auf_anfragen_in_arbeit)

JSON = {"Content-Type": "application/json"}
NDJSON = {"Content-Type": "application/x-ndjson"}
KOPF_CHECK = b"POST /v1/check HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"


def status_fuer(art):
    return {"zuGross": 413, "nichtRegistriert": 422, "validierung": 500}.get(art, 400)


def name_von(pfad):
    return str(pathlib.Path(pfad).relative_to(QUELLE))


def roh_senden(dienst, roh):
    """The bytes on a new connection, then what comes until the service closes it: (status, header
    bytes, body bytes)."""
    with dienst.roh() as sock:
        sock.sendall(roh)
        antwort = lies_alles(sock, ANTWORTZEIT)
    assert antwort is not None, f"nicht geschlossen nach {roh[:80]!r}"
    kopf, _, koerper = antwort.partition(b"\r\n\r\n")
    return int(kopf[9:12]), kopf, koerper


def gestueckelt(koerper, groesse):
    """koerper as a chunked body in chunks of groesse bytes, with the last chunk."""
    return b"".join(stueck(koerper[i:i + groesse]) for i in range(0, len(koerper), groesse)) + b"0\r\n\r\n"


class DienstFall(unittest.TestCase):
    ARGUMENTE = ()

    @classmethod
    def setUpClass(cls):
        cls.dienst = Dienst(*cls.ARGUMENTE)
        cls.addClassCleanup(cls.dienst.beende_mit_0)

    def vergleiche_mit_check(self, dokument, name, argumente=()):
        """The service's answer to the document against `pluvik check --json` on it."""
        status, stdout, stderr = pluvik_check_datei(["--json", *argumente], dokument, name)
        http_status, kopf, koerper = self.dienst.pruefe(dokument, urllib.parse.quote(name, safe=""))
        self.assertEqual(kopf["content-type"], "application/json")
        if status in (0, 1):
            self.assertEqual(http_status, 200, koerper)
            self.assertEqual(koerper, stdout)
        else:
            # The command's error line, the remedy in the service's terms.
            self.assertEqual(status, 2)
            befehl = json.loads(stdout)
            self.assertEqual("pluvik: " + befehl["fehler"] + "\n", stderr)
            antwort = json.loads(koerper)
            self.assertEqual(antwort, fuer_tuer({k: v for k, v in befehl.items()}, "dienst"))
            self.assertEqual(set(antwort), MITGLIEDER)
            self.assertEqual(http_status, status_fuer(antwort["art"]), koerper)
        return http_status, koerper


class Pruefung(DienstFall):
    def test_jedes_dokument_wie_pluvik_check_json(self):
        gesehen = set()
        for pfad in falldateien():
            with self.subTest(pfad=name_von(pfad)):
                gesehen.add(self.vergleiche_mit_check(pfad.read_bytes(), name_von(pfad))[0])
        # The fixtures reach every kind of answer.
        self.assertEqual(gesehen, {200, 400, 422})

    def test_name_aus_abfrage_oder_pfad_sonst_strich(self):
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        faelle = [("/v1/check", "-"), ("/v1/check/antrag.json", "antrag.json"),
                  ("/v1/check/pfad.json?name=ordner%2Fab%C3%A4.json", "ordner/abä.json"),
                  ("/v1/check?name=Fall+7.json", "Fall 7.json")]
        for pfad, name in faelle:
            with self.subTest(pfad=pfad):
                status, _, koerper = self.dienst.anfrage("POST", pfad, dokument, JSON)
                self.assertEqual(status, 200)
                _, stdout, _ = pluvik_check(["--json", "--stdin-name", name, "-"], dokument)
                self.assertEqual(koerper, stdout)

    def test_viele_anfragen_auf_einer_verbindung(self):
        dokument = (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes()
        _, erwartet, _ = pluvik_check(["--json", "--stdin-name", "s.json", "-"], dokument)
        verbindung = self.dienst.verbindung()
        try:
            for _ in range(50):
                verbindung.request("POST", "/v1/check?name=s.json", dokument, JSON)
                antwort = verbindung.getresponse()
                self.assertEqual(antwort.read(), erwartet)
                self.assertFalse(antwort.will_close)
            anschluss = verbindung.sock
            self.assertIsNotNone(anschluss)
        finally:
            verbindung.close()

    def test_curl_wie_pluvik_check(self):
        datei = BEISPIELE / "schreinerei-2006-befunde.json"
        _, erwartet, _ = pluvik_check(["--json", "--stdin-name", "s.json", "-"], datei.read_bytes())
        url = f"http://127.0.0.1:{self.dienst.port}/v1/check?name=s.json"
        varianten = [[], ["-H", "Expect: 100-continue"], ["-H", "Transfer-Encoding: chunked"]]
        for extra in varianten:
            with self.subTest(extra=extra):
                lauf = subprocess.run(["curl", "-sS", "--max-time", str(ANTWORTZEIT), "-H", "Content-Type: application/json",
                                       *extra, "--data-binary", f"@{datei}", url], capture_output=True, timeout=60)
                self.assertEqual(lauf.returncode, 0, lauf.stderr)
                self.assertEqual(lauf.stdout, erwartet)

    def test_statuscodes(self):
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        faelle = [
            ("POST", "/v1/check", dokument, {"Content-Type": "text/plain"}, 415, "Content-Type application/json"),
            ("POST", "/v1/check", dokument, {}, 415, "erhalten: keiner"),
            ("POST", "/v1/check", dokument, {"Content-Type": "application/x-www-form-urlencoded"}, 415, ""),
            ("POST", "/v1/check?format=xml", dokument, JSON, 400, "format: json oder html"),
            ("POST", "/v1/check?name=a%0Ab", dokument, JSON, 400, "Steuerzeichen"),
            # The command's words for these: test_jedes_dokument_wie_pluvik_check_json.
            ("POST", "/v1/check", (FIXTURES / "cli" / "jahr_2011.json").read_bytes(), JSON, 422, ""),
            ("POST", "/v1/check", b"{\"unterfallart\": 20,", JSON, 400, ""),
            ("GET", "/v1/check", None, {}, 405, "nur POST"),
            ("GET", "/v1/explain/40099", None, {}, 404, "unbekannte Fehlernummer 40099"),
            ("GET", "/v1/nichts", None, {}, 404, "Unbekannter Pfad"),
            ("GET", "/favicon.ico", None, {}, 404, "Unbekannter Pfad"),
            ("POST", "/v1/batch", b"{}\n", JSON, 415, "application/x-ndjson"),
            ("DELETE", "/", None, {}, 405, "GET, HEAD"),
        ]
        for methode, pfad, koerper, kopf, status, text in faelle:
            with self.subTest(methode=methode, pfad=pfad, kopf=kopf):
                erhalten, felder, antwort = self.dienst.anfrage(methode, pfad, koerper, kopf)
                self.assertEqual(erhalten, status, antwort)
                self.assertEqual(felder["content-type"], "application/json")
                self.assertIn(text, json.loads(antwort)["fehler"])
                self.assertTrue(json.loads(antwort)["fehler"])
                if status == 405:
                    self.assertIn(felder["allow"], ("POST", "GET, HEAD"))

    def test_html_bericht_des_falls(self):
        """?format=html and Accept: text/html give the HTML report of the case, with the status of its
        JSON answer; the report names the input and shows what the command's text output shows."""
        befunde = (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes()
        _, text, _ = pluvik_check(["--stdin-name", "s.json", "-"], befunde)
        faelle = [("/v1/check?name=s.json&format=html", JSON), ("/v1/check?name=s.json", {**JSON, "Accept": "text/html"})]
        for pfad, kopf in faelle:
            with self.subTest(pfad=pfad, kopf=kopf):
                status, felder, seite = self.dienst.anfrage("POST", pfad, befunde, kopf)
                self.assertEqual(status, 200)
                self.assertEqual(felder["content-type"], "text/html; charset=utf-8")
                seite = seite.decode("utf-8")
                self.assertTrue(seite.startswith("<!DOCTYPE html>"))
                self.assertIn("s.json", seite)
                for zeile in text.decode("utf-8").splitlines()[1:]:
                    nummer = zeile.split()[0]
                    self.assertIn(nummer, seite)
                # The letter of the case, and no file of the service (the plug-in's path).
                self.assertIn("<h2>Schreinerei Maier &amp; Söhne KG</h2>", seite)
                self.assertIn("<dt>Steuernummer</dt><dd>01/123/45678</dd>", seite)
                for intern in ("libpluvik", "/lib/", "Plug-in</td>"):
                    self.assertNotIn(intern, seite)
        kaputt = b'{"unterfallart": 20,\n  "zeitraum": }'
        status, felder, seite = self.dienst.anfrage("POST", "/v1/check?name=k.json&format=html", kaputt, JSON)
        self.assertEqual(status, 400)
        self.assertEqual(felder["content-type"], "text/html; charset=utf-8")
        _, _, stderr = pluvik_check_datei([], kaputt, "k.json")
        self.assertIn(html.escape(stderr.removeprefix("pluvik: ").strip(), quote=True), seite.decode("utf-8"))

    def test_host_genau_einmal(self):
        """HTTP/1.1 needs exactly one Host naming a host (HTTP/1.0 at most one); otherwise 400 naming
        what is wrong, and the connection closes."""
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        check = b"Content-Type: application/json\r\nContent-Length: %d\r\n" % len(dokument)
        faelle = [
            (b"GET /v1/health HTTP/1.1\r\n", b"", 400, "Host fehlt (HTTP/1.1 verlangt genau ein Host-Kopffeld)"),
            (b"POST /v1/check HTTP/1.1\r\n" + check, dokument, 400, "Host fehlt"),
            (b"GET /v1/health HTTP/1.1\r\nHost: a\r\nHost: a\r\n", b"", 400,
             "Host doppelt (genau ein Host-Kopffeld mit einem Rechner erlaubt)"),
            (b"GET /v1/health HTTP/1.1\r\nHost: a\r\nHost: b\r\n", b"", 400, "Host doppelt"),
            (b"GET /v1/health HTTP/1.0\r\nHost: a\r\nHost: b\r\n", b"", 400, "Host doppelt"),
            (b"GET /v1/health HTTP/1.1\r\nHost: a, b\r\n", b"", 400, "Host doppelt"),
            (b"GET /v1/health HTTP/1.1\r\nHost: a b\r\n", b"", 400, "Host ist kein Rechner mit Port"),
            (b"GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n", b"", 200, ""),
            (b"GET /v1/health HTTP/1.1\r\nHost: [::1]:8080\r\n", b"", 200, ""),
            (b"GET /v1/health HTTP/1.1\r\nHost:\r\n", b"", 200, ""),
            (b"GET /v1/health HTTP/1.0\r\n", b"", 200, ""),
            (b"POST /v1/check HTTP/1.1\r\nHost: pluvik.example\r\n" + check, dokument, 200, ""),
        ]
        for kopf, koerper, status, text in faelle:
            with self.subTest(kopf=kopf):
                # A refused request is closed by the service itself; the others ask for it.
                schluss = b"Connection: close\r\n" if status == 200 else b""
                erhalten, felder, antwort = roh_senden(self.dienst, kopf + schluss + b"\r\n" + koerper)
                self.assertEqual(erhalten, status, antwort)
                # HTTP/1.0 closes anyway.
                if b" HTTP/1.1\r\n" in kopf:
                    self.assertIn(b"\r\nConnection: close", felder)
                if status == 400:
                    self.assertEqual(json.loads(antwort)["fehler"][:len("Anfrage nicht lesbar: " + text)],
                                     "Anfrage nicht lesbar: " + text)

    def test_jede_html_antwort_mit_richtlinie(self):
        """Every HTML answer carries a Content-Security-Policy: the page its own with a nonce, the
        report of a case one that lets it load and run nothing, whatever its status."""
        def bericht(seite):
            # Only the report's own style applies: the policy names its hash.
            stil = re.search(rb"<style>(.*?)</style>", seite, re.S).group(1)
            quelle = "'sha256-" + base64.b64encode(hashlib.sha256(stil).digest()).decode() + "'"
            return (f"default-src 'none'; style-src {quelle}; base-uri 'none'; form-action 'none'; "
                    "frame-ancestors 'none'")
        html_kopf = {**JSON, "Accept": "text/html"}
        faelle = [
            ("/v1/check?format=html", (BEISPIELE / "holzbau-2008.json").read_bytes(), JSON, 200),
            ("/v1/check", (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes(), html_kopf, 200),
            ("/v1/check?format=html", b'{"unterfallart": 20,', JSON, 400),
            ("/v1/check", (FIXTURES / "cli" / "jahr_2011.json").read_bytes(), html_kopf, 422),
        ]
        for pfad, dokument, kopf, status in faelle:
            with self.subTest(pfad=pfad, status=status):
                erhalten, felder, seite = self.dienst.anfrage("POST", pfad, dokument, kopf)
                self.assertEqual((erhalten, felder["content-type"]), (status, "text/html; charset=utf-8"))
                self.assertEqual(seite.count(b"<style"), 1)
                self.assertEqual(felder["content-security-policy"], bericht(seite))
        for methode in ("GET", "HEAD"):
            with self.subTest(methode=methode):
                _, felder, _ = self.dienst.anfrage(methode, "/")
                self.assertRegex(felder["content-security-policy"], r"^default-src 'none'; script-src 'nonce-[0-9a-f]{32}'")
        # A JSON answer has nothing to run.
        _, felder, _ = self.dienst.pruefe((BEISPIELE / "holzbau-2008.json").read_bytes())
        self.assertNotIn("content-security-policy", felder)

    def test_explain_wie_pluvik_explain(self):
        for nummer in ("40120", "40379", "10070", "40091"):
            with self.subTest(nummer=nummer):
                status, felder, koerper = self.dienst.anfrage("GET", f"/v1/explain/{nummer}")
                self.assertEqual(status, 200)
                self.assertEqual(felder["content-type"], "application/json")
                lauf = subprocess.run([PLUVIK, "explain", "--json", nummer], capture_output=True, timeout=60)
                self.assertEqual(lauf.returncode, 0)
                self.assertEqual(koerper, lauf.stdout)
        status, _, koerper = self.dienst.anfrage("GET", "/v1/explain/abc")
        self.assertEqual(status, 404)
        lauf = subprocess.run([PLUVIK, "explain", "abc"], capture_output=True, timeout=60)
        self.assertIn(json.loads(koerper)["fehler"], lauf.stderr.decode("utf-8"))

    def test_fehler_mit_stelle(self):
        dokument = b'{"unterfallart": 20,\n  "zeitraum": }'
        status, _, koerper = self.dienst.pruefe(dokument, "k.json")
        self.assertEqual(status, 400)
        _, stdout, stderr = pluvik_check_datei(["--json"], dokument, "k.json")
        self.assertEqual(json.loads(koerper), {"fehler": stderr.removeprefix("pluvik: ").rstrip("\n"), "art": "json",
                                               "datei": "k.json", "zeile": 2, "spalte": 15, "mitglied": None,
                                               "grund": "kein gültiges JSON: Syntaxfehler", "abhilfe": None})
        self.assertEqual(json.loads(koerper), json.loads(stdout))
        self.assertTrue(stderr.startswith("pluvik: k.json:2:15: "), stderr)

    def test_seite_und_head(self):
        status, kopf, seite = self.dienst.anfrage("GET", "/")
        self.assertEqual(status, 200)
        self.assertEqual(kopf["content-type"], "text/html; charset=utf-8")
        self.assertIn("default-src 'none'", kopf["content-security-policy"])
        self.assertIn("Prüfung von Gewerbesteuererklärungen".encode(), seite)
        # No asset from elsewhere.
        self.assertIsNone(re.search(rb"(src|href)=\"(https?:)?//", seite))
        status, kopf, leer = self.dienst.anfrage("HEAD", "/")
        self.assertEqual((status, leer), (200, b""))
        self.assertEqual(int(kopf["content-length"]), len(seite))


class Grenzen(DienstFall):
    ARGUMENTE = ("--max-input", "3000", "--max-depth", "3", "--max-value", "40")

    def test_grenzen_wie_pluvik_check(self):
        gross = (BEISPIELE / "holzbau-2008.json").read_bytes() + b" " * 3000
        faelle = [(gross, "gross.json"), (b'{"unterfallart": 20, "zeitraum": 2008, "fall": {"vordrucke": [[["x"]]]}}', "t.json"),
                  (b'{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "' + b"x" * 41 + b'"}}', "w.json")]
        for dokument, name in faelle:
            with self.subTest(name=name):
                self.vergleiche_mit_check(dokument, name, ["--max-input", "3000", "--max-depth", "3", "--max-value", "40"])

    def test_413_vor_dem_koerper_und_gestueckelt(self):
        gross = b" " * 3001
        status, kopf, koerper = self.dienst.pruefe(gross, "g.json")
        self.assertEqual(status, 413)
        self.assertEqual(kopf.get("connection"), "close")
        _, stdout, stderr = pluvik_check_datei(["--json", "--max-input", "3000"], gross, "g.json")
        self.assertEqual(json.loads(koerper), fuer_tuer(json.loads(stdout), "dienst"))
        self.assertEqual("pluvik: " + json.loads(stdout)["fehler"] + "\n", stderr)
        verbindung = self.dienst.verbindung()
        try:
            verbindung.request("POST", "/v1/check?name=g.json", body=iter([b" " * 1000] * 4), headers=JSON,
                               encode_chunked=True)
            antwort = verbindung.getresponse()
            self.assertEqual(antwort.status, 413)
            self.assertEqual(json.loads(antwort.read())["art"], "zuGross")
        finally:
            verbindung.close()


    def test_genau_an_der_grenze_und_ein_byte_darueber(self):
        """A body of exactly --max-input is checked; one byte more is 413 and the connection closes:
        with Content-Length, in one chunk and in chunks of 1000 bytes."""
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        genau = dokument + b" " * (3000 - len(dokument))
        _, erwartet, _ = pluvik_check(["--json", "-"], genau)
        # The one passing asks to close after its answer; past the limit the service closes by itself.
        for koerper, status, kopf in ((genau, 200, KOPF_CHECK + b"Connection: close\r\n"), (genau + b" ", 413, KOPF_CHECK)):
            arten = {"Content-Length": b"Content-Length: %d\r\n\r\n" % len(koerper) + koerper,
                     "ein Stück": b"Transfer-Encoding: chunked\r\n\r\n" + gestueckelt(koerper, len(koerper)),
                     "Stücke von 1000": b"Transfer-Encoding: chunked\r\n\r\n" + gestueckelt(koerper, 1000)}
            for art, rest in arten.items():
                with self.subTest(laenge=len(koerper), art=art):
                    erhalten, felder, antwort = roh_senden(self.dienst, kopf + rest)
                    self.assertEqual(erhalten, status, antwort)
                    self.assertIn(b"\r\nConnection: close", felder)
                    if status == 200:
                        self.assertEqual(antwort, erwartet)
                    else:
                        self.assertEqual(json.loads(antwort)["art"], "zuGross")
                        self.assertIn("--max-input", json.loads(antwort)["fehler"])


class Stapel(DienstFall):
    ARGUMENTE = ("--max-line", "3000")

    @staticmethod
    def stapel_text():
        """Every usable fixture on a line, with blank lines, a carriage return alone, a broken line,
        a line past --max-line, and a last line without a newline."""
        zeilen = []
        for pfad in falldateien():
            try:
                zeilen.append(einzeilig(pfad))
            except ValueError:
                zeilen.append(pfad.read_bytes().replace(b"\n", b" "))
        zeilen[3:3] = [b"", b"   \t", b"\r", b"{\"unterfallart\": 20,", b"[" + b" " * 4000 + b"]"]
        zeilen.append(b"\r")
        return b"\n".join(zeilen) + b"\n" + einzeilig(BEISPIELE / "holzbau-2008.json")

    def test_wie_pluvik_check_jsonl(self):
        for text in [(FIXTURES / "cli" / "stapel.jsonl").read_bytes(), self.stapel_text(), b"", b"\n\n"]:
            with self.subTest(laenge=len(text)):
                _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--max-line", "3000", "--stdin-name", "tag.jsonl"],
                                              text)
                status, kopf, koerper = self.dienst.anfrage("POST", "/v1/batch/tag.jsonl", text, NDJSON)
                self.assertEqual(status, 200)
                self.assertEqual(kopf["content-type"], "application/x-ndjson")
                self.assertEqual(kopf["transfer-encoding"], "chunked")
                self.assertEqual(koerper, zeilen_fuer_tuer(erwartet, "dienst"))

    def test_felder_wie_pluvik_check(self):
        """?felder= gives what --felder gives the command, for a check and for a batch."""
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        text = self.stapel_text()
        for felder in ("alle", "geaendert", "keine"):
            with self.subTest(felder=felder):
                _, erwartet, _ = pluvik_check_datei(["--json", "--felder", felder], dokument, "f.json")
                status, _, koerper = self.dienst.anfrage("POST", f"/v1/check?name=f.json&felder={felder}", dokument,
                                                         JSON)
                self.assertEqual((status, koerper), (200, erwartet))
                _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--max-line", "3000", "--felder", felder,
                                               "--stdin-name", "f.jsonl"], text)
                status, _, koerper = self.dienst.anfrage("POST", f"/v1/batch/f.jsonl?felder={felder}", text, NDJSON)
                self.assertEqual((status, koerper), (200, zeilen_fuer_tuer(erwartet, "dienst")))

    def test_gestueckelter_koerper_gibt_dieselben_zeilen(self):
        text = self.stapel_text()
        _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--max-line", "3000", "--stdin-name", "s.jsonl"], text)
        erwartet = zeilen_fuer_tuer(erwartet, "dienst")
        for groesse in (1, 7, 4096):
            with self.subTest(groesse=groesse):
                stuecke = [text[i:i + groesse] for i in range(0, len(text), groesse)]
                verbindung = self.dienst.verbindung()
                try:
                    verbindung.request("POST", "/v1/batch?name=s.jsonl", body=iter(stuecke), headers=NDJSON,
                                       encode_chunked=True)
                    antwort = verbindung.getresponse()
                    self.assertEqual(antwort.status, 200)
                    self.assertEqual(antwort.read(), erwartet)
                finally:
                    verbindung.close()

    def test_ergebnisse_kommen_waehrend_gesendet_wird(self):
        zeilen = [einzeilig(p) for p in (BEISPIELE / "holzbau-2008.json", BEISPIELE / "schreinerei-2006-befunde.json")]
        with self.dienst.roh() as sock:
            sock.sendall(stapel_anfrage(self.dienst.port, "live.jsonl"))
            leser = StueckLeser(sock)
            for nummer in range(1, 11):
                sock.sendall(stueck(zeilen[nummer % 2] + b"\n"))
                if nummer == 1:
                    status, kopf = leser.kopf()
                    self.assertEqual((status, kopf["transfer-encoding"]), (200, "chunked"))
                # The result comes before the next line is sent.
                ergebnis = json.loads(leser.zeilen(1)[0])
                self.assertEqual(ergebnis["quelle"], f"live.jsonl:{nummer}")
            sock.sendall(b"0\r\n\r\n")
            self.assertEqual(leser.stueck(), b"")

    def test_mehrere_stapel_auf_einer_verbindung(self):
        text = (FIXTURES / "cli" / "stapel.jsonl").read_bytes()
        _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--stdin-name", "s.jsonl"], text)
        erwartet = zeilen_fuer_tuer(erwartet, "dienst")
        verbindung = self.dienst.verbindung()
        try:
            for _ in range(5):
                self.assertEqual(self.dienst.anfrage("POST", "/v1/batch?name=s.jsonl", text, NDJSON, verbindung)[2], erwartet)
                self.assertEqual(self.dienst.pruefe((BEISPIELE / "holzbau-2008.json").read_bytes())[0], 200)
        finally:
            verbindung.close()


class StapelGrenze(DienstFall):
    ARGUMENTE = ("--max-batch", "5000")

    def test_413_oder_abbruch_mit_fehlerzeile(self):
        status, _, koerper = self.dienst.anfrage("POST", "/v1/batch?name=g.jsonl", b"{}\n" * 2000, NDJSON)
        self.assertEqual(status, 413)
        self.assertIn("--max-batch", json.loads(koerper)["fehler"])
        zeile = einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n"
        with self.dienst.roh() as sock:
            sock.sendall(stapel_anfrage(self.dienst.port, "g.jsonl"))
            leser = StueckLeser(sock)
            sock.sendall(stueck(zeile))
            self.assertEqual(leser.kopf()[0], 200)
            self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], "g.jsonl:1")
            try:
                for _ in range(20):
                    sock.sendall(stueck(zeile))
            except (BrokenPipeError, ConnectionResetError):
                pass
            gesehen = []
            try:
                while True:
                    gesehen.extend(leser.zeilen(1))
            except ConnectionError:
                pass
            # Every line read before the limit has its result, then a line says why the batch ends,
            # and no last chunk follows.
            ergebnisse = [json.loads(z) for z in gesehen]
            abhilfe = "pluvik serve --max-batch setzt die Grenze"
            self.assertEqual(ergebnisse[-1], {"quelle": "g.jsonl",
                                              "fehler": f"g.jsonl: Stapel größer als 5000 Bytes ({abhilfe})",
                                              "art": "zuGross", "datei": "g.jsonl", "zeile": None, "spalte": None,
                                              "mitglied": None, "grund": "Stapel größer als 5000 Bytes",
                                              "abhilfe": abhilfe})
            self.assertEqual([e["quelle"] for e in ergebnisse[:-1]],
                             [f"g.jsonl:{n}" for n in range(2, len(ergebnisse) + 1)])


    def test_genau_an_der_grenze_und_ein_byte_darueber(self):
        """A batch of exactly --max-batch bytes gets every result and its last chunk; one byte more,
        sent whole, is 413 before any result, and the connection closes."""
        zeile = einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n"
        anzahl = 5000 // len(zeile)
        genau = zeile * anzahl + b" " * (5000 - anzahl * len(zeile) - 1) + b"\n"
        self.assertEqual(len(genau), 5000)
        _, erwartet, _ = pluvik_check(["--jsonl", "--quiet", "--stdin-name", "g.jsonl"], genau)
        self.assertEqual(erwartet.count(b"\n"), anzahl)
        kopf_stapel = b"POST /v1/batch?name=g.jsonl HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\n"
        for koerper, status, kopf in ((genau, 200, kopf_stapel + b"Connection: close\r\n"), (genau + b" ", 413, kopf_stapel)):
            arten = {"Content-Length": b"Content-Length: %d\r\n\r\n" % len(koerper) + koerper,
                     "ein Stück": b"Transfer-Encoding: chunked\r\n\r\n" + gestueckelt(koerper, len(koerper))}
            for art, rest in arten.items():
                with self.subTest(laenge=len(koerper), art=art):
                    erhalten, felder, antwort = roh_senden(self.dienst, kopf + rest)
                    self.assertEqual(erhalten, status, antwort)
                    self.assertIn(b"\r\nConnection: close", felder)
                    if status == 200:
                        self.assertEqual(entstueckelt(antwort), (erwartet, True))
                    else:
                        self.assertIn("--max-batch", json.loads(antwort)["fehler"])


class Zugang(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ordner = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.ordner.cleanup)
        cls.tokens = pathlib.Path(cls.ordner.name) / "tokens.txt"
        cls.tokens.write_text("# Zugang der Tests\n" + TOKEN + "\n", encoding="ascii")
        cls.dienst = Dienst("--token-file", str(cls.tokens))
        cls.addClassCleanup(cls.dienst.beende_mit_0)

    def test_token_noetig_fuer_v1_und_metriken(self):
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        richtig = {"Authorization": "Bearer " + TOKEN}
        falsch = {"Authorization": "Bearer " + TOKEN[:-1] + "x"}
        faelle = [("POST", "/v1/check", dokument, JSON, 401), ("POST", "/v1/check", dokument, {**JSON, **falsch}, 401),
                  ("POST", "/v1/check", dokument, {**JSON, **richtig}, 200),
                  ("POST", "/v1/batch", dokument, NDJSON, 401), ("POST", "/v1/batch", dokument, {**NDJSON, **richtig}, 200),
                  ("GET", "/v1/health", None, {}, 200), ("GET", "/v1/health", None, falsch, 200),
                  ("GET", "/v1/health", None, richtig, 200),
                  ("GET", "/metrics", None, {"Authorization": "Basic " + TOKEN}, 401), ("GET", "/metrics", None, richtig, 200),
                  ("GET", "/v1/unbekannt", None, {}, 401), ("GET", "/", None, {}, 200)]
        for methode, pfad, koerper, kopf, status in faelle:
            with self.subTest(pfad=pfad, kopf=kopf):
                erhalten, felder, antwort = self.dienst.anfrage(methode, pfad, koerper, kopf)
                self.assertEqual(erhalten, status, antwort)
                if status == 401:
                    self.assertEqual(felder["www-authenticate"], 'Bearer realm="pluvik"')
                    self.assertIn("Zugangsschlüssel", json.loads(antwort)["fehler"])
        _, erwartet, _ = pluvik_check(["--json", "-"], dokument)
        self.assertEqual(self.dienst.pruefe(dokument, kopf=richtig)[2], erwartet)

    def test_start_nennt_den_zugang(self):
        self.dienst.warte_auf_zeile("^" + re.escape(f"pluvik serve: Zugang nur mit Token (--token-file {self.tokens}, 1 Token)"))

    def test_unbrauchbare_tokendatei_exit_2(self):
        kurz = pathlib.Path(self.ordner.name) / "kurz.txt"
        kurz.write_text(TOKEN + "\nkurz\n", encoding="ascii")
        for datei, zeile in [(kurz, f"pluvik serve: --token-file {kurz}:2: ein Token braucht mindestens 16 Zeichen"),
                             (pathlib.Path(self.ordner.name) / "fehlt.txt", "pluvik serve: --token-file ")]:
            with self.subTest(datei=datei.name):
                lauf = subprocess.run([PLUVIK, "serve", "--listen", "127.0.0.1:0", "--token-file", str(datei)],
                                      capture_output=True, timeout=60)
                self.assertEqual(lauf.returncode, 2)
                zeilen = lauf.stderr.decode().splitlines()
                self.assertEqual(len(zeilen), 1, zeilen)
                self.assertTrue(zeilen[0].startswith(zeile), zeilen[0])


class Metriken(DienstFall):
    def test_zaehler_folgen_den_anfragen(self):
        holzbau = (BEISPIELE / "holzbau-2008.json").read_bytes()
        schreinerei = (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes()
        ergebnisse = []
        for dokument in [holzbau] * 3 + [schreinerei] * 2:
            status, _, koerper = self.dienst.pruefe(dokument)
            self.assertEqual(status, 200)
            ergebnisse.append(json.loads(koerper))
        self.assertEqual(self.dienst.pruefe(b"{")[0], 400)
        status, _, stapel = self.dienst.anfrage("POST", "/v1/batch", (FIXTURES / "cli" / "stapel.jsonl").read_bytes(), NDJSON)
        self.assertEqual(status, 200)
        ergebnisse += [json.loads(z) for z in stapel.splitlines()]

        status, kopf, text = self.dienst.anfrage("GET", "/metrics")
        self.assertEqual(status, 200)
        self.assertEqual(kopf["content-type"], "text/plain; version=0.0.4; charset=utf-8")
        proben = {}
        for zeile in text.decode().splitlines():
            if zeile.startswith("#"):
                self.assertRegex(zeile, r"^# (HELP|TYPE) pluvik_\w+ ")
                continue
            name, wert = zeile.rsplit(" ", 1)
            proben[name] = float(wert)
        geprueft = [e for e in ergebnisse if "ergebnis" in e]
        meldungen = {}
        for e in geprueft:
            for m in e["meldungen"]:
                meldungen[m["fehlernummer"]] = meldungen.get(m["fehlernummer"], 0) + 1
        self.assertEqual(proben['pluvik_anfragen_total{endpunkt="check",status="200"}'], 5)
        self.assertEqual(proben['pluvik_anfragen_total{endpunkt="check",status="400"}'], 1)
        self.assertEqual(proben['pluvik_anfragen_total{endpunkt="batch",status="200"}'], 1)
        self.assertEqual(proben['pluvik_anfrage_dauer_sekunden_count{endpunkt="check"}'], 6)
        self.assertEqual(proben['pluvik_anfrage_dauer_sekunden_bucket{endpunkt="check",le="+Inf"}'], 6)
        self.assertEqual(proben["pluvik_faelle_geprueft_total"], len(geprueft))
        self.assertEqual(proben["pluvik_faelle_bestanden_total"], sum(e["ergebnis"] == 0 for e in geprueft))
        self.assertEqual(proben["pluvik_faelle_nicht_bestanden_total"], sum(e["ergebnis"] == 1 for e in geprueft))
        self.assertEqual(proben["pluvik_faelle_eingabefehler_total"], 1 + sum("fehler" in e for e in ergebnisse))
        for nummer, anzahl in meldungen.items():
            self.assertEqual(proben[f'pluvik_meldungen_total{{fehlernummer="{nummer}"}}'], anzahl)
        # The scrape itself is in flight on its own connection.
        self.assertEqual(proben["pluvik_anfragen_in_arbeit"], 1)
        self.assertGreaterEqual(proben["pluvik_verbindungen"], 1)
        self.assertGreaterEqual(proben["pluvik_verbindungen_total"], 8)

    def test_gesundheit_mit_versionen(self):
        status, _, koerper = self.dienst.anfrage("GET", "/v1/health")
        self.assertEqual(status, 200)
        gesundheit = json.loads(koerper)
        version = re.search(r"project\(pluvik VERSION ([0-9.]+)", (QUELLE / "CMakeLists.txt").read_text()).group(1)
        info = subprocess.run([PLUVIK, "info"], capture_output=True, text=True, timeout=60).stdout
        self.assertEqual(gesundheit["status"], "bereit")
        self.assertEqual(gesundheit["version"], version)
        # The versions as `pluvik info` names them, whatever its words around them.
        self.assertRegex(info, r"(?m)^[^:\n]+: " + re.escape(gesundheit["plugin"]["produktVersion"]) + r"\b")
        self.assertRegex(info, r"(?m)^[^:\n]+: " + re.escape(gesundheit["plugin"]["dateiVersion"]) + r"\b")
        self.assertIsInstance(gesundheit["laufzeitSekunden"], int)


class Start(unittest.TestCase):
    def lauf(self, *argumente):
        lauf = subprocess.run([PLUVIK, "serve", *argumente], capture_output=True, timeout=60)
        return lauf.returncode, lauf.stderr.decode("utf-8", "replace").splitlines()

    def test_unbrauchbares_plugin_eine_zeile_exit_2_vor_dem_lauschen(self):
        for plugin in sorted(TESTPLUGINS.glob("libtestplugin_*.so")) + [TESTPLUGINS / "gibtsnicht.so"]:
            with self.subTest(plugin=plugin.name):
                status, zeilen = self.lauf("--listen", "127.0.0.1:0", "--plugin", str(plugin))
                self.assertEqual(status, 2)
                self.assertEqual(len(zeilen), 1, zeilen)
                self.assertTrue(zeilen[0].startswith("pluvik: "), zeilen[0])

    def test_adresse_belegt_oder_falsch(self):
        with Dienst() as dienst:
            status, zeilen = self.lauf("--listen", f"127.0.0.1:{dienst.port}")
            self.assertEqual(status, 2)
            self.assertEqual(zeilen, [f"pluvik serve: --listen 127.0.0.1:{dienst.port}: kann dort nicht lauschen: "
                                      "Adresse wird schon benutzt"])
        status, zeilen = self.lauf("--listen", "8080")
        self.assertEqual((status, zeilen), (2, ["pluvik serve: --listen 8080: ADRESSE:PORT erwartet (etwa 127.0.0.1:8080 "
                                                "oder [::1]:8080)"]))

    def test_optionen_werden_geprueft(self):
        for argumente in (["--threads", "0"], ["--log", "xml"], ["--header-timeout", "0"], ["--max-connections", "0"],
                          ["--max-header", "10"], ["--max-in-flight", "x"], ["--unbekannt"]):
            with self.subTest(argumente=argumente):
                status, zeilen = self.lauf("--listen", "127.0.0.1:0", *argumente)
                self.assertEqual(status, 2)
                self.assertTrue(zeilen)

    def test_ohne_token_nur_loopback_und_das_steht_da(self):
        with Dienst("--threads", "3") as dienst:
            dienst.warte_auf_zeile("^pluvik serve: ohne --token-file kein Zugangsschutz; nur über Loopback erreichbar$")
            dienst.warte_auf_zeile(r"^pluvik serve: 3 Threads, Plug-in ")


class Protokoll(unittest.TestCase):
    def test_eine_textzeile_je_anfrage(self):
        with Dienst() as dienst:
            self.assertEqual(dienst.anfrage("GET", "/v1/health")[0], 200)
            self.assertEqual(dienst.pruefe(b"{", "p.json")[0], 400)
            muster = r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1:\d+ "
            dienst.warte_auf_zeile(muster + r"GET /v1/health 200 \d+ \d+\.\d{3}ms$")
            dienst.warte_auf_zeile(muster + r"POST /v1/check\?name=p\.json 400 \d+ \d+\.\d{3}ms$")

    def test_json_zeilen(self):
        with Dienst("--log", "json") as dienst:
            status, _, koerper = dienst.pruefe((BEISPIELE / "holzbau-2008.json").read_bytes(), "j.json")
            self.assertEqual(status, 200)
            zeile = dienst.warte_auf_zeile(r'^\{"zeit":')
        eintrag = json.loads(zeile)
        self.assertEqual({k: eintrag[k] for k in ("methode", "ziel", "status", "bytes")},
                         {"methode": "POST", "ziel": "/v1/check?name=j.json", "status": 200, "bytes": len(koerper)})
        self.assertRegex(eintrag["client"], r"^127\.0\.0\.1:\d+$")
        self.assertIsInstance(eintrag["dauerUs"], int)

    def test_keine_zeile_ohne_anfrage(self):
        with Dienst("--header-timeout", "0.5") as dienst:
            socket.create_connection(("127.0.0.1", dienst.port), timeout=5).close()
            with dienst.roh() as wartend:
                self.assertEqual(wartend.recv(1), b"")  # cut off after --header-timeout, not a byte sent
            with dienst.roh() as halb:
                halb.sendall(b"GET /v1/hea")
                antwort = lies_alles(halb, ANTWORTZEIT)
            self.assertEqual(dienst.anfrage("GET", "/v1/health")[0], 200)
        # A request begun and not finished in time gets its 408, and the line says so.
        kopf, _, koerper = antwort.partition(b"\r\n\r\n")
        self.assertTrue(kopf.startswith(b"HTTP/1.1 408 Request Timeout\r\n"), antwort)
        self.assertIn(b"\r\nConnection: close", kopf)
        self.assertEqual(json.loads(koerper),
                         anfrage_objekt("Kopf nicht innerhalb von 0.5 s vollständig (--header-timeout)"))
        zugriffe = [z for z in dienst.stderr() if re.match(r"^\d{4}-", z)]
        self.assertEqual(len(zugriffe), 2, zugriffe)
        self.assertRegex(zugriffe[0], r" - - 408 %d \d+\.\d+ms$" % len(koerper))
        self.assertRegex(zugriffe[1], r" GET /v1/health 200 ")

    def test_abgebrochene_anfrage_sagt_warum(self):
        """A client that goes away mid-request gets no answer; its line keeps the status and says
        that nothing reached it."""
        with Dienst("--log", "json") as dienst:
            with dienst.roh() as sock:
                sock.sendall(b"POST /v1/check?name=weg.json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                             b"Content-Length: 500\r\n\r\n{")
                warte_auf_anfragen_in_arbeit(dienst, 1)
            zeile = json.loads(dienst.warte_auf_zeile(r'"ziel":"/v1/check\?name=weg\.json"'))
        self.assertEqual({k: zeile[k] for k in ("methode", "status", "bytes", "abgebrochen")},
                         {"methode": "POST", "status": 400, "bytes": 0, "abgebrochen": "getrennt"})

    def test_ohne_protokoll(self):
        with Dienst("--log", "none") as dienst:
            self.assertEqual(dienst.anfrage("GET", "/v1/health")[0], 200)
            self.assertEqual(dienst.beende(), 0)
            self.assertFalse([z for z in dienst.stderr() if "/v1/health" in z])


class Ipv6(unittest.TestCase):
    def test_pruefung_ueber_ipv6_loopback(self):
        try:
            with socket.socket(socket.AF_INET6) as probe:
                probe.bind(("::1", 0))
        except OSError as e:
            self.skipTest(f"kein IPv6-Loopback auf diesem Rechner: {e}")
        dokument = (BEISPIELE / "holzbau-2008.json").read_bytes()
        with Dienst(adresse="::1") as dienst:
            dienst.warte_auf_zeile("^" + re.escape(f"pluvik serve: hört auf http://[::1]:{dienst.port}/") + "$")
            status, _, koerper = dienst.pruefe(dokument, "v6.json")
            self.assertEqual(status, 200)
            self.assertEqual(koerper, pluvik_check(["--json", "--stdin-name", "v6.json", "-"], dokument)[1])
            dienst.warte_auf_zeile(r" \[::1\]:\d+ POST /v1/check\?name=v6\.json 200 ")


if __name__ == "__main__":
    unittest.main()
