#!/usr/bin/env python3
"""The page of pluvik serve in headless Chromium (selenium): pick or paste an example, send it,
and read the rendered report; the findings follow the edits (validation as you type). Screenshots
go to PLUVIK_BILDER (default: the temporary folder)."""
import json
import os
import pathlib
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as bedingung
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from fehler_objekte import fuer_tuer  # noqa: E402
from serve_hilfe import ANTWORTZEIT, BEISPIELE, FIXTURES, TOKEN, Dienst, pluvik_check, pluvik_check_datei  # noqa: E402

BILDER = pathlib.Path(os.environ.get("PLUVIK_BILDER", tempfile.gettempdir()))
HERKUNFT = {"eingabe": "Eingabe", "geaendert": "geändert", "berechnet": "berechnet", "fehlt": "fehlt"}


def browser(profil):
    optionen = Options()
    for schalter in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1400,1000",
                     f"--user-data-dir={profil}"):
        optionen.add_argument(schalter)
    if os.geteuid() == 0:
        optionen.add_argument("--no-sandbox")
    optionen.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=optionen)


def befund(name, argumente=()):
    """The command's JSON result for the example, as the page gets it."""
    _, stdout, _ = pluvik_check(["--json", *argumente, "--stdin-name", name, "-"], (BEISPIELE / name).read_bytes())
    return json.loads(stdout)


class SeitenFall(unittest.TestCase):
    DIENST = ()

    @classmethod
    def setUpClass(cls):
        cls.dienst = Dienst(*cls.DIENST)
        cls.addClassCleanup(cls.dienst.beende_mit_0)
        cls.profil = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.profil.cleanup)
        cls.browser = browser(cls.profil.name)
        cls.addClassCleanup(cls.browser.quit)
        cls.browser.set_page_load_timeout(ANTWORTZEIT)

    def setUp(self):
        self.browser.get(f"http://127.0.0.1:{self.dienst.port}/")
        self.warte = WebDriverWait(self.browser, ANTWORTZEIT)

    def urteil(self, text):
        self.warte.until(bedingung.text_to_be_present_in_element((By.ID, "urteil"), text))

    def bericht(self):
        return self.browser.find_element(By.ID, "bericht").text

    def bild(self, name):
        BILDER.mkdir(parents=True, exist_ok=True)
        pfad = BILDER / f"serve_seite_{name}.png"
        self.assertTrue(self.browser.save_screenshot(str(pfad)))
        print(f"Bildschirmfoto: {pfad}", file=sys.stderr)


