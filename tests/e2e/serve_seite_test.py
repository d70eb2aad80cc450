#!/usr/bin/env python3
"""The page of pluvik serve in headless Chromium (selenium): pick or paste an example, send it,
and read the rendered report; the findings follow the edits (validation as you type); the
declaration as a table kept in step with the JSON box, pasted from a spreadsheet, findings at
their rows, the letter of the case. Screenshots go to PLUVIK_BILDER (default: the temporary
folder)."""
import base64
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as bedingung
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from fehler_objekte import fuer_tuer  # noqa: E402
from serve_hilfe import (ANTWORTZEIT, BEISPIELE, FIXTURES, PLUVIK, TOKEN, Dienst, pluvik_check,  # noqa: E402
                         pluvik_check_datei)

BILDER = pathlib.Path(os.environ.get("PLUVIK_BILDER", tempfile.gettempdir()))
HERKUNFT = {"eingabe": "eingegeben", "geaendert": "geändert", "berechnet": "berechnet", "fehlt": "fehlt"}
KOPF = {"fall.angabeB": "Angabe B", "fall.vorsatzCode": "Vorsatzkennung"}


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
        # Each test on a fresh page: no token remembered from another.
        self.browser.get(f"http://127.0.0.1:{self.dienst.port}/")
        self.browser.execute_script("sessionStorage.clear();")
        self.browser.get(f"http://127.0.0.1:{self.dienst.port}/")
        self.warte = WebDriverWait(self.browser, ANTWORTZEIT)

    def urteil(self, text):
        self.warte.until(bedingung.text_to_be_present_in_element((By.ID, "urteil"), text))

    def bericht(self):
        return self.browser.find_element(By.ID, "bericht").text

    def bild(self, name, ganz=False):
        """A screenshot of the window, or with ganz of the whole page."""
        BILDER.mkdir(parents=True, exist_ok=True)
        pfad = BILDER / f"serve_seite_{name}.png"
        if ganz:
            bild = self.browser.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
            pfad.write_bytes(base64.b64decode(bild["data"]))
        else:
            self.assertTrue(self.browser.save_screenshot(str(pfad)))
        print(f"Bildschirmfoto: {pfad}", file=sys.stderr)

    def antwort(self):
        """(status, text) of the page's last check, or None."""
        a = self.browser.execute_script("return window.pluvikSeite.letzteAntwort();")
        return (a["status"], a["text"]) if a else None

    def warte_auf_antwort(self, text):
        """Until the page's last check answered exactly text (so no earlier answer is taken)."""
        self.warte.until(lambda _: self.antwort() == (200, text))

    def wie_gepostet(self, dokument, name="fall.json"):
        """The service's answer to the document posted as JSON, as text."""
        status, _, koerper = self.dienst.pruefe(dokument, name=name)
        self.assertEqual(status, 200, koerper)
        return koerper.decode("utf-8")

    def json_feld(self):
        return self.browser.find_element(By.CSS_SELECTOR, 'textarea[data-eingabe="json"]')

    def einfuege_feld(self):
        return self.browser.find_element(By.CSS_SELECTOR, 'textarea[data-eingabe="tabelle"]')

    def einfuegen(self, text):
        """What a paste into the paste area does: its text arrives at once, with one input event."""
        self.browser.execute_script(
            "const t = arguments[0]; t.focus(); t.value = arguments[1];"
            "t.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));",
            self.einfuege_feld(), text)

    def zeilen(self):
        """The field rows: [(data-feld, value, data-befunde or None)], in table order."""
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#feldzeilen tr[data-feld]')].map((tr) => "
            "[tr.dataset.feld, tr.querySelector('td.w input').value, tr.dataset.befunde || null]);")

    def zeile(self, feld):
        return self.browser.find_element(By.CSS_SELECTOR, f'#feldzeilen tr[data-feld="{feld}"]')

    def kopf(self, name):
        return self.browser.find_element(By.ID, "kopf-eingabe-" + name)

    def aktiv(self):
        return self.browser.switch_to.active_element


