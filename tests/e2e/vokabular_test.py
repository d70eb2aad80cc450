#!/usr/bin/env python3
"""One vocabulary on every door: the same failing cases (an expected value, a computed field, a
notice, a report about the declaration as a whole, a header entry, rows and an Instanz, a label
table) through the text output, the CSV, the HTML report (in headless Chromium) and the service's
page (Chromium, selenium), and the words compared: outcomes and counts, field names with their rows,
values with what the rule read and compared, origins and what they mean, header entries, notices.
Screenshots of the page and of the report of the same case go to PLUVIK_BILDER."""
import base64
import csv
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from serve_hilfe import ANTWORTZEIT, FIXTURES, PLUVIK, Dienst  # noqa: E402
from serve_seite_test import browser  # noqa: E402

BILDER = pathlib.Path(os.environ.get("PLUVIK_BILDER", tempfile.gettempdir()))
NAMEN = FIXTURES / "feldnamen" / "namen.tsv"
FAELLE = ["vokabular/brief_2006.json", "vokabular/zeilen_2001.json", "befunde/muell_2010.json"]

# What the doors must all say, case by case: the outcome, and words each door shows somewhere among
# the case's fields and values (the same on every door, as the comparisons below make sure).
ERWARTET = {
    "vokabular/brief_2006.json": ("nicht bestanden (6 Meldungen, 1 Hinweis)", [
        "4001617 (Feld B)", "(Erklärung)", "4003701 Zeile 03", "4003701 Zeile 04", "4003702",
        "Angabe B: 100 eingegeben", "Angabe B: 200 erwartet", "4000402 (Ort): – fehlt",
        "4002807: 211,4 erwartet", "4002801 Zeile 05: 151 eingegeben", '4002803 Zeile 05: "X" eingegeben',
        '4003701 Zeile 03: eingetragen "30.000", gelesen als 30 eingegeben',
        "4003701 Zeile 03: mindestens 25.565 erwartet", "4003702: 20.030 berechnet"]),
    "vokabular/zeilen_2001.json": ("nicht bestanden (5 Meldungen, 1 Hinweis)", [
        "4002801 Zeile 01", "4002801 Zeile 02", "4002804 Zeile 04", "4002802 Zeile 05", "4002805 Zeile 05",
        "4002801 Zeile 02: 200 eingegeben", "4002806 Zeile 02: – fehlt", "4003501 Instanz 2 (Zahl A)"]),
    "befunde/muell_2010.json": ("bestanden (2 Hinweise)", ["4003501 (Zahl A)", "4003601 (Zahl B)"]),
}


class Fall:
    """What one door shows of a case: its outcome, its findings [(number, fields, text, values)] and
    notices [(field, text)], the legend of its origins, where it came from and its id."""

    def __init__(self, ausgang, meldungen=(), hinweise=(), legende=None, quelle=None, bezug=None):
        self.ausgang, self.meldungen, self.hinweise = ausgang, list(meldungen), list(hinweise)
        self.legende, self.quelle, self.bezug = legende, quelle, bezug


def text_ausgabe(text):
    """The text output: {name: Fall}, each finding as (number, fields, text with its values, None)."""
    faelle, fall = {}, None
    for zeile in text.splitlines():
        if not zeile.startswith("  "):
            kopf = re.fullmatch(r"(\S+?)(?: \(id .*\))?: (.*)", zeile)
            fall = faelle[kopf.group(1)] = Fall(kopf.group(2))
        elif zeile.startswith("  Hinweis "):
            feld, text = zeile[len("  Hinweis "):].split(": ", 1)
            fall.hinweise.append((feld, text))
        else:
            nummer, rest = zeile.strip().split(" ", 1)
            felder, text = rest.split(": ", 1)
            fall.meldungen.append((nummer, felder.split(", "), text, None))
    return faelle


def csv_bericht(pfad):
    """The CSV report: {name: Fall} with the outcome word; findings as (number, fields, text,
    [(value, origin)] of the first value)."""
    faelle = {}
    with open(pfad, encoding="utf-8-sig", newline="") as f:
        zeilen = list(csv.reader(f, delimiter=";"))
    assert zeilen[0] == ["Quelle", "Id", "Ergebnis", "Fehlernummer", "Feld", "Wert", "Herkunft", "Text"], zeilen[0]
    for quelle, bezug, ergebnis, nummer, feld, wert, herkunft, text in zeilen[1:]:
        fall = faelle.setdefault(quelle, Fall(ergebnis, bezug=bezug))
        if nummer == "Hinweis":
            fall.hinweise.append((feld, text))
        elif nummer:
            fall.meldungen.append((nummer, feld.split(", "), text, [(wert, herkunft)]))
    return faelle