class Seite(SeitenFall):
    def test_beispiel_waehlen_zeigt_befunde_mit_texten_und_feldern(self):
        self.assertIn("pluvik", self.browser.title)
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        erwartet = befund("schreinerei-2006-befunde.json")
        anzahl = len(erwartet["meldungen"])
        self.urteil(f"nicht bestanden ({anzahl} Meldungen)")
        text = self.bericht()
        self.assertIn("Datei: schreinerei-2006-befunde.json", text)
        for meldung in erwartet["meldungen"]:
            self.assertIn(str(meldung["fehlernummer"]), text)
            self.assertIn(meldung["text"], text)
            for feld in meldung["felder"]:
                if feld["zeile"] >= 0:
                    adresse = f'{feld["feldkennung"]}/{feld["zeile"]}/{feld["instanz"]}'
                    self.assertIn(adresse, text)
            for wert in meldung.get("werte", []):
                self.assertIn(wert["feld"], text)
                self.assertIn(HERKUNFT.get(wert["herkunft"], wert["herkunft"]), text)
        for hinweis in erwartet.get("hinweise", []):
            self.assertIn(hinweis["text"], text)
        # The value of a reported field stands beside it.
        self.assertIn('4001617/1/1 = "1"', text)
        self.bild("befunde")

    def test_eingefuegtes_beispiel_senden_und_beim_tippen_pruefen(self):
        dokument = self.browser.find_element(By.ID, "dokument")
        self.browser.find_element(By.ID, "beimTippen").click()  # off while the example is pasted
        dokument.send_keys((BEISPIELE / "holzbau-2008.json").read_text(encoding="utf-8"))
        name = self.browser.find_element(By.ID, "name")
        name.clear()
        name.send_keys("holzbau.json")
        self.browser.find_element(By.ID, "pruefen").click()
        self.urteil("bestanden")
        self.assertIn("Datei: holzbau.json", self.bericht())
        self.assertIn("4003702/1/1", self.bericht())
        self.bild("bestanden")

        # Validation as you type: a removed closing brace is an input error with its place...
        self.browser.find_element(By.ID, "beimTippen").click()
        dokument.send_keys(Keys.END, Keys.CONTROL + Keys.END)
        dokument.send_keys(Keys.BACKSPACE * 2)
        self.urteil("Eingabefehler")
        fehler = self.browser.find_element(By.ID, "fehlertext").text
        self.assertRegex(fehler, r"^holzbau\.json:\d+:\d+: ")
        self.assertRegex(self.bericht(), r"Stelle: Zeile \d+, Spalte \d+")
        self.bild("eingabefehler")
        # ...and once it is back, the case passes again.
        dokument.send_keys("}\n")
        self.urteil("bestanden")

    def test_datei_hochladen(self):
        pfad = BEISPIELE / "schreinerei-2006-befunde.json"
        self.browser.find_element(By.ID, "datei").send_keys(str(pfad))
        self.urteil("nicht bestanden")
        self.assertEqual(self.browser.find_element(By.ID, "name").get_attribute("value"), pfad.name)
        self.assertIn("Datei: " + pfad.name, self.bericht())

    def test_unregistriertes_jahr_zeigt_den_grund(self):
        text = (FIXTURES / "cli" / "jahr_2011.json").read_text(encoding="utf-8")
        self.browser.find_element(By.ID, "dokument").send_keys(text)
        self.urteil("Eingabefehler")
        _, aus, _ = pluvik_check_datei(["--json"], text.encode(), "fall.json")
        self.assertEqual(self.browser.find_element(By.ID, "fehlertext").text,
                         fuer_tuer(json.loads(aus), "dienst")["fehler"])

    def test_werte_und_hinweise_werden_dargestellt(self):
        # The shape of results with the values behind a report and notices: "werte" in each report,
        # "hinweise", "id" and "registriert" beside them.
        ergebnis = {"datei": "w.json", "id": "2801012345678", "ergebnis": 1, "registriert": False,
                    "meldungen": [{"art": "feld", "fehlerart": 1, "fehlernummer": 40120, "text": "Pflichtangabe fehlt",
                                   "felder": [{"feldkennung": "4000402", "zeile": 1, "instanz": 1}],
                                   "werte": [{"feld": "4000402/1/1", "wert": None, "herkunft": "fehlt"},
                                             {"feld": "4003702/1/1", "wert": "70000", "herkunft": "berechnet"},
                                             {"feld": "4000101/1/1", "wert": "Holzbau <b>GmbH</b>", "herkunft": "eingabe"},
                                             {"feld": "4001504/1/1", "wert": "2801012345678", "herkunft": "geaendert"}]}],
                    "hinweise": [{"feld": "4003501/1/1", "wert": "30000,5", "format": "N",
                                  "text": "\"30000,5\" ist keine ganze Zahl; gelesen als 30000"}],
                    "felder": {"4000101/1/1": "Holzbau <b>GmbH</b>"}}
        self.browser.execute_script("window.pluvikSeite.zeigeErgebnis(arguments[0]);", ergebnis)
        text = self.bericht()
        for teil in ("nicht bestanden (1 Meldung)", "Kennung: 2801012345678", "nicht registriert",
                     "4000402/1/1 = (nicht vorhanden) fehlt", '4003702/1/1 = "70000" berechnet',
                     '4001504/1/1 = "2801012345678" geändert', '4000101/1/1 = "Holzbau <b>GmbH</b>" Eingabe',
                     '4003501/1/1 "30000,5" N "30000,5" ist keine ganze Zahl; gelesen als 30000'):
            self.assertIn(teil, text)
        # Texts from the result stay text.
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#bericht b"), [])
        self.bild("werte_hinweise")


class SeiteMitToken(SeitenFall):
    @classmethod
    def setUpClass(cls):
        cls.ordner = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.ordner.cleanup)
        tokens = pathlib.Path(cls.ordner.name) / "tokens.txt"
        tokens.write_text(TOKEN + "\n", encoding="ascii")
        cls.DIENST = ("--token-file", str(tokens))
        super().setUpClass()

    def test_ohne_token_ein_hinweis_mit_token_der_bericht(self):
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("holzbau-2008.json")
        self.urteil("Keine Prüfung")
        self.assertIn("Zugangsschlüssel", self.bericht())
        self.browser.find_element(By.ID, "token").send_keys(TOKEN)
        self.browser.find_element(By.ID, "pruefen").click()
        self.urteil("bestanden")


if __name__ == "__main__":
    unittest.main()
