"""Every door's bad input, and every help text, answered in German: the command (each subcommand's
--help, each of its options with values it refuses, unusable files, plug-ins, tables and addresses),
the service (its 4xx bodies), the C interface (its options and misuse), the Python package (its
exceptions, a missing C library, pluvik.dask's command line and help). Any English word in a
message fails the test (tests/support/englisch.py); the options are taken from the help, so that
an option added later is tried too."""

import ctypes
import json
import os
import pathlib
import re
import socket
import subprocess
import sys

import pytest

import pluvik
from pluvik import _bibliothek
from conftest import FIXTURES, PLUVIK_BIN, pluvik as befehl
from englisch import englisch
from tueren_test import DOKUMENTE, GRENZEN, SCHALTER

os.environ.pop("LD_PRELOAD", None)
from serve_hilfe import TESTPLUGINS, TOKEN, Dienst  # noqa: E402

TEST_PLUGINS = pathlib.Path(os.environ.get("PLUVIK_TESTPLUGINS", str(pathlib.Path(PLUVIK_BIN).parents[1] / "lib" /
                                                                      "testplugins")))
SCHLECHTE_WERTE = ["", "x", "-1", "0", "0,5", "99999999999999999999999"]


def pruefe_deutsch(texte):
    """texte: (what was done, what it printed); fails naming every English one."""
    englische = [(wer, text, englisch(text)) for wer, text in texte if englisch(text)]
    assert not englische, "\n".join(f"{wer}: {wort} in {text!r}" for wer, text, wort in englische)
    assert texte


def lauf(*argumente, timeout=60):
    umgebung = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    ergebnis = subprocess.run([PLUVIK_BIN, *argumente], capture_output=True, timeout=timeout, env=umgebung)
    return ergebnis.returncode, ergebnis.stdout.decode("utf-8", "replace"), ergebnis.stderr.decode("utf-8", "replace")


def test_der_pruefer_des_tests_findet_englisch():
    for text in ["pluvik: --felder: Check bla value in {alle->0,geaendert->1,keine->2} OR {0,1,2} FAILED",
                 "--threads: Value 0 not in range 1 to 4096", "x: cannot read: No such file or directory",
                 "Print this help message and exit", "kann dort nicht lauschen: Address already in use",
                 "optionen: kein gültiges JSON (syntax error)", "error: the following arguments are required: INPUT",
                 "argument --workers: not allowed with argument --scheduler"]:
        assert englisch(text), text
    for text in ["pluvik: x.json: nicht lesbar: Datei oder Verzeichnis nicht gefunden",
                 "--jobs: muss eine ganze Zahl von 1 bis 4096 sein, nicht \"the value\"",
                 "Content-Type application/json (UTF-8) erwartet, erhalten: text/plain",
                 "die Option ignoreRegistration prüft den Fall trotzdem"]:
        assert not englisch(text), text


def optionen_der_hilfe(hilfe):
    """(option, takes a value) for every option line of a help text."""
    optionen = []
    for zeile in hilfe.splitlines():
        treffer = re.match(r"\s+(?:-\w,)?(--[\w-]+)(?: (\S+))?", zeile)
        if treffer and treffer.group(1) != "--help":
            optionen.append((treffer.group(1), treffer.group(2) is not None))
    return optionen