class Seite(SeitenFall):
    def test_beispiel_waehlen_zeigt_befunde_mit_texten_und_feldern(self):
        self.assertIn("pluvik", self.browser.title)
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        erwartet = befund("schreinerei-2006-befunde.json")
        anzahl = len(erwartet["meldungen"])
        self.urteil(f"nicht bestanden ({anzahl} Meldungen)")
        text = self.bericht()
        self.assertIn("Quelle: schreinerei-2006-befunde.json", text)
        for meldung in erwartet["meldungen"]:
            self.assertIn(str(meldung["fehlernummer"]), text)
            self.assertIn(meldung["text"], text)
            for wert in meldung.get("werte", []):
                self.assertIn(KOPF.get(wert["feld"], wert["feld"].split("/")[0]), text)
                self.assertIn(HERKUNFT.get(wert["herkunft"], wert["herkunft"]), text)
            # The report's field names, not the members of the document nor the machine's keys.
            self.assertNotIn("fall.", text)
            self.assertNotIn("/1/1", text)
        for hinweis in erwartet.get("hinweise", []):
            self.assertIn(hinweis["text"], text)
        # The value of a reported field stands beside it, as the HTML report writes it.
        self.assertIn("4001617: 1 eingegeben", text)
        self.assertIn("Angabe B: 100 eingegeben", text)
        self.assertIn("Angabe B: 200 erwartet", text)
        self.assertIn("4000402: – fehlt", text)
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
        self.assertIn("Quelle: holzbau.json", self.bericht())
        self.assertIn("4003702 70.000 berechnet", self.bericht())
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
        self.assertIn("Quelle: " + pfad.name, self.bericht())

    def test_unregistriertes_jahr_zeigt_den_grund(self):
        text = (FIXTURES / "cli" / "jahr_2011.json").read_text(encoding="utf-8")
        self.browser.find_element(By.ID, "dokument").send_keys(text)
        self.urteil("Eingabefehler")
        _, aus, _ = pluvik_check_datei(["--json"], text.encode(), "fall.json")
        self.assertEqual(self.browser.find_element(By.ID, "fehlertext").text,
                         fuer_tuer(json.loads(aus), "dienst")["fehler"])

    def test_latin1_datei_bekommt_den_hinweis_der_kommandozeile(self):
        # The file's bytes go to the service as they are: the same words as `pluvik check` for them.
        text = (BEISPIELE / "holzbau-2008.json").read_text(encoding="utf-8")
        with tempfile.TemporaryDirectory() as ordner:
            pfad = pathlib.Path(ordner) / "latin1.json"
            pfad.write_bytes(text.encode("latin-1"))
            self.browser.find_element(By.ID, "datei").send_keys(str(pfad))
            self.urteil("Eingabefehler")
            _, _, grund = pluvik_check_datei(["--json"], pfad.read_bytes(), "latin1.json")
        self.assertIn("als UTF-8 speichern", grund)
        self.assertEqual(self.browser.find_element(By.ID, "fehlertext").text, grund.removeprefix("pluvik: ").strip())
        # The text in the box is readable; once edited it goes as UTF-8 and the case is checked.
        self.assertIn("Hauptstraße 1", self.browser.find_element(By.ID, "dokument").get_attribute("value"))
        self.browser.find_element(By.ID, "dokument").send_keys(Keys.CONTROL + Keys.END)
        self.browser.find_element(By.ID, "dokument").send_keys("\n")
        self.urteil("bestanden")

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
        # Values as the HTML report writes them: thousands points in a number field, a tax number as its
        # digits, other text in quotes; the outcome with its counts, the origins with what they mean.
        for teil in ("nicht bestanden (1 Meldung, 1 Hinweis)", "Bezug: 2801012345678", "nicht registriert",
                     "4000402: – fehlt", "4003702: 70.000 berechnet",
                     "4001504: 2801012345678 geändert", '4000101: "Holzbau <b>GmbH</b>" eingegeben',
                     '4003501 30000,5 N "30000,5" ist keine ganze Zahl; gelesen als 30000',
                     "Herkunft der Werte: fehlt = in der Erklärung nicht angegeben; berechnet = "):
            self.assertIn(teil, text)
        # Texts from the result stay text.
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#bericht b"), [])
        self.bild("werte_hinweise")

    def test_felder_und_werte_wie_io_sie_schreibt(self):
        # The page writes fields and values from the service's words as io/anzeige.h does (the same
        # cases as tests/io/anzeige_test.cpp): rows where they say something, what the rule read
        # beside what was entered, what it compared with.
        werte = [  # (value in the result, as the page and the HTML report write it)
            ({"feld": "4003601/1/1", "wert": "30.000", "herkunft": "eingabe", "gelesen": "30"},
             '4003601: eingetragen "30.000", gelesen als 30 eingegeben'),
            ({"feld": "4005201/1/1", "wert": "12.50", "herkunft": "geaendert", "gelesen": "12"},
             '4005201: "12.50", gelesen als 12 geändert'),
            ({"feld": "4003702/1/1", "wert": "50000", "herkunft": "berechnet"}, "4003702: 50.000 berechnet"),
            ({"feld": "4003701/1/1", "wert": None, "herkunft": "fehlt"}, "4003701 Zeile 01: – fehlt"),
            ({"feld": "4003701/3/1", "wert": "25565", "herkunft": "erwartet", "vergleich": "mindestens"},
             "4003701 Zeile 03: mindestens 25.565 erwartet"),
            ({"feld": "4004411/1/1", "wert": "-5", "herkunft": "erwartet", "vergleich": "hoechstens"},
             "4004411: höchstens -5 erwartet"),
            ({"feld": "4002807/1/1", "wert": "1400.5", "herkunft": "erwartet", "vergleich": "gleich"},
             "4002807: 1.400,5 erwartet"),
            ({"feld": "4002807/1/1", "wert": "1234567.125", "herkunft": "erwartet", "vergleich": "gleich"},
             "4002807: 1.234.567,125 erwartet"),
            ({"feld": "4001103/1/1", "wert": "2003", "herkunft": "erwartet", "vergleich": "endetAuf"},
             "4001103: endet auf 2003 erwartet"),
            ({"feld": "4001504/1/1", "wert": "2801112345678", "herkunft": "eingabe"}, "4001504: 2801112345678 eingegeben"),
            ({"feld": "0200003/12/2", "wert": "abc", "herkunft": "eingabe"}, '0200003 Zeile 12 Instanz 2: "abc" eingegeben'),
            ({"feld": "fall.vorsatzCode", "wert": "3", "herkunft": "eingabe"}, "Vorsatzkennung: 3 eingegeben"),
        ]
        felder = [  # (a reported field, as every output names it)
            ({"feldkennung": "4003701", "zeile": 3, "instanz": 1}, "4003701 Zeile 03"),
            ({"feldkennung": "4002801", "zeile": 1, "instanz": 1}, "4002801 Zeile 01"),
            ({"feldkennung": "4003501", "zeile": 1, "instanz": 1}, "4003501"),
            ({"feldkennung": "4009201", "zeile": 1, "instanz": 3}, "4009201 Instanz 3"),
            ({"feldkennung": "4003701", "zeile": -1, "instanz": -1}, "4003701 jede Zeile jede Instanz"),
            ({"feldkennung": "???????", "zeile": -1, "instanz": -1}, "(Erklärung)"),
        ]
        ergebnis = {"datei": "w.json", "ergebnis": 1, "felder": {},
                    "meldungen": [{"art": "feld", "fehlerart": 1, "fehlernummer": 40191, "text": "Text",
                                   "felder": [f for f, _ in felder], "werte": [w for w, _ in werte]}]}
        self.browser.execute_script("window.pluvikSeite.zeigeErgebnis(arguments[0]);", ergebnis)
        zeile = self.browser.find_element(By.CSS_SELECTOR, "#bericht tr.meldung")
        self.assertEqual([d.text for d in zeile.find_elements(By.CSS_SELECTOR, "div.feld")], [t for _, t in felder])
        self.assertEqual([d.text for d in zeile.find_elements(By.CSS_SELECTOR, "div.wert")], [t for _, t in werte])
        self.assertEqual(self.browser.find_element(By.ID, "legende").text,
                         "Herkunft der Werte: eingegeben = wie in der Erklärung angegeben; geändert = angegeben und bei "
                         "der Prüfung umgeschrieben; berechnet = nicht angegeben, bei der Prüfung berechnet; fehlt = in "
                         "der Erklärung nicht angegeben; erwartet = womit die Regel den Wert verglichen hat.")


