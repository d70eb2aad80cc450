"""pluvik.dask: JSON Lines datasets checked on a Dask cluster.

The inputs are cut into blocks of whole lines; each block is checked in a worker through the
package (one checker per worker process, no subprocess) and written as one part file of OUTDIR.
The part files in name order are byte for byte the output of one `pluvik check --jsonl INPUT...`:
every result line names its input and its line number in the whole file ("quelle"), blank lines
give none but count, and every part ends with a newline. A worker holds one block at a time.

    python3 -m pluvik.dask faelle.jsonl ergebnisse/ --workers 4
    python3 -m pluvik.dask hdfs:///faelle/a.jsonl ergebnisse/ --scheduler tcp://planer:8786

Inputs and OUTDIR are local paths or fsspec URLs that every worker can reach. Line numbers need
the count of lines before each block, so every block is read twice: once to count its newlines,
once to check it."""

import argparse
import contextlib
import errno
import os
import sys
import threading

import fsspec
from fsspec.utils import read_block

from pluvik.fehler import Fehler
from pluvik.pruefer import BESTANDEN, EINGABEFEHLER, LEERZEILE, NICHT_BESTANDEN, Pruefer

STANDARD_BLOCKGROESSE = 32 << 20

_pruefer = {}
_pruefer_sperre = threading.Lock()


def _pruefer_fuer(optionen):
    """The checker of this worker process for these options, opened on first use."""
    with _pruefer_sperre:
        if optionen not in _pruefer:
            # Its users name the command's options, and its parts are the command's output.
            _pruefer[optionen] = Pruefer(**{"abhilfe_fuer": "befehl", **dict(optionen)})
        return _pruefer[optionen]


def _lies_block(url, offset, laenge):
    with fsspec.open(url, "rb") as f:
        return read_block(f, offset, laenge, b"\n")


def zaehle_zeilen(url, offset, laenge):
    """The newlines of one block."""
    return _lies_block(url, offset, laenge).count(b"\n")


def pruefe_block(url, name, offset, laenge, erste_zeile, ziel, optionen):
    """Checks the block's lines, numbered from erste_zeile, into the part file ziel; returns
    (passed, not passed, input errors)."""
    block = _lies_block(url, offset, laenge)
    pruefer = _pruefer_fuer(optionen)
    zaehler = {BESTANDEN: 0, NICHT_BESTANDEN: 0, EINGABEFEHLER: 0}
    with fsspec.open(ziel, "wb") as aus:
        nummer, anfang = erste_zeile, 0
        while anfang < len(block):
            ende = block.find(b"\n", anfang)
            if ende < 0:
                ende = len(block)
            code, text = pruefer.check_line(block[anfang:ende], name, nummer)
            if code != LEERZEILE:
                aus.write(text)
                zaehler[code] += 1
            nummer += 1
            anfang = ende + 1
    return zaehler[BESTANDEN], zaehler[NICHT_BESTANDEN], zaehler[EINGABEFEHLER]


class Zusammenfassung:
    """What a run checked: cases, passed, not passed, input errors (lines that could not be used),
    the part files written."""

    def __init__(self, bestanden, nicht_bestanden, eingabefehler, teile):
        self.bestanden = bestanden
        self.nicht_bestanden = nicht_bestanden
        self.eingabefehler = eingabefehler
        self.teile = teile

    @property
    def faelle(self):
        return self.bestanden + self.nicht_bestanden + self.eingabefehler

    def status(self):
        """The exit status `pluvik check --jsonl` would give."""
        return 2 if self.eingabefehler else 1 if self.nicht_bestanden else 0

    def __str__(self):
        return (f"{self.faelle} Fälle, {self.bestanden} bestanden, {self.nicht_bestanden} nicht bestanden, "
                f"{self.eingabefehler} Eingabefehler; {len(self.teile)} Teildateien")


def _url(pfad):
    # Workers may run elsewhere in the file tree; local paths go to them absolute.
    return pfad if "://" in pfad else os.path.abspath(pfad)


def _ergebnisse(client, futures, timeout):
    from distributed import wait

    wait(futures, timeout=timeout)
    return client.gather(futures)