def test_befehl_hilfe_und_optionen():
    texte = []
    hilfen = {}
    for befehl_name in ["", "check", "explain", "serve", "info"]:
        argumente = [befehl_name, "--help"] if befehl_name else ["--help"]
        status, aus, _ = lauf(*argumente)
        assert status == 0
        texte.append((" ".join(argumente), aus))
        hilfen[befehl_name] = aus
    assert len(optionen_der_hilfe(hilfen["check"])) > 20 and len(optionen_der_hilfe(hilfen["serve"])) > 15
    for befehl_name in ["check", "explain", "serve", "info"]:
        for option, mit_wert in optionen_der_hilfe(hilfen[befehl_name]):
            werte = SCHLECHTE_WERTE if mit_wert else [None]
            for wert in werte:
                argumente = [befehl_name, option if wert is None else option + "=" + wert]
                if wert is None:
                    argumente = [befehl_name, option + "=x"]
                # Whatever the option accepts, the run ends at once with an error.
                if befehl_name == "serve":
                    argumente += ["--listen", "127.0.0.1:0"]
                    argumente += ["--plugin", "/nicht/da.so"] if option == "--token-file" else ["--token-file",
                                                                                                 "/nicht/da"]
                elif befehl_name == "check":
                    argumente.append("/nicht/da.json")
                elif befehl_name == "explain":
                    argumente.append("99999")
                elif option != "--plugin":
                    argumente += ["--plugin", "/nicht/da.so"]
                status, aus, fehler = lauf(*argumente)
                assert status == 2, (argumente, fehler)
                texte.append((" ".join(argumente), fehler + aus))
    pruefe_deutsch(texte)


def test_befehl_unbrauchbare_aufrufe_dateien_plugins_adressen(tmp_path):
    kaputt = tmp_path / "kein.so"
    kaputt.write_text("kein ELF")
    kurz = tmp_path / "tokens"
    kurz.write_text("zu-kurz\n")
    namen = tmp_path / "namen.tsv"
    namen.write_text("4000402\tOrt\tmehr\n")
    fremd = tmp_path / "fremd.jsonl"
    fremd.write_text("kein Ergebnis\n")
    beispiel = str(pathlib.Path(os.environ["PLUVIK_EXAMPLES"]) / "holzbau-2008.json")
    aufrufe = [[], ["chek"], ["check"], ["check", "--jsn", "x"], ["explain"], ["explain", "99999"],
               ["explain", "abc"], ["info", "extra"], ["check", "--json", "--jsonl", "x"],
               ["check", str(tmp_path)], ["check", "/nicht/da.json"], ["check", "--jsonl", "/nicht/da.jsonl"],
               ["check", "--html", "/nicht/da/b.html", "x"], ["check", "--csv", str(tmp_path), "x"],
               ["check", "--feldformate", "/nicht/da.tsv", "x"],
               ["check", "--feldformate", str(pathlib.Path(FIXTURES) / "cli" / "feldformate_kaputt.tsv"), "x"],
               ["info", "--plugin", "/nicht/da/libpluvik.so"], ["info", "--plugin", str(kaputt)],
               ["serve", "--listen", "10.255.255.1:0"], ["serve", "--listen", "8080"],
               ["serve", "--listen", "127.0.0.1:0", "--token-file", str(kurz)],
               ["serve", "--listen", "127.0.0.1:0", "--token-file", "/nicht/da"],
               ["check", "--feldnamen", "/nicht/da.tsv", "x"], ["check", "--feldnamen", str(namen), "x"],
               ["serve", "--listen", "127.0.0.1:0", "--feldnamen", str(namen)],
               ["serve", "--listen", "127.0.0.1:0", "--max-body-memory", "100"],
               ["check", "--jsonl", "-o", "/nicht/da/aus.jsonl", beispiel],
               ["check", "--jsonl", "-o", str(fremd), "--fortsetzen", beispiel],
               ["check", "--jsonl", "--max-batch", "5", beispiel]]
    aufrufe += [["info", "--plugin", str(p)] for p in sorted(TEST_PLUGINS.glob("libtestplugin_*.so"))]
    if pathlib.Path("/usr/lib32/ld-linux.so.2").exists():
        aufrufe.append(["info", "--plugin", "/usr/lib32/ld-linux.so.2"])
    with socket.socket() as belegt:
        belegt.bind(("127.0.0.1", 0))
        belegt.listen()
        aufrufe.append(["serve", "--listen", f"127.0.0.1:{belegt.getsockname()[1]}"])
        texte = []
        for argumente in aufrufe:
            status, aus, fehler = lauf(*argumente)
            assert status == 2, (argumente, fehler)
            texte.append((" ".join(argumente), fehler + aus))
    for name, dokument in DOKUMENTE.items():
        (tmp_path / name).write_bytes(dokument)
        status, aus, fehler = lauf("check", "--json", *SCHALTER, str(tmp_path / name))
        assert status == 2
        texte.append((name, fehler + aus))
        # As JSON Lines some are good lines or blank; what is said of the others counts.
        _, aus, fehler = lauf("check", "--jsonl", *SCHALTER, str(tmp_path / name))
        texte.append((name + " --jsonl", fehler + aus))
    pruefe_deutsch(texte)


