"""What the tests of the Python package need: the built command, the fixtures, generated cases."""

import os
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

PLUVIK_BIN = os.environ["PLUVIK_BIN"]
FIXTURES = os.environ["PLUVIK_FIXTURES"]
EXAMPLES = os.environ["PLUVIK_EXAMPLES"]


def pluvik(*argumente):
    """The command's run: (exit status, stdout bytes, stderr text)."""
    # Under the sanitizers the interpreter gets their runtime preloaded; the command has its own.
    umgebung = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    lauf = subprocess.run([PLUVIK_BIN, *argumente], capture_output=True, timeout=120, env=umgebung)
    return lauf.returncode, lauf.stdout, lauf.stderr.decode("utf-8", "replace")


def fall_dateien():
    """Every case document of the fixtures and examples, sorted."""
    dateien = []
    for ordner in (FIXTURES, EXAMPLES):
        for wurzel, _, namen in os.walk(ordner):
            dateien += [os.path.join(wurzel, n) for n in namen if n.endswith(".json")]
    return sorted(dateien)


@pytest.fixture
def tmp_jsonl(tmp_path):
    """Writes generated lines into a file of the test's own folder and gives its path."""
    from faelle import erzeuge_zeilen

    def schreibe(name, anzahl, saat):
        pfad = tmp_path / name
        pfad.write_bytes(erzeuge_zeilen(anzahl, saat))
        return str(pfad)

    return schreibe