class Plan:
    """The blocks of a run and their part files, made before any worker is asked: an input that
    cannot be read or an OUTDIR that is not empty stops the run here, with nothing written."""

    def __init__(self, eingaben, ausgabe, blocksize=STANDARD_BLOCKGROESSE):
        if blocksize < 1:
            raise ValueError("blocksize ist mindestens 1")
        self.blocksize = blocksize
        self.bloecke = []  # (url, name as given, offset)
        for name in eingaben:
            url = _url(name)
            fs, pfad = fsspec.core.url_to_fs(url)
            try:
                groesse = fs.size(pfad)
            except OSError as e:
                raise OSError(f"{name}: nicht lesbar: {systemfehler_text(e)}") from e
            for offset in range(0, max(groesse, 1), blocksize):
                self.bloecke.append((url, name, offset))
        fs, ordner = fsspec.core.url_to_fs(_url(ausgabe))
        if fs.exists(ordner) and fs.ls(ordner):
            raise FileExistsError(f"{ausgabe}: der Ordner ist nicht leer (er muss neu oder leer sein)")
        breite = max(5, len(str(len(self.bloecke) - 1)))
        self.teile = [f"{_url(ausgabe).rstrip('/')}/part-{i:0{breite}d}.jsonl" for i in range(len(self.bloecke))]
        self._fs, self._ordner = fs, ordner

    def fuehre_aus(self, client, timeout=None, **pruefer_optionen):
        """Runs the plan on the cluster of client; returns the Zusammenfassung."""
        optionen = tuple(sorted((k, v) for k, v in pruefer_optionen.items() if v is not None))
        self._fs.makedirs(self._ordner, exist_ok=True)
        n = len(self.bloecke)
        urls, namen, offsets = [b[0] for b in self.bloecke], [b[1] for b in self.bloecke], [b[2] for b in self.bloecke]
        zaehlungen = _ergebnisse(client, client.map(zaehle_zeilen, urls, offsets, [self.blocksize] * n, pure=False),
                                 timeout)
        erste = []
        for i, offset in enumerate(offsets):
            erste.append(1 if offset == 0 else erste[-1] + zaehlungen[i - 1])
        summen = _ergebnisse(client, client.map(pruefe_block, urls, namen, offsets, [self.blocksize] * n, erste,
                                                self.teile, [optionen] * n, pure=False), timeout)
        return Zusammenfassung(sum(s[0] for s in summen), sum(s[1] for s in summen), sum(s[2] for s in summen),
                               self.teile)


def check_jsonl(eingaben, ausgabe, client, blocksize=STANDARD_BLOCKGROESSE, timeout=None, **pruefer_optionen):
    """Checks the JSON Lines inputs on the cluster of client into part files of the folder ausgabe
    (new or empty) and returns the Zusammenfassung. pruefer_optionen are those of pluvik.Pruefer
    (plugin, feldformate, ignore_registration, max_line, ...), taken by every worker. timeout:
    seconds each of the two passes may take (distributed's TimeoutError past it)."""
    return Plan(eingaben, ausgabe, blocksize).fuehre_aus(client, timeout, **pruefer_optionen)


# The system's reasons by their number, in the words of the command (io/systemfehler.cpp).
_SYSTEMFEHLER = {
    errno.ENOENT: "Datei oder Verzeichnis nicht gefunden", errno.EACCES: "keine Berechtigung",
    errno.EPERM: "nicht erlaubt", errno.EISDIR: "ist ein Verzeichnis",
    errno.ENOTDIR: "ein Teil des Pfades ist kein Verzeichnis", errno.ENAMETOOLONG: "Dateiname zu lang",
    errno.ELOOP: "zu viele symbolische Verweise", errno.EIO: "Ein-/Ausgabefehler",
    errno.ENOSPC: "kein Platz mehr auf dem Gerät", errno.EROFS: "Dateisystem nur lesbar",
    errno.EMFILE: "zu viele offene Dateien", errno.ENOMEM: "zu wenig Speicher",
    errno.EEXIST: "Datei existiert bereits", errno.ECONNREFUSED: "Verbindung abgelehnt",
    errno.ETIMEDOUT: "Zeitüberschreitung", errno.EHOSTUNREACH: "Rechner nicht erreichbar",
}


def systemfehler_text(fehler):
    """An OSError's reason in German, never the system's English."""
    if fehler.errno in _SYSTEMFEHLER:
        return _SYSTEMFEHLER[fehler.errno]
    return f"Systemfehler {fehler.errno}" if fehler.errno else "nicht lesbar"


# argparse's own words, in German.
_ARGPARSE = {
    "usage: ": "Aufruf: ",
    "positional arguments": "Argumente",
    "options": "Optionen",
    "show this help message and exit": "diese Hilfe zeigen",
    "argument %(argument_name)s: %(message)s": "%(argument_name)s: %(message)s",
    "unrecognized arguments: %s": "unbekannte Argumente: %s",
    "not allowed with argument %s": "nicht zusammen mit %s",
    "ignored explicit argument %r": "nimmt keinen Wert, auch nicht %r",
    "the following arguments are required: %s": "es fehlt: %s",
    "one of the arguments %s is required": "eines der Argumente %s ist nötig",
    "expected one argument": "braucht einen Wert",
    "expected at most one argument": "braucht höchstens einen Wert",
    "expected at least one argument": "braucht mindestens einen Wert",
    "expected %s argument": "braucht %s Wert",
    "expected %s arguments": "braucht %s Werte",
    "ambiguous option: %(option)s could match %(matches)s": "mehrdeutige Option: %(option)s passt zu %(matches)s",
    "unexpected option string: %s": "unerwartete Option: %s",
    "invalid %(type)s value: %(value)r": "ungültiger Wert: %(value)r",
    "invalid choice: %(value)r (choose from %(choices)s)": "ungültige Wahl: %(value)r (möglich: %(choices)s)",
    "%(prog)s: error: %(message)s\n": "%(prog)s: %(message)s\n",
}