def zellen(zeile):
    return zeile.find_elements(By.CSS_SELECTOR, ":scope > td")


def html_fall(abschnitt):
    """A case's section of the HTML report."""
    angaben = abschnitt.find_elements(By.CSS_SELECTOR, "dl.angaben > *")
    angabe = {dt.text: dd.text for dt, dd in zip(angaben[::2], angaben[1::2])}
    meldungen = []
    for zeile in abschnitt.find_elements(By.CSS_SELECTOR, "table.meldungen tbody tr"):
        z = zellen(zeile)
        werte = [li.text for li in z[3].find_elements(By.TAG_NAME, "li")] if len(z) > 3 else []
        meldungen.append((z[0].text, z[2].text.split("\n"), z[1].text, werte))
    hinweise = [(zellen(z)[0].text, zellen(z)[3].text)
                for z in abschnitt.find_elements(By.CSS_SELECTOR, "table.hinweise tbody tr")]
    legende = abschnitt.find_elements(By.CSS_SELECTOR, "p.legende")
    return Fall(angabe["Ergebnis"], meldungen, hinweise, legende[0].text if legende else None,
                abschnitt.find_element(By.CSS_SELECTOR, "p.quelle").text, angabe.get("Bezug"))


def seiten_fall(bericht):
    """The report beside the page's table."""
    meldungen = []
    for zeile in bericht.find_elements(By.CSS_SELECTOR, "table.meldungen tr.meldung"):
        z = zellen(zeile)
        meldungen.append((z[0].text, [d.text for d in z[2].find_elements(By.CSS_SELECTOR, "div.feld")], z[1].text,
                          [d.text for d in z[3].find_elements(By.CSS_SELECTOR, "div.wert")]))
    hinweise = [(zellen(z)[0].text, zellen(z)[3].text)
                for z in bericht.find_elements(By.CSS_SELECTOR, "table.hinweise tbody tr")]
    legende = bericht.find_elements(By.ID, "legende")
    kennung = dict(teil.split(": ", 1) for teil in re.split(r"\s+·\s+", bericht.find_element(By.ID, "kennung").text))
    return Fall(bericht.find_element(By.ID, "urteil").text, meldungen, hinweise,
                legende[0].text if legende else None, "Quelle: " + kennung["Quelle"], kennung.get("Bezug"))


