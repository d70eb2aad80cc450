#!/usr/bin/env python3
"""Writes the seed corpora ZIEL/<ziel>/ and the dictionary ZIEL/fall_pruefung.dict from the
examples, the test fixtures and the tables of the unit tests. The corpora are build output: the CI
fuzz run makes them afresh, so they follow the fixtures and tables as they are.

    fuzz/saat_erzeugen.py ZIEL"""
import hashlib
import json
import pathlib
import re
import shutil
import sys

WURZEL = pathlib.Path(__file__).resolve().parent.parent
KORPUS = None


def fall_dateien():
    dateien = sorted((WURZEL / "examples").glob("*.json"))
    dateien += sorted((WURZEL / "tests" / "fixtures").rglob("*.json"))
    return dateien


def c_text(literal):
    """The bytes of a C string literal body with \\x escapes (Latin-1)."""
    return re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), literal).encode("latin-1")


def latin1(text):
    return text.encode("latin-1", errors="replace")


def schreibe(ziel, saaten):
    ordner = KORPUS / ziel
    shutil.rmtree(ordner, ignore_errors=True)
    ordner.mkdir(parents=True)
    for saat in sorted(set(saaten)):
        (ordner / hashlib.sha1(saat).hexdigest()).write_bytes(saat)


def faelle():
    for datei in fall_dateien():
        try:
            yield datei, json.loads(datei.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError):
            yield datei, None


def main():
    schreibe("fall_pruefung", [d.read_bytes() for d in fall_dateien()])

    zeitraeume = [b"2008\nYYYY", b"99\nYY", b"200841\nYYYYZZ", b"200807\nYYYYMM", b"20080315\nYYYYMMTT",
                  b"2008\nYYYY-MM", b"-2008\nYYYY", b"9223372036854775807\nYYYYYYYYYYYYYYYYYYYY"]
    zeitraum_test = (WURZEL / "tests" / "host" / "veranlagungszeitraum_test.cpp").read_text(encoding="utf-8")
    for nummer, format_ in re.findall(r'\{(-?\d+), "([^"]*)"', zeitraum_test):
        zeitraeume.append(nummer.encode() + b"\n" + c_text(format_))
    for _, fall in faelle():
        if isinstance(fall, dict) and isinstance(fall.get("zeitraum"), int):
            format_ = fall.get("zeitraumFormat", "YYYY")
            if isinstance(format_, str):
                zeitraeume.append(str(fall["zeitraum"]).encode() + b"\n" + latin1(format_))
    schreibe("zeitraum", zeitraeume)

    namen = re.findall(r'\{"((?:[^"\\]|\\.)*)", \d+, "', (WURZEL / "tests" / "ordnungsbegriff" / "namens_kuerzel_test.cpp")
                       .read_text(encoding="utf-8"))
    begriffe = [c_text(n) + b"\n 7 Musterweg\n\n2801" for n in namen]
    for _, fall in faelle():
        if not isinstance(fall, dict) or not isinstance(fall.get("felder"), dict):
            continue
        felder, kopf = fall["felder"], fall.get("fall") or {}
        if "4000101" in felder or "4000401" in felder:
            begriffe.append(b"\n".join([latin1(str(felder.get("4000101", ""))), latin1(str(felder.get("4000401", ""))),
                                        latin1(str(kopf.get("angabeM", ""))),
                                        str(kopf.get("finanzamtsnummer", 0)).encode()]))
    schreibe("ordnungsbegriff", begriffe)

    listen = set()
    for quelle in sorted((WURZEL / "rules").glob("*.[ch]*")):
        listen.update(re.findall(r'"([0-9]{7}(?:;[0-9]{7})+,?)"', quelle.read_text(encoding="utf-8")))
    zugriffe = [liste.encode() + b"\n01\n00001\n4001107\n100" for liste in sorted(listen)]
    zugriffe += [b"???????\n??\n?????\n4000101\nHolzbau GmbH", b" 00042,5\n99\n00002\n4003701\n-0,005"]
    for _, fall in faelle():
        if not isinstance(fall, dict) or not isinstance(fall.get("felder"), dict):
            continue
        for schluessel, wert in fall["felder"].items():
            teile = (schluessel.split("/") + ["1", "1"])[:3]
            zugriffe.append(b"\n".join([latin1(str(wert)), teile[1].encode(), teile[2].encode(),
                                        teile[0].encode(), latin1(str(wert))]))
    schreibe("feldzugriff", zugriffe)
    schreibe_woerterbuch()
    schreibe("http_anfrage", http_anfragen())
    schreibe_http_woerterbuch()


TOKEN = b"fuzz-token-0123456789"


