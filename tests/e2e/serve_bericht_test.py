#!/usr/bin/env python3
"""The HTML report answer of pluvik serve in headless Chromium, under the Content-Security-Policy it
comes with: its style applies, nothing is blocked, and a script cannot run. A browser cannot POST a
case from its address bar, so a small loopback relay turns GET /bericht/NAME into the service's POST
/v1/check?format=html and hands back its status, content type, policy and body unchanged.
Screenshots go to PLUVIK_BILDER (default: the temporary folder)."""
import http.client
import json
import http.server
import os
import pathlib
import sys
import tempfile
import threading
import unittest

from selenium.webdriver.common.by import By

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from serve_hilfe import ANTWORTZEIT, BEISPIELE, Dienst  # noqa: E402
from serve_seite_test import browser  # noqa: E402

BILDER = pathlib.Path(os.environ.get("PLUVIK_BILDER", tempfile.gettempdir()))
# A case whose id smuggles a script and an image with a script in: the report shows both as text.
SCHMUGGEL = '<script>document.title="geladen"</script><img src=x onerror="document.title=1">'
MIT_SKRIPT = json.dumps({**json.loads((BEISPIELE / "holzbau-2008.json").read_text(encoding="utf-8")),
                         "id": SCHMUGGEL}).encode()


def relais(dienst):
    """An HTTP server on a free loopback port that relays GET /bericht/NAME as the case NAME of the
    examples (or the smuggling case for "skript") to the service's HTML report."""

    class Weiter(http.server.BaseHTTPRequestHandler):
        def do_GET(self):  # noqa: N802
            name = self.path.removeprefix("/bericht/")
            dokument = MIT_SKRIPT if name == "skript" else (BEISPIELE / name).read_bytes()
            verbindung = http.client.HTTPConnection("127.0.0.1", dienst.port, timeout=ANTWORTZEIT)
            try:
                verbindung.request("POST", f"/v1/check?name={name}&format=html", dokument,
                                   {"Content-Type": "application/json"})
                antwort = verbindung.getresponse()
                koerper = antwort.read()
                self.send_response(antwort.status)
                for feld in ("Content-Type", "Content-Security-Policy"):
                    if antwort.getheader(feld):
                        self.send_header(feld, antwort.getheader(feld))
                self.send_header("Content-Length", str(len(koerper)))
                self.end_headers()
                self.wfile.write(koerper)
            finally:
                verbindung.close()

        def log_message(self, *_):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Weiter)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class BerichtImBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dienst = Dienst()
        cls.addClassCleanup(cls.dienst.beende_mit_0)
        cls.relais = relais(cls.dienst)
        cls.addClassCleanup(cls.relais.server_close)
        cls.addClassCleanup(cls.relais.shutdown)
        cls.profil = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.profil.cleanup)
        cls.browser = browser(cls.profil.name)
        cls.addClassCleanup(cls.browser.quit)
        cls.browser.set_page_load_timeout(ANTWORTZEIT)
        # Every page records what its policy refused, from its first moment on (the browser's own
        # script, which the page's policy does not cover).
        cls.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.verstoesse = []; document.addEventListener('securitypolicyviolation',"
            " e => window.verstoesse.push(e.violatedDirective));")})

    def oeffne(self, name):
        self.browser.get(f"http://127.0.0.1:{self.relais.server_address[1]}/bericht/{name}")
        return self.verstoesse()

    def verstoesse(self):
        return self.browser.execute_script("return window.verstoesse")

    def bild(self, name):
        BILDER.mkdir(parents=True, exist_ok=True)
        pfad = BILDER / f"serve_bericht_{name}.png"
        self.assertTrue(self.browser.save_screenshot(str(pfad)))
        print(f"Bildschirmfoto: {pfad}", file=sys.stderr)

    def test_stil_wirkt_und_nichts_wird_blockiert(self):
        self.assertEqual(self.oeffne("schreinerei-2006-befunde.json"), [])
        self.assertEqual(self.browser.title, "Prüfbericht")
        fall = self.browser.find_element(By.CSS_SELECTOR, "section.fall")
        # The report's own colours: #b3261e on the left edge of a case that did not pass.
        self.assertEqual(fall.value_of_css_property("border-left-color"), "rgba(179, 38, 30, 1)")
        self.assertEqual(fall.value_of_css_property("border-left-width"), "6px")
        text = self.browser.find_element(By.TAG_NAME, "body").text
        for erwartet in ("Prüfbericht Gewerbesteuererklärung", "nicht bestanden", "190030", "40120", "40081"):
            self.assertIn(erwartet, text)
        self.bild("befunde")

    def test_eingeschmuggeltes_skript_laeuft_nicht(self):
        self.assertEqual(self.oeffne("skript"), [])
        self.assertEqual(self.browser.title, "Prüfbericht")
        self.assertIn(SCHMUGGEL, self.browser.find_element(By.TAG_NAME, "body").text)
        # Were anything to put a script into the page, the policy stops it.
        self.browser.execute_script(
            "var s = document.createElement('script'); s.textContent = 'document.title = \"gelaufen\"';"
            "document.body.appendChild(s);")
        self.assertEqual(self.browser.title, "Prüfbericht")
        self.assertEqual(self.verstoesse(), ["script-src-elem"])
        self.bild("skript")


if __name__ == "__main__":
    unittest.main()