@contextlib.contextmanager
def _argparse_deutsch():
    """argparse speaks German while the command line is read (and its help written)."""
    alt, alt_n = argparse._, argparse.ngettext
    argparse._ = lambda text: _ARGPARSE.get(text, text)
    argparse.ngettext = lambda eins, viele, n: _ARGPARSE.get(eins if n == 1 else viele, eins if n == 1 else viele)
    try:
        yield
    finally:
        argparse._, argparse.ngettext = alt, alt_n


def _positiv(text):
    try:
        n = int(text)
    except ValueError:
        n = 0
    if n < 1:
        raise argparse.ArgumentTypeError(f"erwartet eine ganze Zahl ab 1, nicht {text!r}")
    return n


def _argumente(argv):
    with _argparse_deutsch():
        return _leser().parse_args(argv)


def _leser():
    a = argparse.ArgumentParser(prog="python3 -m pluvik.dask",
                                description="Prüft JSON-Lines-Eingaben auf einem Dask-Cluster; die Teildateien "
                                            "in ORDNER ergeben hintereinander die Ausgabe von "
                                            "`pluvik check --jsonl EINGABE...`.")
    a.add_argument("eingaben", nargs="+", metavar="EINGABE", help="JSON Lines, ein Fall je Zeile (Pfad oder URL)")
    a.add_argument("ausgabe", metavar="ORDNER", help="neuer oder leerer Ordner für die Teildateien")
    wo = a.add_mutually_exclusive_group()
    wo.add_argument("--scheduler", metavar="ADRESSE", help="Adresse eines laufenden Dask-Schedulers")
    wo.add_argument("--workers", type=_positiv, metavar="N",
                    help="lokaler Cluster aus N Worker-Prozessen (Standard: die Zahl der Kerne)")
    a.add_argument("--blocksize", type=_positiv, default=STANDARD_BLOCKGROESSE, metavar="BYTES",
                   help=f"Bytes je Block (Standard: {STANDARD_BLOCKGROESSE})")
    a.add_argument("--plugin", metavar="PFAD", help="das Plug-in (Standard: neben der C-Bibliothek)")
    a.add_argument("--feldformate", metavar="DATEI", help="Feldformat-Tabelle statt der mitgelieferten")
    a.add_argument("--ignore-registration", action="store_true", help="auch nicht registrierte Fälle prüfen")
    a.add_argument("--max-line", type=_positiv, metavar="BYTES", help="die längste Zeile (Standard: 67108864)")
    return a


def main(argv=None):
    import logging

    from distributed import Client, LocalCluster

    args = _argumente(sys.argv[1:] if argv is None else argv)
    optionen = {"plugin": args.plugin, "feldformate": args.feldformate, "max_line": args.max_line,
                "ignore_registration": args.ignore_registration or None}
    try:
        plan = Plan(args.eingaben, args.ausgabe, args.blocksize)
        if args.scheduler:
            try:
                cluster, client = None, Client(args.scheduler)
            except (OSError, TimeoutError) as e:
                raise Fehler(f"der Dask-Scheduler {args.scheduler} ist nicht erreichbar") from e
        else:
            n = args.workers or len(os.sched_getaffinity(0))
            cluster = LocalCluster(n_workers=n, threads_per_worker=1, processes=True, host="127.0.0.1",
                                   dashboard_address=None, silence_logs=logging.ERROR)
            client = Client(cluster)
        try:
            zusammenfassung = plan.fuehre_aus(client, **optionen)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    except OSError as e:
        # Ours name the file in German already; the system's own are named here.
        text = str(e) if e.errno is None else f"{e.filename + ': ' if e.filename else ''}{systemfehler_text(e)}"
        print(f"pluvik.dask: {text}", file=sys.stderr)
        return 2
    except (ValueError, Fehler) as e:
        print(f"pluvik.dask: {e}", file=sys.stderr)
        return 2
    print(f"pluvik.dask: {zusammenfassung}", file=sys.stderr)
    return zusammenfassung.status()


if __name__ == "__main__":
    from pluvik.dask import main as haupt

    sys.exit(haupt())