def test_dienst_antworten():
    texte = []
    with Dienst(*SCHALTER) as dienst:
        anfragen = [("GET", "/gibt/es/nicht", None, {}), ("POST", "/", b"", {}), ("DELETE", "/v1/health", None, {}),
                    ("POST", "/v1/check", b"{}", {"Content-Type": "text/plain"}),
                    ("POST", "/v1/check?format=xml", b"{}", {"Content-Type": "application/json"}),
                    ("POST", "/v1/check?felder=alles", b"{}", {"Content-Type": "application/json"}),
                    ("POST", "/v1/check?name=%FF%FE", b"{}", {"Content-Type": "application/json"}),
                    ("GET", "/v1/explain/99999", None, {}), ("GET", "/v1/explain/abc", None, {}),
                    ("POST", "/v1/check", b" " * 4001, {"Content-Type": "application/json"})]
        anfragen += [("POST", "/v1/check?name=" + name, dokument, {"Content-Type": "application/json"})
                     for name, dokument in DOKUMENTE.items()]
        for methode, pfad, koerper, kopf in anfragen:
            status, _, antwort = dienst.anfrage(methode, pfad, koerper, kopf)
            assert status >= 400, (methode, pfad)
            texte.append((f"{methode} {pfad}", json.loads(antwort)["fehler"]))
        for roh in [b"KAPUTT\r\n\r\n", b"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
                    b"GET / HTTP/3.0\r\n\r\n"]:
            with dienst.roh() as sock:
                sock.sendall(roh)
                antwort = b""
                while b"\r\n\r\n" not in antwort or not antwort.rstrip().endswith(b"}"):
                    stueck = sock.recv(65536)
                    if not stueck:
                        break
                    antwort += stueck
            texte.append((repr(roh), json.loads(antwort.split(b"\r\n\r\n", 1)[1])["fehler"]))
    tokens = pathlib.Path(os.environ.get("TMPDIR", "/tmp")) / f"pluvik_deutsch_{os.getpid()}.tokens"
    tokens.write_text(TOKEN + "\n")
    try:
        with Dienst("--token-file", str(tokens)) as dienst:
            status, _, antwort = dienst.anfrage("GET", "/metrics")
            assert status == 401
            texte.append(("401", json.loads(antwort)["fehler"]))
    finally:
        tokens.unlink()
    pruefe_deutsch(texte)


def test_c_optionen_und_fehlbedienung():
    lib = _bibliothek.bibliothek()
    texte = []
    for optionen in ["", "{\"plugin\": ", "[1, 2]", "{\"plugins\": \"x\"}", "{\"plugin\": 3}", "{\"plugin\": \"\"}",
                     "{\"maxInput\": 0}", "{\"maxInput\": 1.5}", "{\"maxDepth\": 1001}", "{\"datei\": 1}",
                     "{\"ignoreRegistration\": 1}", "{\"felder\": \"alles\"}", "{\"abhilfeFuer\": \"java\"}",
                     "{\"plugin\": \"/nicht/da/libpluvik.so\"}", "{\"feldformate\": \"/nicht/da.tsv\"}",
                     json.dumps({"plugin": str(TEST_PLUGINS / "libtestplugin_init_wirft.so")})]:
        fehler = ctypes.c_void_p()
        assert not lib.pluvik_oeffnen(optionen.encode(), ctypes.byref(fehler))
        texte.append((optionen, _bibliothek.uebernimm(lib, fehler).decode()))
    ergebnis, laenge = ctypes.c_void_p(), ctypes.c_size_t()
    assert lib.pluvik_pruefen(None, b"{}", 2, ctypes.byref(ergebnis), ctypes.byref(laenge)) == -1
    texte.append(("pluvik_pruefen(NULL)", json.loads(_bibliothek.uebernimm(lib, ergebnis, laenge))["fehler"]))
    fehler = ctypes.c_void_p()
    p = lib.pluvik_oeffnen(None, ctypes.byref(fehler))
    try:
        for zeile, nummer in [(b"{}\n{}", 1), (b"{}", 0)]:
            assert lib.pluvik_pruefen_zeile(p, zeile, len(zeile), b"a", nummer, ctypes.byref(ergebnis),
                                            ctypes.byref(laenge)) == -1
            texte.append((repr(zeile), json.loads(_bibliothek.uebernimm(lib, ergebnis, laenge))["fehler"]))
    finally:
        lib.pluvik_schliessen(p)
    pruefe_deutsch(texte)


