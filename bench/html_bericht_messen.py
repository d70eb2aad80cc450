"""The HTML report of a large run, opened in headless Chromium: the file's size, and how long the
browser takes from navigation to a page a person can use (navigation timing: responseEnd,
domContentLoadedEventEnd, loadEventEnd; then the first paint), the median over several loads.
Also the time a filter click takes until the next frame.

usage: /usr/bin/python3 bench/html_bericht_messen.py PLUVIK [--faelle 5000] [--laeufe 5]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def faelle(anzahl):
    """A mix as a data centre sees it: clean cases, findings, notices, header errors, bad lines."""
    basis = {"4000101": "Holzbau GmbH", "4000201": "Hauptstraße 1", "4000401": "12345",
             "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}
    arten = [{}, {"4003701/3": "20000", "4003701/17": "30000"}, {"4003601": "60 000", "4003501": "abc"},
             {"4001302": "1", "4000501": "12"}, {"4002801": "1000", "4002803": "1", "4002807": "1401"},
             {"4000402": None, "4000601": "1", "4001504": "12345"}]
    for i in range(anzahl):
        if i % 97 == 96:
            yield "{kaputt"
            continue
        felder = dict(basis)
        for schluessel, wert in arten[i % len(arten)].items():
            if wert is None:
                felder.pop(schluessel, None)
            else:
                felder[schluessel] = wert
        yield json.dumps({"unterfallart": 20, "zeitraum": 2002 + i % 8, "id": "Akte %d" % i,
                          "fall": {"vorsatzCode": "2" if i % 13 == 0 else "1", "finanzamtsnummer": 2801,
                                   "ordnungsbegriffArt": "S", "teil1": "2801012345678"},
                          "felder": felder}, ensure_ascii=False)


def browser(profil):
    optionen = webdriver.ChromeOptions()
    optionen.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1280,1000",
              "--user-data-dir=" + profil]:
        optionen.add_argument(a)
    if os.geteuid() == 0:
        optionen.add_argument("--no-sandbox")
    treiber = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(treiber), options=optionen)


ZEITEN = """
const n = performance.getEntriesByType('navigation')[0];
const p = performance.getEntriesByType('paint').find(e => e.name === 'first-contentful-paint');
return {antwort: n.responseEnd, dom: n.domContentLoadedEventEnd, geladen: n.loadEventEnd,
        malen: p ? p.startTime : null};
"""

# A click on a filter, and the time until the frame after it is drawn.
KLICK = """
const fertig = arguments[arguments.length - 1];
const ziel = document.querySelector(arguments[0]);
if (!ziel) { fertig(null); return; }
const t0 = performance.now();
ziel.click();
requestAnimationFrame(() => setTimeout(() => fertig(performance.now() - t0), 0));
"""


def main():
    a = argparse.ArgumentParser()
    a.add_argument("pluvik")
    a.add_argument("--faelle", type=int, default=5000)
    a.add_argument("--laeufe", type=int, default=5)
    a.add_argument("--behalten", help="keep the report here")
    args = a.parse_args()
    with tempfile.TemporaryDirectory() as ordner:
        eingabe = os.path.join(ordner, "faelle.jsonl")
        with open(eingabe, "w", encoding="utf-8") as f:
            for zeile in faelle(args.faelle):
                f.write(zeile + "\n")
        bericht = os.path.join(ordner, "bericht.html")
        subprocess.run([args.pluvik, "check", "--jsonl", "--quiet", "-j", "4", "--html", bericht, eingabe],
                       stdout=subprocess.DEVNULL, check=False, timeout=600)
        if args.behalten:
            shutil.copy(bericht, args.behalten)
        groesse = os.path.getsize(bericht)
        d = browser(os.path.join(ordner, "profil"))
        messungen, klicks = [], []
        try:
            d.set_page_load_timeout(120)
            d.set_script_timeout(60)
            for _ in range(args.laeufe):
                d.get("about:blank")
                d.get("file://" + bericht)
                messungen.append(d.execute_script(ZEITEN))
                klick = d.execute_async_script(KLICK, "nav.filter label[for=e-nicht-bestanden]")
                if klick is not None:
                    klicks.append(klick)
            abschnitte = len(d.find_elements(By.CSS_SELECTOR, "section.fall"))
        finally:
            d.quit()
    print("Fälle: %d, davon mit Einzelheiten: %d" % (args.faelle, abschnitte))
    print("Größe: %.2f MB (%d Bytes)" % (groesse / 1e6, groesse))
    for name in ["antwort", "dom", "geladen", "malen"]:
        werte = [m[name] for m in messungen if m[name] is not None]
        if werte:
            print("%-8s Median %7.0f ms  (min %.0f, max %.0f, %d Läufe)" %
                  (name, statistics.median(werte), min(werte), max(werte), len(werte)))
    if klicks:
        print("Filter   Median %7.0f ms  (min %.0f, max %.0f)" % (statistics.median(klicks), min(klicks), max(klicks)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
