"""pluvik check --html, read in a real browser (headless Chromium through Selenium): the rendered
text of the summary and of one case's letter, nothing fetched from elsewhere, the filters by outcome
and by error number, an error number's link to its explanation, printing one case alone and
leaving out the technical facts, and screenshots for a person to look at.

usage: html_bericht_test.py PLUVIK FIXTURES EXAMPLES OUTDIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

pluvik, fixtures, beispiele, ausgabe = sys.argv[1:5]
os.makedirs(ausgabe, exist_ok=True)


def browser(profil):
    optionen = webdriver.ChromeOptions()
    optionen.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1280,1600",
              "--user-data-dir=" + profil]:
        optionen.add_argument(a)
    if os.geteuid() == 0:
        optionen.add_argument("--no-sandbox")
    treiber = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(treiber), options=optionen)


with tempfile.TemporaryDirectory() as ordner:
    schreinerei = os.path.join(beispiele, "schreinerei-2006-befunde.json")
    dateien = [os.path.join(beispiele, "holzbau-2008.json"), schreinerei,
               os.path.join(fixtures, "befunde", "muell_2010.json"), os.path.join(fixtures, "cli", "syntaxfehler.json"),
               os.path.join(fixtures, "cli", "kopf_fehler.json")]
    bericht = os.path.join(ordner, "bericht.html")
    lauf = subprocess.run([pluvik, "check", "--html", bericht] + dateien, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    assert lauf.returncode == 2, lauf

    d = browser(os.path.join(ordner, "profil"))
    try:
        d.set_page_load_timeout(60)
        d.get("file://" + bericht)
        assert d.title == "Prüfbericht", d.title
        kopf = d.find_element(By.TAG_NAME, "header").text
        assert "Prüfbericht Gewerbesteuererklärung" in kopf, kopf
        assert "Produktversion des Plug-ins 15, 3, 16, 52462" in kopf.replace("\n", " "), kopf
        uebersicht = d.find_element(By.ID, "uebersicht")
        kacheln = [k.text for k in uebersicht.find_elements(By.CSS_SELECTOR, ".kacheln li")]
        assert kacheln == ["5\nFälle", "2\nbestanden", "2\nnicht bestanden", "1\nmit Hinweisen", "1\nEingabefehler"], kacheln
        zeilen = [z.text for z in uebersicht.find_elements(By.CSS_SELECTOR, "table.nummern tbody tr")]
        assert "190030 1 4001616 und 4001617 sind nur zulässig, wenn Angabe B im Fallkopf 200 ist Fälle zeigen" \
            in zeilen, zeilen
        assert ("10070 1 Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben "
                "Fälle zeigen" in zeilen), zeilen
        balken = uebersicht.find_elements(By.CSS_SELECTOR, "svg rect")
        assert len(balken) == len(zeilen) == 4, (len(balken), zeilen)

        faelle = d.find_elements(By.CSS_SELECTOR, "section.fall")
        assert len(faelle) == 5, len(faelle)
        fall = faelle[1]
        # The letter: who, which declaration, when, the outcome; where it came from on screen only.
        assert fall.find_element(By.TAG_NAME, "h2").text == "Schreinerei Maier & Söhne KG", fall.text
        angaben = fall.find_element(By.CSS_SELECTOR, "dl.angaben").text.split("\n")
        assert angaben[:6] == ["Steuernummer", "01/123/45678", "Finanzamt", "2701", "Erklärung",
                               "Gewerbesteuererklärung 2006 (Unterfallart 20)"], angaben
        assert angaben[6] == "Geprüft am" and len(angaben[7]) == 19, angaben
        assert angaben[8:] == ["Ergebnis", "nicht bestanden (3 Meldungen)"], angaben
        assert fall.find_element(By.CSS_SELECTOR, "p.quelle").text == "Quelle: " + schreinerei
        assert "Herkunft der Werte: eingegeben = wie in der Erklärung angegeben; erwartet = womit die Regel den " \
               "Wert verglichen hat; fehlt = in der Erklärung nicht angegeben." in fall.text, fall.text
        for intern in ["libpluvik", "Produktversion", "15, 3, 16"]:
            assert intern not in fall.text, intern
        meldungen = [z.text for z in fall.find_elements(By.CSS_SELECTOR, "table.meldungen tbody tr")]
        # Each report with the values its rule read and where they come from.
        # The text says what the case holds; the values, also what the rule compared with.
        assert meldungen == ["190030 4001617 ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; hier 100 4001617\n"
                             "4001617: 1 eingegeben\nAngabe B: 100 eingegeben\nAngabe B: 200 erwartet",
                             "40120 Pflichtfeld 4000402 fehlt (Erklärung)\n4000402: – fehlt",
                             "40081 4000601 und 4000602 sind nur zusammen zulässig; eines der beiden Felder fehlt "
                             "4000601\n4000601: 1 eingegeben\n4000602: – fehlt"], meldungen
        hinweise = faelle[2].find_elements(By.CSS_SELECTOR, "table.hinweise tbody tr")
        assert len(hinweise) == 2 and hinweise[1].text.startswith("4003601 60 000 N \"60 000\" ist keine ganze Zahl"), \
            [h.text for h in hinweise]
        assert "Bezug\nAkte 17" in faelle[2].text, faelle[2].text
        assert "kein gültiges JSON: Syntaxfehler" in faelle[3].text and "Eingabefehler" in faelle[3].text
        # Self-contained: the page loaded nothing but itself.
        assert d.execute_script("return performance.getEntriesByType('resource').length") == 0
        d.save_screenshot(os.path.join(ausgabe, "bericht.png"))
        d.execute_script("arguments[0].scrollIntoView()", fall)
        d.save_screenshot(os.path.join(ausgabe, "bericht-fall.png"))

        def sichtbare():
            return [f.get_attribute("id") for f in d.find_elements(By.CSS_SELECTOR, "section.fall") if f.is_displayed()]

        # Filters: by outcome from the bar and the tiles, by error number from the table of numbers.
        for knopf, erwartet in [("e-nicht-bestanden", ["fall-2", "fall-5"]), ("e-hinweise", ["fall-3"]),
                                ("e-eingabefehler", ["fall-4"]), ("e-bestanden", ["fall-1", "fall-3"]),
                                ("e-alle", ["fall-1", "fall-2", "fall-3", "fall-4", "fall-5"])]:
            d.find_element(By.CSS_SELECTOR, "nav.filter label[for=%s]" % knopf).click()
            assert sichtbare() == erwartet, (knopf, sichtbare())
        d.find_element(By.CSS_SELECTOR, "#uebersicht label[for=e-eingabefehler]").click()
        assert sichtbare() == ["fall-4"], sichtbare()
        d.find_element(By.CSS_SELECTOR, "nav.filter label[for=e-alle]").click()
        d.find_element(By.CSS_SELECTOR, "table.nummern label[for=n-40120]").click()
        assert sichtbare() == ["fall-2"], sichtbare()
        assert d.find_element(By.CSS_SELECTOR, "nav.filter label[for=n-40120]").is_displayed()
        d.find_element(By.CSS_SELECTOR, "nav.filter label[for=e-bestanden]").click()
        assert sichtbare() == [], sichtbare()
        d.find_element(By.CSS_SELECTOR, "nav.filter label[for=e-alle]").click()
        d.save_screenshot(os.path.join(ausgabe, "bericht-filter.png"))
        d.find_element(By.CSS_SELECTOR, "nav.filter label[for=n-alle]").click()
        assert len(sichtbare()) == 5, sichtbare()

        # An error number leads to its explanation, the text of `pluvik explain`.
        fall.find_element(By.CSS_SELECTOR, "table.meldungen a[href='#erkl-40081']").click()
        erklaerung = d.find_element(By.ID, "erkl-40081")
        erklaert = subprocess.run([pluvik, "explain", "40081"], stdout=subprocess.PIPE, check=True,
                                  timeout=60).stdout.decode("utf-8")
        assert erklaerung.find_element(By.TAG_NAME, "pre").text == erklaert.rstrip("\n"), erklaerung.text
        assert d.current_url.endswith("#erkl-40081"), d.current_url
        assert d.execute_script("const r = arguments[0].getBoundingClientRect(); "
                                "return r.top >= 0 && r.top < window.innerHeight", erklaerung)

        # Printed after the case's link, the page shows that case alone.
        fall.find_element(By.CSS_SELECTOR, "a.drucklink").click()
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        sichtbar = [f.get_attribute("id") for f in d.find_elements(By.CSS_SELECTOR, "section.fall") if f.is_displayed()]
        assert sichtbar == ["fall-2"], sichtbar
        assert not d.find_element(By.ID, "uebersicht").is_displayed()
        assert not fall.find_element(By.CSS_SELECTOR, "a.drucklink").is_displayed()
        d.save_screenshot(os.path.join(ausgabe, "bericht-druck.png"))
        # Printed as a whole, every case is there, the technical facts unless the clerk leaves them out.
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        d.get("file://" + bericht)
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        assert all(f.is_displayed() for f in d.find_elements(By.CSS_SELECTOR, "section.fall"))
        assert d.find_element(By.TAG_NAME, "header").is_displayed()
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        d.find_element(By.CSS_SELECTOR, "label[for=technik-drucken]").click()
        assert "☐" in d.execute_script(
            "return getComputedStyle(document.querySelector('header .kasten'), '::before').content")
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        assert not d.find_element(By.TAG_NAME, "header").is_displayed()
        assert d.find_element(By.ID, "uebersicht").is_displayed()
        d.save_screenshot(os.path.join(ausgabe, "bericht-druck-ohne-technik.png"))
    finally:
        d.quit()
print("HTML im Browser: ok; Bildschirmfotos in " + ausgabe)