def test_python_ausnahmen_und_fehlende_bibliothek(tmp_path):
    texte = []
    aufrufe = [lambda: pluvik.Pruefer(max_tiefe=3), lambda: pluvik.Pruefer(abhilfe_fuer="java"),
               lambda: pluvik.Pruefer(plugin="/nicht/da.so"), lambda: pluvik.Pruefer(max_depth=5000),
               lambda: pluvik.Pruefer().check(["kein", "Fall"]), lambda: pluvik.Pruefer().check_many([], errors="x"),
               lambda: pluvik.Pruefer().check_many([], jobs=0)]
    for name, dokument in DOKUMENTE.items():
        aufrufe.append(lambda d=dokument, n=name: pluvik.Pruefer(datei=n, **GRENZEN).check(d))
    geschlossen = pluvik.Pruefer()
    geschlossen.close()
    aufrufe.append(lambda: geschlossen.check(b"{}"))
    for aufruf in aufrufe:
        with pytest.raises((pluvik.Fehler, TypeError, ValueError)) as e:
            aufruf()
        texte.append((type(e.value).__name__, str(e.value)))
    kaputt = tmp_path / "kein.so"
    kaputt.write_text("kein ELF")
    for bibliothek in ["/nicht/da/libpluvikc.so.1", str(kaputt)]:
        umgebung = {**os.environ, "PLUVIK_BIBLIOTHEK": bibliothek}
        ergebnis = subprocess.run([sys.executable, "-c", "import pluvik\ntry:\n pluvik.Pruefer()\n"
                                   "except pluvik.Fehler as e:\n print(e)"], capture_output=True, text=True,
                                  timeout=60, env=umgebung)
        assert ergebnis.returncode == 0 and "libpluvikc" in ergebnis.stdout, ergebnis.stderr
        texte.append((bibliothek, ergebnis.stdout))
    pruefe_deutsch(texte)


def test_dask_befehlszeile(tmp_path):
    voll = tmp_path / "voll"
    voll.mkdir()
    (voll / "x").write_text("x")
    (tmp_path / "a.jsonl").write_text("{}\n")
    texte = []
    for argumente in [[], ["a"], ["a", "b", "--workers", "0"], ["a", "b", "--workers", "x"], ["a", "b", "--bla"],
                      ["a", "b", "--scheduler", "x", "--workers", "2"], ["a", "b", "--workers"],
                      ["/nicht/da.jsonl", str(tmp_path / "aus")], [str(tmp_path / "a.jsonl"), str(voll)],
                      [str(tmp_path / "a.jsonl"), str(tmp_path / "aus2"), "--scheduler", "tcp://127.0.0.1:1"],
                      ["--help"]]:
        # A scheduler nobody answers for is given up after a second.
        umgebung = {**os.environ, "DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT": "1s"}
        ergebnis = subprocess.run([sys.executable, "-m", "pluvik.dask", *argumente], capture_output=True, text=True,
                                  timeout=120, env=umgebung)
        assert ergebnis.returncode == (0 if argumente == ["--help"] else 2), (argumente, ergebnis.stderr)
        texte.append((" ".join(argumente), ergebnis.stderr + ergebnis.stdout))
    pruefe_deutsch(texte)
