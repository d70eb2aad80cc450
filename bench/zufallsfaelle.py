#!/usr/bin/env python3
"""Writes N random case documents as JSON Lines, for comparing two builds byte for byte
(bench/vergleichen.py). The same N and seed give the same lines.

    bench/zufallsfaelle.py N AUSGABE [--saat S]

Each line is a declaration of a random year (mostly 1999 to 2010, a few beyond), case type and
header: mostly the clean base fields, then up to 40 fields drawn from every Feldkennung the
catalogue and the field-format table name, mostly in Zeile 01, often in the rows 01..99 of the row
tables, rarely at Zeile 0, beyond 99 or at another Instanz, with values of every kind the rules
read: amounts with and without leading zeros, negative, with decimals, codes, dates, tax numbers,
texts with umlauts, empty texts, integers, numbers beyond 64 bits. About one line in a hundred is
no usable document (broken JSON, an unknown member, a wrong type)."""
import argparse
import json
import pathlib
import random
import re

WURZEL = pathlib.Path(__file__).resolve().parent.parent

BASIS = {"4000101": "Holzbau GmbH", "4000201": "Hauptstraße 1", "4000401": "12345",
         "4000402": "Musterstadt", "4000501": "11", "4004202": "1"}
# The fields the rules read in rows 01..99 or 01..05.
ZEILENFELDER = ["4003701", "4004302", "4002801", "4002802", "4002803", "4002804", "4002805", "4002806",
                "0200003"]


def feldkennungen():
    kennungen = set()
    for quelle in sorted((WURZEL / "rules").glob("*.[ch]*")):
        kennungen.update(re.findall(r'"([0-9]{7})"', quelle.read_text(encoding="utf-8")))
    tabelle = WURZEL / "host" / "basis" / "feldformate.tsv"
    for zeile in tabelle.read_text(encoding="utf-8").splitlines():
        teile = zeile.split("\t")
        if teile and re.fullmatch(r"[0-9]{7}", teile[0]):
            kennungen.add(teile[0])
    return sorted(kennungen)


def wert(z):
    art = z.randrange(16)
    if art == 0:
        return str(z.randint(0, 99))
    if art == 1:
        return str(z.randint(20000, 90000))
    if art == 2:
        return "0" * z.randint(1, 4) + str(z.randint(0, 99999))
    if art == 3:
        return "-" + str(z.randint(1, 60000))
    if art == 4:
        return "%d.%02d" % (z.randint(0, 9999), z.randint(0, 99))
    if art == 5:
        return "%d,%02d" % (z.randint(0, 9999), z.randint(0, 99))
    if art == 6:
        return z.choice(["11", "20", "21", "29", "31", "32", "41", "81", "82", "92", "99", "13", "1", "001"])
    if art == 7:
        return z.choice(["01.01-31.12", "01.02-31.12", "15.03.2008", "31.12.2007", "1.1.-30.6."])
    if art == 8:
        return z.choice(["2801012345678", "2801112345678", "9181012345678", "1234", "28010123456789"])
    if art == 9:
        return z.choice(["X", "x", "abc", "Müller & Söhne", "Straße ä ö ü ß", " 21", "21a", "1e3"])
    if art == 10:
        return ""
    if art == 11:
        return z.randint(-5, 200000)
    if art == 12:
        return z.choice([10 ** 19, -(10 ** 19), 2 ** 63 - 1, 2 ** 64])
    if art == 13:
        return str(z.randint(0, 2 ** 40))
    if art == 14:
        return "1"
    return str(z.randint(0, 9)) * z.randint(1, 12)


def schluessel(z, kennung):
    zufall = z.random()
    if kennung in ZEILENFELDER and zufall < 0.7:
        zeile = z.randint(1, 99 if kennung != "0200003" else 12)
        if kennung.startswith("400280"):
            zeile = z.randint(1, 6)
        instanz = z.randint(1, 2) if kennung == "0200003" else 1
        return "%s/%d/%d" % (kennung, zeile, instanz)
    if zufall < 0.9:
        return kennung
    return "%s/%d/%d" % (kennung, z.choice([0, 1, 2, 100, 3]), z.choice([0, 1, 2, 1, 1]))


def fall(z, kennungen):
    jahr = z.choice(list(range(1999, 2011)) * 8 + [1998, 2011])
    dokument = {"unterfallart": 20 if z.random() < 0.92 else z.choice([10, 13, 50, 77, "20", "GewSt"]),
                "zeitraum": jahr}
    if z.random() < 0.05:
        dokument["zeitraum"] = jahr % 100
        dokument["zeitraumFormat"] = "YY"
    kopf = {"vorsatzCode": z.choice(["1"] * 12 + ["2", "3", "4", "9", ""]),
            "finanzamtsnummer": z.choice([2801, 2701, 9101, 1101, 5101, 2201, 28, 9, 0]),
            "ordnungsbegriffArt": z.choice(["S"] * 5 + ["O"] * 3 + ["X", ""]),
            "teil1": z.choice(["2801012345678", "2801112345678", "9101012345678", "2701HLZB45X1", "1234", ""])}
    if z.random() < 0.3:
        kopf["angabeB"] = z.choice(["", "200", "100", "abc"])
    if z.random() < 0.3:
        kopf.update({"angabeF": z.choice([0, 1]), "angabeG": z.choice(["2", "1", ""]),
                     "angabeL": z.choice(["ja", "nein", "Ja", ""])})
    if z.random() < 0.2:
        kopf["angabeI"] = "i" * z.choice([0, 5, 999, 1000, 1998, 2500])
    for name in ("angabeJ", "angabeK", "angabeM", "angabeA", "angabeC"):
        if z.random() < 0.2:
            kopf[name] = z.choice(["", "M7", "Text ä", "0123456789"])
    if z.random() < 0.3:
        kopf["ersterZeitpunkt"] = "2009-05-04T10:20:30"
    if z.random() < 0.2:
        kopf["datenLieferant"] = ["Steuerbüro Weber", "Lindenallee 4", "70173", "Stuttgart"]
    if z.random() < 0.1:
        kopf["vordrucke"] = z.choice([["ESt1A"], ["GewSt1A"], []])
    dokument["fall"] = kopf
    felder = dict(BASIS) if z.random() < 0.8 else {}
    for kennung in list(felder):
        if z.random() < 0.05:
            del felder[kennung]
    # Some cases with few fields more, so that some pass and reach the steps after the rules.
    for _ in range(z.randint(0, 40) if z.random() < 0.7 else z.randint(0, 2)):
        felder[schluessel(z, z.choice(kennungen))] = wert(z)
    dokument["felder"] = felder
    return dokument


def kaputt(z):
    return z.choice(['{"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": ',
                     '{"unterfallart": 20, "zeitraum": 2008, "fal": {}}',
                     '{"unterfallart": 20, "zeitraum": "2008"}',
                     '{"unterfallart": 20, "zeitraum": 2008, "felder": {"4003701/x": "1"}}',
                     '[1, 2, 3]'])


def main():
    args = argparse.ArgumentParser(description="Zufällige Fälle als JSON Lines")
    args.add_argument("anzahl", type=int)
    args.add_argument("ausgabe")
    args.add_argument("--saat", type=int, default=23)
    a = args.parse_args()
    z = random.Random(a.saat)
    kennungen = feldkennungen()
    with open(a.ausgabe, "w", encoding="utf-8") as aus:
        for _ in range(a.anzahl):
            if z.random() < 0.01:
                aus.write(kaputt(z) + "\n")
            else:
                aus.write(json.dumps(fall(z, kennungen), ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
