"""Every example of the README, built and run from the README's own lines against an install of the
build into a temporary prefix (in place of the README's /opt/pluvik)."""

import json
import os
import shutil
import sys

import pytest

from conftest import BAU, BEISPIELE, QUELLE, erwarte_erfolg, fuehre_aus
from readme_beispiele import mit_praefix

KLEINER_HOST = "service quor_plugin_get_check_service\nVorsatz 1: bestanden\nVorsatz 3: nicht bestanden 10070\n"


@pytest.fixture(scope="module")
def praefix(tmp_path_factory):
    ziel = str(tmp_path_factory.mktemp("installiert") / "prefix")
    erwarte_erfolg(fuehre_aus(["cmake", "--install", BAU, "--prefix", ziel], cwd=BAU))
    return ziel


def befehl_json(praefix, datei, werkstatt):
    """What the installed command writes for the file read from standard input."""
    with open(os.path.join(werkstatt, datei), "rb") as f:
        return fuehre_aus([os.path.join(praefix, "bin", "pluvik"), "check", "--json", "-"], cwd=werkstatt,
                          eingabe=f.read())


def skript(name, praefix, werkstatt):
    return fuehre_aus("set -euo pipefail\n" + mit_praefix(BEISPIELE[name], praefix), cwd=werkstatt, shell=True)


def test_alle_beispiele_sind_da():
    assert set(BEISPIELE) == {"c-programm", "c-pkgconfig", "c-cmake", "cpp-cmake", "cpp-pkgconfig", "python",
                              "python-ausgabe", "python-dask"}


def test_c_mit_pkg_config(praefix, werkstatt):
    (werkstatt / "pruefe.c").write_text(BEISPIELE["c-programm"])
    lauf = erwarte_erfolg(skript("c-pkgconfig", praefix, werkstatt))
    soll = befehl_json(praefix, "examples/holzbau-2008.json", werkstatt)
    assert soll.returncode == 0 and lauf.stdout == soll.stdout


def test_c_mit_cmake(praefix, werkstatt):
    (werkstatt / "pruefe.c").write_text(BEISPIELE["c-programm"])
    (werkstatt / "CMakeLists.txt").write_text(BEISPIELE["c-cmake"])
    erwarte_erfolg(fuehre_aus(["cmake", "-S", ".", "-B", "bau", "-G", "Ninja", f"-DCMAKE_PREFIX_PATH={praefix}",
                               "-DCMAKE_C_FLAGS=-Wall -Wextra -pedantic -Werror"], cwd=werkstatt))
    erwarte_erfolg(fuehre_aus(["cmake", "--build", "bau"], cwd=werkstatt))
    for datei, status in (("examples/schreinerei-2006-befunde.json", 1), ("examples/holzbau-2008.json", 0)):
        lauf = fuehre_aus([str(werkstatt / "bau" / "pruefe"), datei], cwd=werkstatt)
        soll = befehl_json(praefix, datei, werkstatt)
        assert lauf.returncode == soll.returncode == status
        assert lauf.stdout == soll.stdout
    (werkstatt / "kaputt.json").write_text('{"unterfallart": 20,')
    lauf = fuehre_aus([str(werkstatt / "bau" / "pruefe"), "kaputt.json"], cwd=werkstatt)
    assert lauf.returncode == 2
    fehler = json.loads(lauf.stdout)
    assert (fehler["art"], fehler["datei"], fehler["zeile"], fehler["spalte"]) == ("json", "-", 1, 21)
    assert fehler["fehler"] == "-:1:21: kein gültiges JSON: das Dokument endet vorzeitig"


def test_cpp_mit_cmake(praefix, werkstatt):
    shutil.copy(os.path.join(QUELLE, "tests", "install", "main.cpp"), werkstatt / "main.cpp")
    (werkstatt / "CMakeLists.txt").write_text(BEISPIELE["cpp-cmake"])
    erwarte_erfolg(fuehre_aus(["cmake", "-S", ".", "-B", "bau", "-G", "Ninja", f"-DCMAKE_PREFIX_PATH={praefix}"],
                              cwd=werkstatt))
    erwarte_erfolg(fuehre_aus(["cmake", "--build", "bau"], cwd=werkstatt))
    lauf = erwarte_erfolg(fuehre_aus([str(werkstatt / "bau" / "mein_host")], cwd=werkstatt))
    assert lauf.stdout.decode() == KLEINER_HOST


def test_cpp_mit_pkg_config(praefix, werkstatt):
    shutil.copy(os.path.join(QUELLE, "tests", "install", "main.cpp"), werkstatt / "main.cpp")
    lauf = erwarte_erfolg(skript("cpp-pkgconfig", praefix, werkstatt))
    assert lauf.stdout.decode() == KLEINER_HOST


def python_umgebung(praefix):
    # As the README says: the installed package on PYTHONPATH, nothing else.
    return {"PYTHONPATH": os.path.join(praefix, "lib", "python3", "dist-packages"), "PLUVIK_BIBLIOTHEK": ""}


def test_python(praefix, werkstatt):
    (werkstatt / "beispiel.py").write_text(BEISPIELE["python"])
    lauf = erwarte_erfolg(fuehre_aus([sys.executable, "beispiel.py"], cwd=werkstatt,
                                     umgebung=python_umgebung(praefix)))
    assert lauf.stdout.decode() == BEISPIELE["python-ausgabe"]


def test_python_dask(praefix, werkstatt):
    sys.path.insert(0, os.path.join(QUELLE, "tests", "support"))
    from faelle import erzeuge_zeilen

    (werkstatt / "faelle.jsonl").write_bytes(erzeuge_zeilen(3000, 5))
    (werkstatt / "beispiel.py").write_text(BEISPIELE["python-dask"])
    lauf = erwarte_erfolg(fuehre_aus([sys.executable, "beispiel.py"], cwd=werkstatt,
                                     umgebung=python_umgebung(praefix)))
    assert "Fälle" in lauf.stdout.decode()
    soll = fuehre_aus([os.path.join(praefix, "bin", "pluvik"), "check", "--jsonl", "--quiet", "faelle.jsonl"],
                      cwd=werkstatt)
    teile = sorted(os.listdir(werkstatt / "ergebnisse"))
    assert b"".join((werkstatt / "ergebnisse" / t).read_bytes() for t in teile) == soll.stdout
