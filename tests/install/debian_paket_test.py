"""`cpack -G DEB` packs the command, the libraries with their sonames, the headers, the CMake and
pkg-config files and the Python package; unpacked into a temporary root, each of them works there."""

import glob
import os
import subprocess
import sys

import pytest

from conftest import BAU, BEISPIELE, QUELLE, erwarte_erfolg, fuehre_aus

BIBLIOTHEKEN = ["libpluvik", "libpluvikc", "libquorutil", "libquorbasis", "libquorplugin"]


@pytest.fixture(scope="module")
def paket(tmp_path_factory):
    ziel = tmp_path_factory.mktemp("paket")
    erwarte_erfolg(fuehre_aus(["cpack", "-G", "DEB", "-B", str(ziel), "--config",
                               os.path.join(BAU, "CPackConfig.cmake")], cwd=ziel, zeit=600))
    pakete = glob.glob(str(ziel / "*.deb"))
    assert len(pakete) == 1, pakete
    wurzel = ziel / "wurzel"
    erwarte_erfolg(fuehre_aus(["dpkg-deb", "-x", pakete[0], str(wurzel)], cwd=ziel))
    return pakete[0], str(wurzel)


def test_inhalt_und_abhaengigkeiten(paket):
    deb, wurzel = paket
    for datei in ["usr/bin/pluvik", "usr/include/pluvik/pluvik.h", "usr/include/quor/data/steuerfall.h",
                  "usr/lib/pkgconfig/pluvik.pc", "usr/lib/cmake/pluvik/pluvikConfig.cmake",
                  "usr/lib/cmake/pluvik/pluvikTargets.cmake", "usr/lib/python3/dist-packages/pluvik/__init__.py",
                  "usr/lib/python3/dist-packages/pluvik/dask.py", "usr/lib/python3/dist-packages/pluvik/_ort.py"]:
        assert os.path.exists(os.path.join(wurzel, datei)), datei
    for name in BIBLIOTHEKEN:
        datei = os.path.join(wurzel, "usr/lib", name + ".so.1")
        soname = subprocess.run(["readelf", "-d", datei], capture_output=True, text=True, check=True).stdout
        assert f"Library soname: [{name}.so.1]" in soname
        assert os.path.realpath(datei).endswith(".so.1.0.0")
    info = erwarte_erfolg(fuehre_aus(["dpkg-deb", "-f", deb, "Package", "Version", "Depends"], cwd=wurzel))
    felder = info.stdout.decode()
    assert "Package: pluvik" in felder and "Version: 1.0.0" in felder
    assert "libboost-json" in felder and "libstdc++6" in felder


def test_befehl_aus_dem_paket(paket):
    _, wurzel = paket
    lauf = fuehre_aus([os.path.join(wurzel, "usr/bin/pluvik"), "check", "examples/holzbau-2008.json"], cwd=QUELLE)
    assert lauf.returncode == 0 and lauf.stdout == b"examples/holzbau-2008.json: bestanden\n", lauf.stderr
    info = erwarte_erfolg(fuehre_aus([os.path.join(wurzel, "usr/bin/pluvik"), "info"], cwd=QUELLE))
    assert f"Plug-in: {wurzel}/usr/bin/../lib/libpluvik.so".encode() in info.stdout


def test_c_beispiel_aus_dem_paket(paket, werkstatt):
    _, wurzel = paket
    (werkstatt / "pruefe.c").write_text(BEISPIELE["c-programm"])
    umgebung = {"PKG_CONFIG_PATH": os.path.join(wurzel, "usr/lib/pkgconfig")}
    flags = erwarte_erfolg(fuehre_aus(["pkg-config", "--cflags", "--libs", "pluvik"], cwd=werkstatt,
                                      umgebung=umgebung)).stdout.decode().split()
    erwarte_erfolg(fuehre_aus(["cc", "-std=c11", "-Wall", "pruefe.c", *flags, "-o", "pruefe"], cwd=werkstatt))
    lauf = fuehre_aus(["./pruefe", "examples/schreinerei-2006-befunde.json"], cwd=werkstatt)
    with open(os.path.join(QUELLE, "examples/schreinerei-2006-befunde.json"), "rb") as f:
        soll = fuehre_aus([os.path.join(wurzel, "usr/bin/pluvik"), "check", "--json", "-"], cwd=werkstatt,
                          eingabe=f.read())
    assert lauf.returncode == soll.returncode == 1
    assert lauf.stdout == soll.stdout


def test_python_aus_dem_paket(paket):
    _, wurzel = paket
    programm = ("import pluvik, sys; p = pluvik.Pruefer(); "
                "print(p.check(open(sys.argv[1], encoding='utf-8').read())['ergebnis'], pluvik.version())")
    lauf = erwarte_erfolg(fuehre_aus([sys.executable, "-c", programm, "examples/holzbau-2008.json"], cwd=QUELLE,
                                     umgebung={"PYTHONPATH": os.path.join(wurzel, "usr/lib/python3/dist-packages"),
                                               "PLUVIK_BIBLIOTHEK": ""}))
    assert lauf.stdout.decode() == "0 1.0.0\n"
