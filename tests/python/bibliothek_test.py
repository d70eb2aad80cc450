"""The package finds libpluvikc by itself, and PLUVIK_BIBLIOTHEK names another one."""

import os
import subprocess
import sys

import pluvik

AUFRUF = "import pluvik; print(pluvik.version())"


def starte(umgebung):
    return subprocess.run([sys.executable, "-c", AUFRUF], capture_output=True, text=True, timeout=60,
                          env={**os.environ, **umgebung})


def test_findet_die_bibliothek_neben_dem_paket():
    umgebung = {k: v for k, v in os.environ.items() if k not in ("PLUVIK_BIBLIOTHEK", "LD_LIBRARY_PATH")}
    lauf = subprocess.run([sys.executable, "-c", AUFRUF], capture_output=True, text=True, timeout=60, env=umgebung)
    assert lauf.returncode == 0, lauf.stderr
    assert lauf.stdout.strip() == os.environ["PLUVIK_VERSION"]


def test_pluvik_bibliothek_gilt_allein():
    lauf = starte({"PLUVIK_BIBLIOTHEK": "/nicht/da/libpluvikc.so.1"})
    assert lauf.returncode != 0
    assert "/nicht/da/libpluvikc.so.1" in lauf.stderr and "PLUVIK_BIBLIOTHEK" in lauf.stderr
    ort = os.path.join(os.path.dirname(pluvik.__file__), "_ort.py")
    assert os.path.exists(ort)
