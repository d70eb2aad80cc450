"""Generated JSON Lines for the Python tests: every year, clean declarations and ones with findings,
header errors, cases identified by an Ordnungsbegriff, and now and then a blank line, a line of
blanks with a carriage return, a CRLF line end, a cut-off line, an unknown member, a character
outside Latin-1 or an unregistered year. The same seed gives the same bytes."""

import json
import random

ZUSATZ_FELDER = [
    "4001616", "4000902", "4000903", "4000904", "4000302", "4000601", "4000905", "4000906", "4000701",
    "4000702", "4001106", "4001107", "4001004", "4001102", "4001103", "4001201", "4001302", "4001504",
    "4001601", "4001602", "4001501", "4001621", "4001701", "4001702", "4001801", "4001802", "4003802",
    "4002203", "4002202", "4005201", "4005401", "4004401", "4009101", "4001001", "4001002", "4000603",
    "4000604", "4000605", "4000606", "4005101", "4002801", "4002802", "4002803", "4002801/2", "4002804/2",
    "4002807", "4003501", "4003601", "4003701/3", "4003701/17", "4003702", "4004302/4", "4004311", "4004312",
    "4003402", "4004411", "4004410", "4001401", "4004301", "4002101", "4005001", "4004901", "4004913",
    "4006003", "4006005", "4005301", "4006002", "4005801", "4009501", "4009603", "4009201", "0200003/12/2",
]
WERTE = ["0", "1", "100", "150", "1400", "25564", "30000", "49999", "2008", "21", "92", "01.01-31.12",
         "2801012345678", "-5", "x1", ""]
PFLICHT = ["4000101", "4000201", "4000401", "4000402", "4000501", "4004202"]
CODES = ["11", "11", "21", "25", "31", "41", "92", "99", "17"]
VORSATZ = ["1", "1", "1", "4", "3"]
NAMEN = ["Holzbau GmbH", "Schreinerei Müller", "A", "Bau & Co KG"]


def _fall(w):
    felder = {"4000101": w.choice(NAMEN), "4000201": "Hauptstraße 1", "4000401": "12345",
              "4000402": "Musterstadt", "4000501": w.choice(CODES), "4004202": "1"}
    for _ in range(w.randrange(7)):
        felder[w.choice(ZUSATZ_FELDER)] = w.choice(WERTE)
    if w.randrange(100) < 5:
        del felder[w.choice(PFLICHT)]
    fall = {"vorsatzCode": w.choice(VORSATZ), "finanzamtsnummer": 2801,
            "ordnungsbegriffArt": "O" if w.randrange(100) < 15 else "S", "teil1": "2801012345678",
            "angabeB": "200" if w.randrange(100) < 10 else "", "angabeM": "M7"}
    return {"unterfallart": 20, "zeitraum": 1999 + w.randrange(12), "fall": fall, "felder": felder}


def erzeuge_zeilen(anzahl, saat):
    """anzahl lines of JSON Lines as bytes, each ending in a newline."""
    w = random.Random(saat)
    zeilen = []
    for _ in range(anzahl):
        art = w.randrange(200)
        if art == 0:
            zeilen.append(b"\n")
            continue
        if art == 1:
            zeilen.append(b" \t\r\n")
            continue
        dokument = _fall(w)
        if art == 2:
            dokument["zeitraum"] = 2011
        if art == 3:
            dokument["fall"]["angabeX"] = ""
        if art == 4:
            dokument["felder"]["4000101"] = "Bau €"
        zeile = json.dumps(dokument, ensure_ascii=w.randrange(2) == 0).encode("utf-8")
        if art == 5:
            zeile = zeile[: len(zeile) // 2]
        zeilen.append(zeile + (b"\r\n" if art == 6 else b"\n"))
    return b"".join(zeilen)
