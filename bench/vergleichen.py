#!/usr/bin/env python3
"""Builds other commits beside the current tree and compares them: instruction counts (callgrind)
of the figures the speed goals name, and every output byte over the same inputs.

    bench/vergleichen.py --gegen COMMIT [--gegen COMMIT ...] [--faelle N] [--nur zahlen|gleichheit]

Each COMMIT is unpacked with `git archive` into a temporary directory and built there (Release,
only the command, the plug-in and the bench's case generator); the current tree, uncommitted
changes included, is built into another one. Nothing is written into the repository. Build jobs:
PLUVIK_JOBS (default: the cores).

Figures, by instructions (valgrind --tool=callgrind, the count of 2,000 lines minus that of their
first 1,000, divided by 1,000, so that start-up drops out):
  - a typical case end to end: `pluvik check --jsonl --quiet -j 1` over the bench's typical case
    (`pluvik_bench_faelle zeilen`), and its validation alone (only the instructions inside the
    plug-in's validate, --toggle-collect);
  - its validation as `pluvik_bench_faelle validiere typisch 200` counts it (divided by 200);
  - the mix of which 4 in 5 fail (`gemischte_faelle.py 2000 OUT`, --gemischt names the script),
    end to end, with the values behind the reports;
  - Boost.JSON alone parsing and serialising the typical lines (bench/json_allein.cpp, built from
    the current tree), and each build's end to end against it.

Byte identity, against the first COMMIT only: both builds check the same inputs from the same
working directory, and standard output, standard error, the exit status and the HTML and CSV
reports must be equal byte for byte (in the HTML page only the rows of the run's start, its
duration and the plug-in's path may differ), as must every call a validation makes on its case
(`pluvik_bench_faelle folge` over the bench's cases and the documents). Inputs: every case
document of examples/ and tests/fixtures/, the shared conformance cases (each merged over its base,
with its own field-format table), the typical lines, the mix, and --faelle random cases
(bench/zufallsfaelle.py, default 100000), each as files or JSON Lines, with and without
--ignore-registration, --felder, --feldformate, the text, JSON, JSON Lines, HTML and CSV outputs.
Exit status 1 when something differs."""
import argparse
import importlib.machinery
import importlib.util
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

WURZEL = pathlib.Path(__file__).resolve().parent.parent


def geteilt():
    """The team's shared directory beside the checkout (../shared), also seen from a worktree."""
    for oben in (WURZEL.parent, WURZEL.parent.parent):
        if (oben / "shared").is_dir():
            return oben / "shared"
    return WURZEL.parent / "shared"

ZIELE = ["pluvik_bin", "pluvik", "pluvik_bench_faelle"]


def melde(text):
    print(text, flush=True)


def fuehre_aus(befehl, **kwargs):
    ergebnis = subprocess.run(befehl, capture_output=True, **kwargs)
    if ergebnis.returncode != 0:
        sys.stderr.write(ergebnis.stdout.decode(errors="replace") + ergebnis.stderr.decode(errors="replace"))
        raise SystemExit("vergleichen: %s endete mit %d" % (" ".join(map(str, befehl)), ergebnis.returncode))
    return ergebnis


class Bau:
    """One build: its name, its source and build directories."""

    def __init__(self, name, quelle, verzeichnis):
        self.name = name
        self.quelle = quelle
        self.verzeichnis = verzeichnis

    def programm(self, name):
        return self.verzeichnis / "bin" / name


def baue(name, quelle, verzeichnis, ziele):
    jobs = os.environ.get("PLUVIK_JOBS", str(os.cpu_count() or 1))
    melde("# baue %s (%s) in %s" % (name, quelle, verzeichnis))
    fuehre_aus(["cmake", "-S", str(quelle), "-B", str(verzeichnis), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                "-DPLUVIK_TESTS=OFF", "-DPLUVIK_BENCH=ON"])
    fuehre_aus(["cmake", "--build", str(verzeichnis), "-j", jobs, "--target"] + ziele)
    return Bau(name, quelle, verzeichnis)