class AlleTueren(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ordner = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.ordner.cleanup)
        ordner = pathlib.Path(cls.ordner.name)
        cls.html, cls.csv = ordner / "bericht.html", ordner / "befunde.csv"
        lauf = subprocess.run([PLUVIK, "check", "--feldnamen", str(NAMEN), "--html", str(cls.html), "--csv",
                               str(cls.csv), *FAELLE], cwd=FIXTURES, capture_output=True, timeout=120)
        assert lauf.returncode == 1, lauf
        cls.text = text_ausgabe(lauf.stdout.decode("utf-8"))
        cls.json = {}
        for name in FAELLE:
            aus = subprocess.run([PLUVIK, "check", "--json", "--feldnamen", str(NAMEN), name], cwd=FIXTURES,
                                 capture_output=True, timeout=120).stdout
            cls.json[name] = json.loads(aus)
        cls.dienst = Dienst("--feldnamen", str(NAMEN))
        cls.addClassCleanup(cls.dienst.beende_mit_0)
        cls.browser = browser(str(ordner / "profil"))
        cls.addClassCleanup(cls.browser.quit)
        cls.browser.set_page_load_timeout(ANTWORTZEIT)
        cls.warte = WebDriverWait(cls.browser, ANTWORTZEIT)

    def bild(self, name, ganz=True):
        BILDER.mkdir(parents=True, exist_ok=True)
        pfad = BILDER / f"vokabular_{name}.png"
        bild = self.browser.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": ganz})
        pfad.write_bytes(base64.b64decode(bild["data"]))
        print(f"Bildschirmfoto: {pfad}", file=sys.stderr)

    def html_bericht(self):
        self.browser.get(self.html.as_uri())
        abschnitte = self.browser.find_elements(By.CSS_SELECTOR, "section.fall")
        self.assertEqual(len(abschnitte), len(FAELLE))
        return {name: html_fall(a) for name, a in zip(FAELLE, abschnitte)}

    def seite(self):
        """Each case put into the page's JSON box, as the page shows its answer."""
        self.browser.get(f"http://127.0.0.1:{self.dienst.port}/")
        faelle = {}
        for name in FAELLE:
            erwartet = self.json[name]
            self.browser.execute_script(
                "const d = document.getElementById('dokument'); document.getElementById('name').value = arguments[1];"
                "d.value = arguments[0]; d.dispatchEvent(new Event('input'));",
                (FIXTURES / name).read_text(encoding="utf-8"), name)

            def beantwortet(_):
                a = self.browser.execute_script("return window.pluvikSeite.letzteAntwort();")
                return a and a["status"] == 200 and json.loads(a["text"])["meldungen"] == erwartet["meldungen"] and \
                    json.loads(a["text"]).get("hinweise") == erwartet.get("hinweise")
            self.warte.until(beantwortet)
            faelle[name] = seiten_fall(self.browser.find_element(By.ID, "bericht"))
            if name == FAELLE[0]:
                self.bild("seite")
                # The page's report of the case alone, beside the report's own of the same case.
                pfad = BILDER / "vokabular_seite_bericht.png"
                self.assertTrue(self.browser.find_element(By.ID, "bericht").screenshot(str(pfad)))
                print(f"Bildschirmfoto: {pfad}", file=sys.stderr)
        return faelle

    def test_jede_tuer_sagt_dasselbe(self):
        html = self.html_bericht()
        self.browser.get(self.html.as_uri() + "#fall-1")
        self.bild("bericht", ganz=False)
        tabelle = csv_bericht(self.csv)
        seite = self.seite()
        for name in FAELLE:
            with self.subTest(fall=name):
                text, h, c, s, j = self.text[name], html[name], tabelle[name], seite[name], self.json[name]
                ausgang, woerter = ERWARTET[name]
                # The outcome with its counts; the CSV's cell holds the outcome alone.
                self.assertEqual(text.ausgang, ausgang)
                self.assertEqual(h.ausgang, ausgang)
                self.assertEqual(s.ausgang, ausgang)
                self.assertEqual(c.ausgang, ausgang.split(" (")[0])
                # Where the case came from and its id.
                self.assertEqual(h.quelle, "Quelle: " + name)
                self.assertEqual(s.quelle, h.quelle)
                self.assertEqual(s.bezug, h.bezug)
                self.assertEqual(c.bezug, h.bezug)

                self.assertEqual(len(j["meldungen"]), len(text.meldungen))
                for i, meldung in enumerate(j["meldungen"]):
                    nummer = str(meldung["fehlernummer"])
                    t, hm, cm, sm = text.meldungen[i], h.meldungen[i], c.meldungen[i], s.meldungen[i]
                    self.assertEqual({t[0], hm[0], cm[0], sm[0]}, {nummer})
                    # The fields as every output names them, with their rows, Instanz and labels.
                    self.assertEqual(hm[1], t[1], nummer)
                    self.assertEqual(cm[1], t[1], nummer)
                    self.assertEqual(sm[1], t[1], nummer)
                    # The text: in the report and on the page as the result has it, in the text output
                    # and the CSV with the values it does not state behind it.
                    self.assertEqual(hm[2], meldung["text"])
                    self.assertEqual(sm[2], meldung["text"])
                    self.assertEqual(cm[2], t[2])
                    self.assertTrue(t[2].startswith(meldung["text"]), t[2])
                    # Every value with what the rule read and compared, and its origin.
                    self.assertEqual(sm[3], hm[3], nummer)
                    self.assertEqual(len(hm[3]), len(meldung.get("werte", [])), nummer)
                    if meldung.get("werte"):
                        herkunft = hm[3][0].rsplit(" ", 1)[1]
                        self.assertEqual(cm[3][0][1], herkunft, nummer)
                # Notices: the field and the text.
                self.assertEqual(h.hinweise, text.hinweise)
                self.assertEqual(c.hinweise, text.hinweise)
                self.assertEqual(s.hinweise, text.hinweise)
                # What the origins mean.
                self.assertEqual(s.legende, h.legende)
                gezeigt = [w for m in h.meldungen for w in m[1] + m[3]] + [f for f, _ in h.hinweise]
                for wort in woerter:
                    self.assertIn(wort, gezeigt)
                # No text says its row twice, none names a field by its key of the documents.
                for _, felder, rest, _ in text.meldungen:
                    self.assertFalse(re.match(r"(In )?Zeilen? \d\d", rest), rest)
                    self.assertNotRegex(" ".join(felder) + rest, r"\d{7}/\d+/\d+")
        self.assertEqual(html[FAELLE[0]].legende,
                         "Herkunft der Werte: eingegeben = wie in der Erklärung angegeben; erwartet = womit die "
                         "Regel den Wert verglichen hat; fehlt = in der Erklärung nicht angegeben; berechnet = "
                         "nicht angegeben, bei der Prüfung berechnet.")


if __name__ == "__main__":
    unittest.main()
