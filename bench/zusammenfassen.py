#!/usr/bin/env python3
"""Summarises a pluvik_bench JSON output (--benchmark_out) as the tables of bench/README.md.

Of every benchmark the fastest repetition counts: other work on the machine only adds time.
usage: zusammenfassen.py ERGEBNIS.json
"""
import json
import sys


def schnellste(laeufe):
    beste = {}
    for lauf in laeufe:
        if lauf.get("run_type") != "iteration":
            continue
        name = lauf["run_name"]
        if name not in beste or lauf["real_time"] < beste[name]["real_time"]:
            beste[name] = lauf
    return beste


def mikrosekunden(lauf):
    faktor = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[lauf["time_unit"]]
    return lauf["real_time"] * faktor


def main():
    with open(sys.argv[1], encoding="utf-8") as datei:
        daten = json.load(datei)
    beste = schnellste(daten["benchmarks"])

    print("| case | us / validation | validations/s | queries | floor us | validation / floor | result |")
    print("|---|---:|---:|---:|---:|---:|---|")
    zeiten = {}
    for name, lauf in beste.items():
        teile = name.split("/")
        if teile[0] not in ("Validierung", "Plugin"):
            continue
        fall = teile[1]
        us = mikrosekunden(lauf)
        zeiten[name] = us
        untergrenze = beste.get("Untergrenze/" + fall)
        boden = mikrosekunden(untergrenze) if untergrenze else 0.0
        abfragen = int(lauf.get("Abfragen", 0))
        if abfragen == 0:
            boden = 0.0
        verhaeltnis = f"{us / boden:.2f}" if boden > 0 else "-"
        ergebnis = "passed" if lauf.get("Ergebnis", 0) == 0 else f"not passed ({int(lauf.get('Meldungen', 0))} reports)"
        bezeichnung = fall if teile[0] == "Validierung" else fall + " (libpluvik.so)"
        print(f"| {bezeichnung} | {us:.1f} | {1e6 / us:,.0f} | {abfragen} | {boden:.1f} "
              f"| {verhaeltnis} | {ergebnis} |")

    print()
    print("| batch step, typical case | us / case | cases/s |")
    print("|---|---:|---:|")
    stapel = {}
    for schritt in ("lesen", "validieren", "schreiben", "gesamt"):
        lauf = beste.get("Stapel/typisch/" + schritt)
        if lauf is None:
            continue
        us = mikrosekunden(lauf)
        stapel[schritt] = us
        print(f"| {schritt} | {us:.1f} | {1e6 / us:,.0f} |")

    ring = [(name, lauf) for name, lauf in beste.items() if name.startswith("Stapel/ring/")]
    if ring:
        print()
        print("| batch ring, typical cases in memory | wall ms | CPU us / case | cases/s |")
        print("|---|---:|---:|---:|")
        for name, lauf in sorted(ring, key=lambda e: (int(e[0].split("/j:")[1].split("/")[0]),
                                                int(e[0].split("jeBlock:")[1].split("/")[0]))):
            teile = dict(t.split(":") for t in name.split("/") if ":" in t)
            faelle = lauf["items_per_second"] * mikrosekunden(lauf) / 1e6
            cpu_us = lauf["cpu_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[lauf["time_unit"]] / faelle
            print(f"| -j {teile['j']}, {teile['jeBlock']} per block | {mikrosekunden(lauf) / 1e3:.1f} "
                  f"| {cpu_us:.1f} | {lauf['items_per_second']:,.0f} |")

    print()
    typisch = zeiten.get("Validierung/typisch")
    schwer = zeiten.get("Validierung/schwer")
    boden = beste.get("Untergrenze/typisch")
    if typisch and boden:
        print(f"- typical case: {typisch / mikrosekunden(boden):.2f} x its floor (goal <= 2), "
              f"{1e6 / typisch:,.0f} validations/s on one core (goal >= 100,000)")
    if typisch and schwer:
        print(f"- heavy case: {schwer / typisch:.2f} x the typical one (goal <= 3)")
    if {"lesen", "schreiben", "validieren"} <= stapel.keys():
        print(f"- batch: reading + writing {stapel['lesen'] + stapel['schreiben']:.1f} us against "
              f"validating {stapel['validieren']:.1f} us per case (goal: less)")


if __name__ == "__main__":
    main()