def entpacke(commit, ziel):
    ziel.mkdir(parents=True)
    archiv = subprocess.Popen(["git", "-C", str(WURZEL), "archive", "--format=tar", commit], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", str(ziel)], stdin=archiv.stdout, check=True)
    if archiv.wait() != 0:
        raise SystemExit("vergleichen: git archive %s ist fehlgeschlagen" % commit)


def kurzname(commit):
    return fuehre_aus(["git", "-C", str(WURZEL), "rev-parse", "--short", commit]).stdout.decode().strip()


# --- Figures ------------------------------------------------------------------------------------

def befehle_zaehlen(befehl, arbeit, umschalten=None):
    ausgabe = arbeit / "callgrind.out"
    vorne = ["valgrind", "--tool=callgrind", "--callgrind-out-file=%s" % ausgabe]
    if umschalten:
        vorne.append("--toggle-collect=%s" % umschalten)
    ergebnis = subprocess.run(vorne + [str(b) for b in befehl], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, cwd=arbeit)
    ausgabe.unlink(missing_ok=True)
    treffer = re.search(rb"Collected : (\d+)", ergebnis.stderr)
    if treffer is None:
        sys.stderr.write(ergebnis.stderr.decode(errors="replace"))
        raise SystemExit("vergleichen: callgrind hat für %s nichts gezählt" % " ".join(map(str, befehl)))
    return int(treffer.group(1))


def je_fall(befehl_fuer, arbeit, zeilen2000, zeilen1000, umschalten=None):
    """Instructions of one line: 2,000 lines minus their first 1,000, divided by 1,000."""
    return (befehle_zaehlen(befehl_fuer(zeilen2000), arbeit, umschalten) -
            befehle_zaehlen(befehl_fuer(zeilen1000), arbeit, umschalten)) / 1000


VALIDIERUNG = "pluvik::PluvikValidierungsService::validate*"


def zahlen(baue_liste, eingaben, arbeit, json_allein):
    zeilen = []

    def reihe(name, ziel, werte):
        zeilen.append((name, ziel, werte))

    check = lambda bau: (lambda datei: [bau.programm("pluvik"), "check", "--jsonl", "--quiet", "-j", "1", datei])
    typ = (eingaben["typisch2000"], eingaben["typisch1000"])
    reihe("typischer Fall, Ende zu Ende (pluvik check --jsonl -j 1)", "<= 160000",
          [je_fall(check(b), arbeit, *typ) for b in baue_liste])
    reihe("typischer Fall, seine Validierung in pluvik check", "<= 90000",
          [je_fall(check(b), arbeit, *typ, umschalten=VALIDIERUNG) for b in baue_liste])
    werte = []
    for b in baue_liste:
        befehl = [b.programm("pluvik_bench_faelle"), "validiere", "typisch", "200"]
        werte.append(befehle_zaehlen(befehl, arbeit, VALIDIERUNG) / 200)
    reihe("typischer Fall, Validierung (pluvik_bench_faelle validiere typisch 200)", "<= 90000", werte)
    if "gemischt2000" in eingaben:
        gemischt = (eingaben["gemischt2000"], eingaben["gemischt1000"])
        reihe("4 von 5 nicht bestanden, je Fall, mit den Werten", "<= 130000",
              [je_fall(check(b), arbeit, *gemischt) for b in baue_liste])
        reihe("4 von 5 nicht bestanden, ihre Validierung", "",
              [je_fall(check(b), arbeit, *gemischt, umschalten=VALIDIERUNG) for b in baue_liste])
    boost = je_fall(lambda datei: [json_allein, datei], arbeit, *typ)
    reihe("Boost.JSON allein: die typischen Zeilen gelesen und geschrieben", "", [boost] * len(baue_liste))
    ende = zeilen[0][2]
    reihe("Ende zu Ende / Boost.JSON (Befehle)", "<= 2.5", [e / boost for e in ende])

    breite = max(len(z[0]) for z in zeilen)
    kopf = "%-*s  %-10s" % (breite, "Befehle (callgrind)", "Ziel") + "".join("  %14s" % b.name for b in baue_liste)
    melde("\n" + kopf)
    melde("-" * len(kopf))
    for name, ziel, werte in zeilen:
        zahlen_text = "".join("  %14s" % ("%.2f" % w if w < 100 else "{:,.0f}".format(w)) for w in werte)
        melde("%-*s  %-10s%s" % (breite, name, ziel, zahlen_text))
    melde("")


# --- Byte identity ------------------------------------------------------------------------------

def konformitaetsfaelle(ziel):
    """The shared conformance cases as case documents (each merged over its base) and their
    field-format tables; a list of (table or None, documents)."""
    lauf = geteilt() / "conformance" / "run"
    if not lauf.exists():
        return []
    lader = importlib.machinery.SourceFileLoader("konformitaet", str(lauf))
    modul = importlib.util.module_from_spec(importlib.util.spec_from_loader("konformitaet", lader))
    lader.exec_module(modul)
    gruppen = {}
    for datei in sorted((lauf.parent / "cases").rglob("*.json")):
        fall = json.loads(datei.read_text(encoding="utf-8"))
        name = "%s_%s" % (datei.parent.name, datei.stem)
        dokument = ziel / (name + ".json")
        dokument.write_text(json.dumps(modul.build_doc(fall), ensure_ascii=False), encoding="utf-8")
        tabelle = fall.get("feldformate")
        schluessel = json.dumps(tabelle, sort_keys=True) if tabelle is not None else ""
        gruppen.setdefault(schluessel, []).append(dokument)
    faelle = []
    for nummer, (schluessel, dokumente) in enumerate(sorted(gruppen.items())):
        tabelle = None
        if schluessel:
            tabelle = ziel / ("feldformate_%d.tsv" % nummer)
            zeilen = ["%s\t%s\t%d" % (k, v[0], 1 if v[1] else 0) for k, v in sorted(json.loads(schluessel).items())]
            tabelle.write_text("\n".join(zeilen) + "\n", encoding="utf-8")
        faelle.append((tabelle, dokumente))
    return faelle


def aufrufe(eingaben, dokumente, konformitaet, tabelle_stufen):
    """The invocations both builds run: (name, program, arguments, report files)."""
    # Every call a validation makes on the case, in order, then its reports and final fields.
    liste = [("Aufrufe am Fall", "pluvik_bench_faelle",
              ["folge", "minimal", "typisch", "schwer", "jahr2005", "vorsatzfehler"] + dokumente, [])]
    varianten = (("json", ["--json", "--ignore-registration"]), ("text", []), ("json-registriert", ["--json"]),
                 ("json-feldformate", ["--json", "--ignore-registration", "--feldformate", tabelle_stufen]),
                 ("berichte", ["--ignore-registration", "--html", "bericht.html", "--csv", "befunde.csv"]))
    for variante, optionen in varianten:
        liste.append(("dokumente %s" % variante, "pluvik", ["check", "--quiet"] + optionen + dokumente,
                      ["bericht.html", "befunde.csv"] if variante == "berichte" else []))
    for nummer, (tabelle, faelle) in enumerate(konformitaet):
        optionen = ["--feldformate", tabelle] if tabelle else []
        liste.append(("konformitaet %d" % nummer, "pluvik", ["check", "--quiet", "--json", "--ignore-registration"] +
                      optionen + faelle, []))
    for name in ("stapel", "typisch2000", "gemischt2000", "zufall"):
        if name not in eingaben:
            continue
        datei = eingaben[name]
        liste.append(("%s --jsonl -j 4" % name, "pluvik", ["check", "--quiet", "--jsonl", "-j", "4", datei], []))
        liste.append(("%s --jsonl --ignore-registration" % name, "pluvik",
                      ["check", "--quiet", "--jsonl", "-j", "4", "--ignore-registration", datei], []))
    for name in ("gemischt2000", "zufall"):
        if name in eingaben:
            liste.append(("%s --felder geaendert" % name, "pluvik",
                          ["check", "--quiet", "--jsonl", "-j", "4", "--felder", "geaendert", "--ignore-registration",
                           eingaben[name]], []))
    if "zufall1000" in eingaben:
        liste.append(("zufall1000 Berichte", "pluvik",
                      ["check", "--quiet", "--jsonl", "--ignore-registration", "--html", "bericht.html", "--csv",
                       "befunde.csv", eingaben["zufall1000"]], ["bericht.html", "befunde.csv"]))
    return liste


HTML_LAUFZEILEN = re.compile("<tr><td>(Prüflauf|Dauer|Plug-in)</td><td>[^<]*</td></tr>".encode())


def ausgaben(bau, programm, argumente, berichte, arbeit):
    for bericht in berichte:
        (arbeit / bericht).unlink(missing_ok=True)
    ergebnis = subprocess.run([str(bau.programm(programm))] + [str(a) for a in argumente], capture_output=True,
                              cwd=arbeit)
    teile = {"stdout": ergebnis.stdout, "stderr": ergebnis.stderr,
             "exit": str(ergebnis.returncode).encode()}
    for bericht in berichte:
        pfad = arbeit / bericht
        inhalt = pfad.read_bytes() if pfad.exists() else b"(fehlt)"
        if bericht.endswith(".html"):
            inhalt = HTML_LAUFZEILEN.sub(rb"<tr><td>\1</td><td>(Lauf)</td></tr>", inhalt)
        teile[bericht] = inhalt
    return teile


def erster_unterschied(a, b):
    zeilen_a, zeilen_b = a.split(b"\n"), b.split(b"\n")
    for nummer, (x, y) in enumerate(zip(zeilen_a, zeilen_b), 1):
        if x != y:
            return "Zeile %d:\n    %s\n    %s" % (nummer, x[:300].decode(errors="replace"),
                                                 y[:300].decode(errors="replace"))
    return "Länge: %d gegen %d Zeilen" % (len(zeilen_a), len(zeilen_b))


def gleichheit(vorher, nachher, eingaben, arbeit):
    dokumente = sorted(str(p.relative_to(WURZEL)) for p in (WURZEL / "examples").glob("*.json"))
    dokumente += sorted(str(p.relative_to(WURZEL)) for p in (WURZEL / "tests" / "fixtures").rglob("*.json"))
    dokumente = [str(WURZEL / d) for d in dokumente]
    konformitaet = konformitaetsfaelle(eingaben["verzeichnis"])
    tabelle = str(WURZEL / "tests" / "fixtures" / "stufen" / "feldformate.tsv")
    eingaben = dict(eingaben)
    eingaben["stapel"] = str(WURZEL / "tests" / "fixtures" / "cli" / "stapel.jsonl")
    unterschiede = 0
    bytes_gesamt = 0
    melde("# Byte für Byte: %s gegen %s (%d Dokumente, %d Konformitätsfälle)" % (
        nachher.name, vorher.name, len(dokumente), sum(len(f) for _, f in konformitaet)))
    for name, programm, argumente, berichte in aufrufe(eingaben, dokumente, konformitaet, tabelle):
        a = ausgaben(vorher, programm, argumente, berichte, arbeit)
        b = ausgaben(nachher, programm, argumente, berichte, arbeit)
        verschieden = [teil for teil in a if a[teil] != b[teil]]
        bytes_gesamt += sum(len(v) for v in a.values())
        if verschieden:
            unterschiede += 1
            melde("  VERSCHIEDEN %s: %s" % (name, ", ".join(verschieden)))
            for teil in verschieden:
                melde("    %s, %s" % (teil, erster_unterschied(a[teil], b[teil])))
        else:
            melde("  gleich  %-45s %12d Bytes, Status %s" % (name, sum(len(v) for v in a.values()),
                                                          a["exit"].decode()))
    melde("# %s: %d Aufrufe verschieden, %d Bytes verglichen" % (
        "gleich" if unterschiede == 0 else "VERSCHIEDEN", unterschiede, bytes_gesamt))
    return unterschiede == 0


def main():
    args = argparse.ArgumentParser(description="Andere Commits neben dem aktuellen Baum bauen und vergleichen")
    args.add_argument("--gegen", action="append", required=True, metavar="COMMIT",
                      help="ein Commit zum Vergleich; der erste auch für die Byte-Gleichheit")
    args.add_argument("--faelle", type=int, default=100000, help="zufällige Fälle für die Byte-Gleichheit")
    args.add_argument("--gemischt", default=str(geteilt() / "bench" / "gemischte_faelle.py"),
                      help="das Skript, das den Mix schreibt, von dem 4 in 5 nicht bestehen")
    args.add_argument("--nur", choices=["zahlen", "gleichheit"])
    args.add_argument("--arbeit", help="Arbeitsverzeichnis (sonst ein temporäres, danach gelöscht)")
    a = args.parse_args()
    if shutil.which("valgrind") is None and a.nur != "gleichheit":
        raise SystemExit("vergleichen: valgrind fehlt (apt-get install valgrind)")

    arbeit = pathlib.Path(a.arbeit or tempfile.mkdtemp(prefix="pluvik-vergleich-"))
    arbeit.mkdir(parents=True, exist_ok=True)
    try:
        aktuell = baue("aktuell", WURZEL, arbeit / "bau-aktuell", ZIELE + ["pluvik_bench_json"])
        andere = []
        for commit in a.gegen:
            name = kurzname(commit)
            quelle = arbeit / ("quelle-" + name)
            if not quelle.exists():
                entpacke(commit, quelle)
            andere.append(baue(name, quelle, arbeit / ("bau-" + name), ZIELE))

        verzeichnis = arbeit / "eingaben"
        verzeichnis.mkdir(exist_ok=True)
        eingaben = {"verzeichnis": verzeichnis}
        typisch = fuehre_aus([str(aktuell.programm("pluvik_bench_faelle")), "zeilen", "2000", "typisch"]).stdout
        (verzeichnis / "typisch2000.jsonl").write_bytes(typisch)
        (verzeichnis / "typisch1000.jsonl").write_bytes(b"".join(typisch.splitlines(True)[:1000]))
        if pathlib.Path(a.gemischt).exists():
            fuehre_aus([sys.executable, a.gemischt, "2000", str(verzeichnis / "gemischt2000.jsonl")])
            gemischt = (verzeichnis / "gemischt2000.jsonl").read_bytes()
            (verzeichnis / "gemischt1000.jsonl").write_bytes(b"".join(gemischt.splitlines(True)[:1000]))
        else:
            melde("# %s fehlt: der Mix wird übergangen" % a.gemischt)
        for name in ("typisch2000", "typisch1000", "gemischt2000", "gemischt1000"):
            if (verzeichnis / (name + ".jsonl")).exists():
                eingaben[name] = "eingaben/%s.jsonl" % name

        if a.nur != "gleichheit":
            zahlen([aktuell] + andere, eingaben, arbeit, aktuell.programm("pluvik_bench_json"))
        if a.nur == "zahlen":
            return 0
        fuehre_aus([sys.executable, str(WURZEL / "bench" / "zufallsfaelle.py"), str(a.faelle),
                    str(verzeichnis / "zufall.jsonl")])
        zufall = (verzeichnis / "zufall.jsonl").read_bytes()
        (verzeichnis / "zufall1000.jsonl").write_bytes(b"".join(zufall.splitlines(True)[:1000]))
        eingaben["zufall"] = "eingaben/zufall.jsonl"
        eingaben["zufall1000"] = "eingaben/zufall1000.jsonl"
        return 0 if gleichheit(andere[0], aktuell, eingaben, arbeit) else 1
    finally:
        if not a.arbeit:
            shutil.rmtree(arbeit, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