def befunde_je_zeile(ergebnis):
    """What the rows of a result's own fields must carry: {"F/Z/I": "NUMBER ..."}."""
    erwartet = {}
    for meldung in ergebnis["meldungen"]:
        for feld in meldung["felder"]:
            if feld["zeile"] < 0:
                continue
            adresse = f'{feld["feldkennung"]}/{feld["zeile"]}/{feld["instanz"]}'
            nummern = erwartet.setdefault(adresse, [])
            if str(meldung["fehlernummer"]) not in nummern:
                nummern.append(str(meldung["fehlernummer"]))
    return {adresse: " ".join(nummern) for adresse, nummern in erwartet.items()}


def adresse(schluessel):
    teile = schluessel.split("/") + ["1", "1"]
    return f"{teile[0]}/{int(teile[1])}/{int(teile[2])}"


class SeitenTabelle(SeitenFall):
    """The declaration as a table: typed, pasted, in step with the JSON box, findings at the rows."""

    def test_tippen_in_die_tabelle_prueft_und_markiert_die_zeilen(self):
        self.bild("leer")
        # The choices are what the plug-in registered; the only case type is chosen already.
        self.assertEqual(Select(self.browser.find_element(By.ID, "unterfallart")).first_selected_option.text, "20")
        jahre = [o.text for o in Select(self.browser.find_element(By.ID, "zeitraum")).options][1:]
        self.assertEqual(jahre, [str(j) for j in range(1999, 2011)])

        # The example's declaration typed in, with the keyboard alone.
        beispiel = json.loads((BEISPIELE / "schreinerei-2006-befunde.json").read_text(encoding="utf-8"))
        self.browser.find_element(By.ID, "zeitraum").send_keys("2006")
        for name, wert in beispiel["fall"].items():
            self.kopf(name).send_keys(str(wert))
        self.browser.find_element(By.CSS_SELECTOR, "#feldzeilen tr input").click()
        tasten = ActionChains(self.browser)
        for schluessel, wert in beispiel["felder"].items():
            tasten.send_keys(schluessel, Keys.TAB, Keys.TAB, Keys.TAB, wert, Keys.ENTER)
        tasten.perform()

        erwartet = befund("schreinerei-2006-befunde.json")
        self.urteil(f"nicht bestanden ({len(erwartet['meldungen'])} Meldungen)")
        # The JSON box holds the typed case, and the page got what that case posted as JSON gets.
        dokument = json.loads(self.json_feld().get_attribute("value"))
        self.assertEqual(dokument, {"unterfallart": 20, "zeitraum": 2006, **beispiel})
        self.warte_auf_antwort(self.wie_gepostet(self.json_feld().get_attribute("value").encode()))
        self.assertEqual(json.loads(self.antwort()[1])["meldungen"], erwartet["meldungen"])

        marken = befunde_je_zeile(erwartet)
        self.assertEqual(marken, {"4001617/1/1": "190030", "4000601/1/1": "40081"})
        self.assertEqual([(f, w) for f, w, _ in self.zeilen()], [(adresse(k), w) for k, w in beispiel["felder"].items()])
        self.assertEqual({f: b for f, _, b in self.zeilen() if b}, marken)
        for meldung in erwartet["meldungen"]:
            for feld, nummer in marken.items():
                if nummer == str(meldung["fehlernummer"]):
                    self.assertIn(meldung["text"], self.zeile(feld).text)
        self.bild("getippt", ganz=True)

        # A row removed with Ctrl+Delete takes its field and its finding with it.
        self.zeile("4001617/1/1").find_element(By.CSS_SELECTOR, "td.w input").send_keys(Keys.CONTROL, Keys.DELETE)
        self.urteil(f"nicht bestanden ({len(erwartet['meldungen']) - 1} Meldungen)")
        self.assertNotIn("4001617", self.json_feld().get_attribute("value"))
        self.assertEqual({f: b for f, _, b in self.zeilen() if b}, {"4000601/1/1": "40081"})
        self.assertEqual(self.aktiv().get_attribute("aria-label"), "Wert von 4000601")

    def test_einfuegen_von_30_feldern_wie_dasselbe_json(self):
        pfad = FIXTURES / "seite" / "dreissig_felder_2007.json"
        fall = json.loads(pfad.read_text(encoding="utf-8"))
        self.assertEqual(len(fall["felder"]), 30)
        Select(self.browser.find_element(By.ID, "zeitraum")).select_by_visible_text("2007")
        for name, wert in fall["fall"].items():
            self.kopf(name).send_keys(str(wert))
        # As a spreadsheet copies two columns: a header line, CR LF, a trailing empty cell.
        zeilen = ["Feldkennung\tWert"] + [f"{k}\t{w}" for k, w in fall["felder"].items()]
        zeilen[5] += "\t"
        self.einfuegen("\r\n".join(zeilen) + "\r\n")

        erwartet = self.wie_gepostet(pfad.read_bytes())
        self.warte_auf_antwort(erwartet)
        self.assertEqual([(f, w) for f, w, _ in self.zeilen()], [(adresse(k), w) for k, w in fall["felder"].items()])
        self.assertEqual(self.einfuege_feld().get_attribute("value"), "")
        self.assertEqual(self.browser.find_element(By.ID, "einfuegeStand").text, "30 Zeilen übernommen")
        ergebnis = json.loads(erwartet)
        self.urteil(f"nicht bestanden ({len(ergebnis['meldungen'])} Meldungen, {len(ergebnis['hinweise'])} Hinweis)")

        # Every row a report names carries its numbers and texts; no other row does.
        marken = befunde_je_zeile(ergebnis)
        self.assertEqual(len(marken), 6)
        self.assertEqual({f: b for f, _, b in self.zeilen() if b}, marken)
        # A notice marks its row; a field the run changed shows its new value, one it computed a row.
        hinweis = self.zeile("4003501/1/1")
        self.assertIn("mit-hinweis", hinweis.get_attribute("class"))
        self.assertIn(ergebnis["hinweise"][0]["text"], hinweis.text)
        self.assertIn("→ 7 geändert", self.zeile("4003701/4/1").text)
        berechnet = self.browser.find_element(By.CSS_SELECTOR, '#berechnet tr[data-berechnet="4003702/1/1"]')
        self.assertIn("185.007 berechnet", berechnet.text)
        self.bild("befunde_an_den_zeilen", ganz=True)

    def test_schlechte_eingefuegte_zeilen_mit_nummer_und_grund(self):
        block = ["Feldkennung\tWert", "4000101\tHolzbau GmbH", "40x1\tfoo", "4000201\tHauptstraße 1", "4000401",
                 "4000101\tnochmal", "4000402\tMusterstadt\tx", "", '4003701/3\t"30 ""000"""']
        self.einfuegen("\n".join(block))
        fehler = self.browser.find_elements(By.CSS_SELECTOR, "#einfuegeFehler li")
        self.assertEqual([(f.get_attribute("data-zeile"), f.text) for f in fehler], [
            ("3", "Zeile 3: „40x1“ ist keine Feldkennung (erwartet: Feldkennung oder Feldkennung/Zeile/Instanz aus Ziffern)"),
            ("5", "Zeile 5: kein Tabulator; erwartet Feldkennung und Wert, durch einen Tabulator getrennt"),
            ("6", "Zeile 6: Feld 4000101/1/1 doppelt (zuerst in Zeile 2)"),
            ("7", "Zeile 7: 3 Spalten; erwartet zwei: Feldkennung und Wert"),
        ])
        self.assertEqual(self.browser.find_element(By.ID, "einfuegeStand").text,
                         "3 Zeilen übernommen; 4 Zeilen blieben im Feld stehen:")
        # Nothing else is lost: the good lines are rows, the bad ones stay to be mended.
        self.assertEqual([(f, w) for f, w, _ in self.zeilen()],
                         [("4000101/1/1", "Holzbau GmbH"), ("4000201/1/1", "Hauptstraße 1"), ("4003701/3/1", '30 "000"')])
        self.assertEqual(self.einfuege_feld().get_attribute("value"), "\n".join(block[i] for i in (2, 4, 5, 6)))
        self.assertEqual(json.loads(self.json_feld().get_attribute("value"))["felder"],
                         {"4000101": "Holzbau GmbH", "4000201": "Hauptstraße 1", "4003701/3": '30 "000"'})

        # Typed lines are taken with the Enter key, a blank between key and value will do.
        self.browser.execute_script("arguments[0].value = '';", self.einfuege_feld())
        self.einfuege_feld().send_keys("4000402 Mainz am Rhein")
        self.assertEqual(len(self.zeilen()), 3)
        self.einfuege_feld().send_keys(Keys.ENTER)
        self.warte.until(lambda _: len(self.zeilen()) == 4)
        self.assertEqual(self.zeilen()[3][:2], ["4000402/1/1", "Mainz am Rhein"])
        self.assertEqual(self.einfuege_feld().get_attribute("value"), "")

    def test_tabelle_und_json_im_gleichtakt(self):
        # JSON box -> table: the order of the document, keys and numbers as written, the header.
        text = ('{"unterfallart": 20, "zeitraum": 2004, "id": "Akte 1",\n'
                ' "fall": {"vorsatzCode": "1", "angabeM": "M7", "datenLieferant": ["Büro", "Weg 1", "70173", "Stuttgart"]},\n'
                ' "felder": {"4003701/03": 30000, "4000101": "Müller KG", "0200003/12/2": "abc", "4000401": "70173"}}')
        self.json_feld().send_keys(text)
        self.warte.until(lambda _: len(self.zeilen()) == 4)
        self.assertEqual([(f, w) for f, w, _ in self.zeilen()], [("4003701/3/1", "30000"), ("4000101/1/1", "Müller KG"),
                                                                 ("0200003/12/2", "abc"), ("4000401/1/1", "70173")])
        erste = self.zeile("4003701/3/1").find_elements(By.CSS_SELECTOR, "input")
        self.assertEqual([e.get_attribute("value") for e in erste[:3]], ["4003701", "03", ""])
        self.assertEqual(Select(self.browser.find_element(By.ID, "zeitraum")).first_selected_option.text, "2004")
        self.assertEqual(self.kopf("vorsatzCode").get_attribute("value"), "1")
        self.assertTrue(self.browser.find_element(By.ID, "weitereKopf").get_attribute("open"))
        self.assertEqual(self.kopf("angabeM").get_attribute("value"), "M7")
        lieferant = self.browser.find_elements(By.CSS_SELECTOR, "#kopf-datenLieferant input")
        self.assertEqual([e.get_attribute("value") for e in lieferant], ["Büro", "Weg 1", "70173", "Stuttgart"])

        # Table -> JSON box: a value, a Zeile, the year, a row added and one removed with the mouse.
        wert = self.zeile("4000101/1/1").find_element(By.CSS_SELECTOR, "td.w input")
        wert.clear()
        wert.send_keys("Maier KG")
        zeile = self.zeile("0200003/12/2").find_elements(By.CSS_SELECTOR, "input")[1]
        zeile.clear()
        zeile.send_keys("13")
        Select(self.browser.find_element(By.ID, "zeitraum")).select_by_visible_text("2005")
        self.zeile("4000401/1/1").find_element(By.CSS_SELECTOR, "button.weg").click()
        self.browser.find_element(By.ID, "zeileNeu").click()
        ActionChains(self.browser).send_keys("4000402", Keys.TAB, Keys.TAB, Keys.TAB, "Mainz").perform()
        neu = json.loads(self.json_feld().get_attribute("value"), object_pairs_hook=list)
        self.assertEqual(neu, [
            ("unterfallart", 20), ("zeitraum", 2005), ("id", "Akte 1"),
            ("fall", [("vorsatzCode", "1"), ("angabeM", "M7"), ("datenLieferant", ["Büro", "Weg 1", "70173", "Stuttgart"])]),
            ("felder", [("4003701/03", 30000), ("4000101", "Maier KG"), ("0200003/13/2", "abc"), ("4000402", "Mainz")])])
        self.warte_auf_antwort(self.wie_gepostet(self.json_feld().get_attribute("value").encode()))

        # While the JSON box is not JSON the table waits, then follows again.
        self.json_feld().send_keys(Keys.CONTROL + Keys.END)
        self.json_feld().send_keys(",")
        gesperrt = "return document.getElementById('tabelle').disabled;"
        self.warte.until(lambda _: self.browser.execute_script(gesperrt))
        self.assertIn("kein gültiges JSON", self.browser.find_element(By.ID, "tabellenStand").text)
        self.json_feld().send_keys(Keys.BACKSPACE)
        self.warte.until(lambda _: not self.browser.execute_script(gesperrt))
        self.assertEqual(self.browser.find_element(By.ID, "tabellenStand").text, "")
        self.assertEqual(len(self.zeilen()), 4)

    def test_befund_fuehrt_zur_zeile_nummer_zur_erklaerung(self):
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        self.urteil("nicht bestanden (3 Meldungen)")
        # A click on a finding goes to its row.
        self.browser.find_element(By.CSS_SELECTOR, '#bericht tr[data-fehlernummer="40081"] td:nth-child(2)').click()
        self.assertEqual(self.aktiv(), self.zeile("4000601/1/1").find_element(By.CSS_SELECTOR, "td.w input"))
        # What the run wrote into the header, with its word and origin.
        self.assertEqual(self.browser.find_element(By.ID, "kopfBerechnet").text, "Von der Prüfung gesetzt: Angabe H: 04 berechnet")
        # The number opens the text of `pluvik explain`.
        self.browser.find_element(By.CSS_SELECTOR, '#bericht tr[data-fehlernummer="40081"] button.nummer').click()
        lauf = subprocess.run([PLUVIK, "explain", "40081"], capture_output=True, text=True, timeout=60, check=True)
        erklaerung = self.browser.find_element(By.CSS_SELECTOR, "#bericht tr.erklaerung:not([hidden]) pre")
        self.assertEqual(erklaerung.text, lauf.stdout.strip())
        # A field a report misses gets its row from the report; its value checks the case again.
        self.browser.find_element(By.XPATH, "//button[text()='Feld 4000402 anlegen']").click()
        self.assertEqual(self.aktiv(), self.zeile("4000402/1/1").find_element(By.CSS_SELECTOR, "td.w input"))
        self.aktiv().send_keys("Mainz")
        self.urteil("nicht bestanden (2 Meldungen)")
        self.assertNotIn("40120", self.bericht())
        self.assertEqual(json.loads(self.json_feld().get_attribute("value"))["felder"]["4000402"], "Mainz")

    def test_befunde_an_kopfangaben_und_eingabefehler_an_der_zeile(self):
        # The header check's report marks the header entry its value names; its button goes there.
        Select(self.browser.find_element(By.ID, "zeitraum")).select_by_visible_text("2008")
        self.kopf("vorsatzCode").send_keys("3")
        self.urteil("nicht bestanden (1 Meldung)")
        kopf = self.browser.find_element(By.ID, "kopf-vorsatzCode")
        self.assertEqual(kopf.get_attribute("data-befunde"), "10070")
        self.assertIn("10070 Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben; hier 3",
                      kopf.text)
        self.browser.find_element(By.XPATH, "//*[@id='bericht']//button[text()='Vorsatzkennung']").click()
        self.assertEqual(self.aktiv(), self.kopf("vorsatzCode"))
        # An input error at a member: the row of its field carries it.
        self.kopf("vorsatzCode").send_keys(Keys.BACKSPACE, "1")
        self.browser.find_element(By.CSS_SELECTOR, "#feldzeilen tr input").click()
        ActionChains(self.browser).send_keys("4000101", Keys.TAB, Keys.TAB, Keys.TAB, "Euro €").perform()
        self.urteil("Eingabefehler")
        zeile = self.zeile("4000101/1/1")
        self.assertIn("fehlerhaft", zeile.get_attribute("class"))
        _, _, grund = pluvik_check_datei(["--json"], self.json_feld().get_attribute("value").encode(), "fall.json")
        grund = grund.removeprefix("pluvik: ").strip()
        self.assertIn('felder."4000101"', grund)
        self.assertEqual(self.browser.find_element(By.ID, "fehlertext").text, grund)
        self.assertIn(grund, zeile.text)

    def test_feldnamen_aus_den_daten_des_dienstes(self):
        # Labels come with the page when the service has a label table; the page shows them beside
        # the key in the rows and in the report.
        self.browser.execute_script("window.pluvikSeite.daten.feldnamen['4001617'] = 'Sonderangabe';")
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        self.urteil("nicht bestanden (3 Meldungen)")
        self.assertIn("Sonderangabe", self.zeile("4001617/1/1").text)
        self.assertIn("4001617 (Sonderangabe): 1 eingegeben", self.bericht())
        self.assertNotIn("(Sonderangabe)", self.zeile("4000601/1/1").text)
        # Without labels, the format in words.
        self.assertIn("ganze Zahl: nur Ziffern, ohne Punkt, Komma und Leerzeichen", self.zeile("4000501/1/1").text)

    def test_brief_drucken(self):
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        self.urteil("nicht bestanden (3 Meldungen)")
        self.browser.find_element(By.ID, "briefOeffnen").click()
        self.warte.until(lambda _: self.browser.execute_script(
            "const d = document.getElementById('brief').contentDocument;"
            "return document.getElementById('briefDialog').open && d && d.querySelector('section.fall') !== null;"))
        # The service's HTML report of the case, styled although the page's policy allows only its nonce.
        brief = self.browser.execute_script(
            "const d = document.getElementById('brief').contentDocument;"
            "return [d.title, d.querySelector('section.fall').innerText,"
            " getComputedStyle(d.querySelector('section.fall')).borderLeftWidth];")
        self.assertEqual(brief[0], "Prüfbericht")
        for meldung in befund("schreinerei-2006-befunde.json")["meldungen"]:
            self.assertIn(str(meldung["fehlernummer"]), brief[1])
            self.assertIn(meldung["text"], brief[1])
        self.assertEqual(brief[2], "6px")
        self.bild("brief")
        # Printed as the report's "Nur diesen Fall drucken" prints: the case's part alone.
        self.browser.execute_script(
            "const w = document.getElementById('brief').contentWindow; window.gedruckt = [];"
            "w.print = () => window.gedruckt.push(w.location.hash);")
        self.browser.find_element(By.ID, "briefDrucken").click()
        self.assertEqual(self.browser.execute_script("return window.gedruckt;"), ["#fall-1"])
        ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
        self.warte.until(lambda _: not self.browser.execute_script("return document.getElementById('briefDialog').open;"))

    def test_schmaler_bildschirm(self):
        # A phone's screen, 390 CSS pixels wide: nothing wider than the screen, the values readable.
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                     {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        try:
            self.browser.get(f"http://127.0.0.1:{self.dienst.port}/")
            Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
            self.urteil("nicht bestanden (3 Meldungen)")
            breite = self.browser.execute_script("return [document.documentElement.scrollWidth, window.innerWidth];")
            self.assertEqual(breite, [390, 390])
            zeile = self.zeile("4001617/1/1")
            self.assertGreater(zeile.find_element(By.CSS_SELECTOR, "td.w input").size["width"], 300)
            self.assertIn("190030 4001617 ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; hier 100", zeile.text)
            self.browser.execute_script("arguments[0].scrollIntoView({block: 'center'});", zeile)
            self.bild("schmal", ganz=True)
        finally:
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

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

    def test_neuer_token_prueft_von_selbst(self):
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("holzbau-2008.json")
        self.urteil("Keine Prüfung")
        self.browser.find_element(By.ID, "token").send_keys(TOKEN[:-1])
        self.urteil("Keine Prüfung")
        self.browser.find_element(By.ID, "token").send_keys(TOKEN[-1])
        self.urteil("bestanden")


class SeiteMitFeldnamen(SeitenFall):
    DIENST = ("--feldnamen", str(FIXTURES / "feldnamen" / "namen.tsv"))

    def test_namen_der_tabelle_des_dienstes(self):
        # The service's own label table reaches the page: each label once beside its key, in the rows
        # and in the report, as the service's results name them.
        Select(self.browser.find_element(By.ID, "beispiel")).select_by_visible_text("schreinerei-2006-befunde.json")
        self.urteil("nicht bestanden (3 Meldungen)")
        self.assertIn("Feld B", self.zeile("4001617/1/1").text)
        self.assertIn("Feld A", self.zeile("4000601/1/1").text)
        bericht = self.bericht()
        self.assertIn("4001617 (Feld B): 1 eingegeben", bericht)
        self.assertIn("Pflichtfeld 4000402 (Ort) fehlt", bericht)
        self.assertNotIn("(Ort) (Ort)", bericht)
        self.assertNotIn("(Feld B) (Feld B)", bericht)


if __name__ == "__main__":
    unittest.main()
