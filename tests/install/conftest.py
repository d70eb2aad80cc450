"""What the tests against an installed or packed build need: the build folder, the sources, the
README's examples, a temporary working folder with the examples at hand."""

import os
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from readme_beispiele import beispiele  # noqa: E402

BAU = os.environ["PLUVIK_BAU"]
QUELLE = os.environ["PLUVIK_QUELLE"]
BEISPIELE = beispiele(os.path.join(QUELLE, "README.md"))


def fuehre_aus(befehl, cwd, umgebung=None, eingabe=None, zeit=300, shell=False):
    """Runs a command; fails the test with its output when it cannot be started or times out."""
    lauf = subprocess.run(befehl, cwd=cwd, env={**os.environ, **(umgebung or {})}, capture_output=True,
                          input=eingabe, timeout=zeit, shell=shell, executable="/bin/bash" if shell else None)
    return lauf


def erwarte_erfolg(lauf, *erlaubt):
    assert lauf.returncode in (erlaubt or (0,)), (
        f"exit {lauf.returncode}\n{lauf.stdout.decode(errors='replace')}\n{lauf.stderr.decode(errors='replace')}")
    return lauf


@pytest.fixture
def werkstatt(tmp_path):
    """A working folder with examples/ of the sources in it."""
    os.symlink(os.path.join(QUELLE, "examples"), tmp_path / "examples")
    return tmp_path
