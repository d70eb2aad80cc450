#!/usr/bin/env python3
"""What the findings cost per case: callgrind instructions of `pluvik check --jsonl -j 1` over the
first N and the first 2N lines of each case file, the difference divided by N, so that loading
the plug-in and the tables drops out. Each PLUVIK is measured on every file, so a build of the
starting commit and one of now give before and after in one table.

usage: befund_kosten.py --pluvik NAME=PLUVIK [--pluvik NAME=PLUVIK ...] --faelle NAME=FAELLE.JSONL
                        [--faelle ...] [--n 1000] [--arbeit DIR]

The files need 2N lines each. Cases of another year or case type are checked as
`--ignore-registration` checks them; the values behind the reports are on, as in every mode.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def anweisungen(pluvik, eingabe):
    lauf = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", pluvik, "check",
                           "--jsonl", "--ignore-registration", "-q", "-j", "1", eingabe],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    gefunden = re.search(r"Collected : (\d+)", lauf.stderr)
    if not gefunden:
        sys.exit("befund_kosten: callgrind gave no count for %s on %s:\n%s" % (pluvik, eingabe, lauf.stderr))
    return int(gefunden.group(1))


def paar(name_wert):
    name, _, wert = name_wert.partition("=")
    if not wert:
        raise argparse.ArgumentTypeError("expected NAME=PATH, got %r" % name_wert)
    return name, wert


def main():
    teile = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    teile.add_argument("--pluvik", type=paar, action="append", required=True)
    teile.add_argument("--faelle", type=paar, action="append", required=True)
    teile.add_argument("--n", type=int, default=1000)
    teile.add_argument("--arbeit")
    args = teile.parse_args()
    arbeit = args.arbeit or tempfile.mkdtemp(prefix="befund_kosten_")
    os.makedirs(arbeit, exist_ok=True)
    print("| cases | " + " | ".join(name for name, _ in args.pluvik) + " |")
    print("|---|" + "---:|" * len(args.pluvik))
    for name, pfad in args.faelle:
        with open(pfad, encoding="utf-8") as f:
            zeilen = f.readlines()
        if len(zeilen) < 2 * args.n:
            sys.exit("befund_kosten: %s has %d lines, %d needed" % (pfad, len(zeilen), 2 * args.n))
        teil = {}
        for anzahl in (args.n, 2 * args.n):
            teil[anzahl] = os.path.join(arbeit, "%s_%d.jsonl" % (name, anzahl))
            with open(teil[anzahl], "w", encoding="utf-8") as f:
                f.writelines(zeilen[:anzahl])
        werte = []
        for _, pluvik in args.pluvik:
            je_fall = (anweisungen(pluvik, teil[2 * args.n]) - anweisungen(pluvik, teil[args.n])) / args.n
            werte.append("{:,.0f}".format(je_fall))
        print("| %s | %s |" % (name, " | ".join(werte)))


if __name__ == "__main__":
    main()
