"""The examples of README.md, each the fenced block after a line "<!-- beispiel: NAME -->", so that
the tests build and run exactly what the README shows."""

import re

MARKE = re.compile(r"^<!-- beispiel: ([a-z0-9-]+) -->\n```[a-z]*\n(.*?)^```$", re.M | re.S)
README_PRAEFIX = "/opt/pluvik"


def beispiele(readme_pfad):
    """NAME -> the block's text."""
    with open(readme_pfad, encoding="utf-8") as f:
        text = f.read()
    gefunden = {}
    for name, inhalt in MARKE.findall(text):
        if name in gefunden:
            raise ValueError(f"README: beispiel {name} steht zweimal da")
        gefunden[name] = inhalt
    return gefunden


def mit_praefix(text, praefix):
    """The README's install prefix replaced by the test's own."""
    return text.replace(README_PRAEFIX, praefix)