def http_anfragen():
    """Requests to pluvik serve: each example and fixture checked, lines of them as a batch
    (whole and chunked), the other endpoints, pipelined requests and smuggling attempts."""
    def anfrage(methode, ziel, koerper=b"", felder=()):
        kopf = [b"%s %s HTTP/1.1" % (methode, ziel), b"Host: 127.0.0.1", b"Authorization: Bearer " + TOKEN]
        kopf += list(felder)
        if koerper and not any(f.lower().startswith(b"transfer-encoding") for f in felder):
            kopf.append(b"Content-Length: %d" % len(koerper))
        return b"\r\n".join(kopf) + b"\r\n\r\n" + koerper

    def gestueckelt(daten, groesse):
        return b"".join(b"%x\r\n%s\r\n" % (len(daten[i:i + groesse]), daten[i:i + groesse])
                        for i in range(0, len(daten), groesse)) + b"0\r\n\r\n"

    json_typ = b"Content-Type: application/json"
    ndjson_typ = b"Content-Type: application/x-ndjson"
    saaten, zeilen = [], []
    for datei in fall_dateien():
        inhalt = datei.read_bytes()
        saaten.append(anfrage(b"POST", b"/v1/check?name=" + datei.name.encode(), inhalt, [json_typ]))
        zeilen.append(inhalt.replace(b"\n", b" "))
    stapel = b"\n".join(zeilen[:6]) + b"\n\n"
    saaten += [
        anfrage(b"POST", b"/v1/batch/tag.jsonl", stapel, [ndjson_typ]),
        anfrage(b"POST", b"/v1/batch", gestueckelt(stapel, 97), [ndjson_typ, b"Transfer-Encoding: chunked"]),
        anfrage(b"POST", b"/v1/check", gestueckelt(zeilen[0], 50), [json_typ, b"Transfer-Encoding: chunked",
                                                                     b"Expect: 100-continue"]),
        anfrage(b"GET", b"/"), anfrage(b"HEAD", b"/"), anfrage(b"GET", b"/v1/health"), anfrage(b"GET", b"/metrics"),
        anfrage(b"GET", b"/v1/explain/40120"), anfrage(b"POST", b"/v1/check?format=html", zeilen[0], [json_typ]),
        anfrage(b"GET", b"/v1/health") + anfrage(b"POST", b"/v1/check", zeilen[0], [json_typ]) + anfrage(b"GET", b"/x"),
        anfrage(b"POST", b"/v1/check", b"0\r\n\r\n", [b"Content-Length: 5", b"Transfer-Encoding: chunked"])
        + anfrage(b"GET", b"/v1/health"),
        b"GET /v1/health HTTP/1.0\r\n\r\n",
    ]
    return saaten


def schreibe_http_woerterbuch():
    worte = [b"GET", b"HEAD", b"POST", b" HTTP/1.1\r\n", b" HTTP/1.0\r\n", b"\r\n", b"\r\n\r\n",
             b"/v1/check", b"/v1/batch", b"/v1/health", b"/v1/explain/", b"/metrics", b"?name=", b"?format=html",
             b"Content-Type: application/json", b"Content-Type: application/x-ndjson", b"Content-Length: ",
             b"Transfer-Encoding: chunked", b"Expect: 100-continue", b"Connection: close", b"Connection: keep-alive",
             b"Accept: text/html", b"Authorization: Bearer " + TOKEN, b"0\r\n\r\n"]
    zeilen = ['"%s"' % "".join(chr(b) if 32 <= b < 127 and b not in (34, 92) else "\\x%02x" % b for b in w)
              for w in worte]
    (KORPUS / "http_anfrage.dict").write_text("\n".join(zeilen) + "\n", encoding="ascii")


def schreibe_woerterbuch():
    """fall_pruefung.dict: the document's member names and every Feldkennung the plug-in names."""
    worte = ["unterfallart", "zeitraum", "zeitraumFormat", "fall", "felder", "vorsatzCode",
             "finanzamtsnummer", "ordnungsbegriffArt", "teil1", "teil2", "teil3", "angabeF", "angabeM",
             "ersterZeitpunkt", "zweiterZeitpunkt", "datenLieferant", "vordrucke", "YYYY", "GewSt1A", "O", "S"]
    worte += ["angabe" + b for b in "ABCDEGIJKL"]
    kennungen = set()
    for ordner in ("rules", "formal", "service", "ordnungsbegriff"):
        for quelle in sorted((WURZEL / ordner).glob("*.[ch]*")):
            kennungen.update(re.findall(r'"([0-9]{7})"', quelle.read_text(encoding="utf-8")))
    zeilen = ['"\\"%s\\""' % w for w in worte + sorted(kennungen)]
    (KORPUS / "fall_pruefung.dict").write_text("\n".join(zeilen) + "\n", encoding="ascii")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: saat_erzeugen.py ZIEL")
    KORPUS = pathlib.Path(sys.argv[1]).resolve()
    KORPUS.mkdir(parents=True, exist_ok=True)
    main()
