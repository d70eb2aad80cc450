"""The one error object of every door, as the tests expect it: what the command writes, with the
remedy named in another door's terms."""

import json

# The command's words for a remedy -> those of the service, the C interface and Python.
ABHILFEN = {
    "--ignore-registration prüft den Fall trotzdem": {
        "dienst": "pluvik serve --ignore-registration prüft solche Fälle trotzdem",
        "c": "die Option ignoreRegistration prüft den Fall trotzdem",
        "python": "ignore_registration=True prüft den Fall trotzdem"},
    "als UTF-8 speichern": {"dienst": "als UTF-8 speichern", "c": "als UTF-8 speichern",
                            "python": "als UTF-8 speichern"},
    "mit --jsonl prüfen": {"dienst": "an /v1/batch senden", "c": "jede Zeile mit pluvik_pruefen_zeile prüfen",
                           "python": "jede Zeile mit check_line prüfen oder alle mit check_many"},
    "ohne --jsonl prüfen": {"dienst": "an /v1/check senden", "c": "mit pluvik_pruefen prüfen",
                            "python": "mit check prüfen"},
    "jq -c '.[]' macht daraus JSON Lines für --jsonl": {
        "dienst": "jq -c '.[]' macht daraus JSON Lines für /v1/batch",
        "c": "jeden Fall einzeln an pluvik_pruefen oder alle an pluvik_pruefen_viele geben",
        "python": "die Fälle als Liste an check_many geben"},
}
for _option, _c, _python in [("max-input", "maxInput", "max_input"), ("max-depth", "maxDepth", "max_depth"),
                             ("max-fields", "maxFields", "max_fields"), ("max-value", "maxValue", "max_value"),
                             ("max-line", "maxLine", "max_line")]:
    ABHILFEN[f"--{_option} setzt die Grenze"] = {"dienst": f"pluvik serve --{_option} setzt die Grenze",
                                                 "c": f"die Option {_c} setzt die Grenze",
                                                 "python": f"Pruefer({_python}=...) setzt die Grenze"}

MITGLIEDER = {"fehler", "art", "datei", "zeile", "spalte", "mitglied", "grund", "abhilfe"}


def anfrage_objekt(fehler, art="anfrage", grund=None, datei=None, quelle=None):
    """The error object of what is not an input (a request the service cannot take, a batch it
    cannot go on with): fehler the text, grund the reason (the text itself unless given), the
    input's other members null; with quelle led by it, as a batch's last line is."""
    objekt = {} if quelle is None else {"quelle": quelle}
    objekt.update({"fehler": fehler, "art": art, "datei": datei, "zeile": None, "spalte": None, "mitglied": None,
                   "grund": fehler if grund is None else grund, "abhilfe": None})
    return objekt


def fuer_tuer(objekt, tuer):
    """The command's error object (a dict) as the door tuer ("befehl", "dienst", "c", "python")
    gives it: the same members, the remedy in its terms."""
    objekt = dict(objekt)
    abhilfe = objekt.get("abhilfe")
    if abhilfe is None or tuer == "befehl":
        return objekt
    neu = ABHILFEN[abhilfe][tuer]
    ende = f" ({abhilfe})"
    assert objekt["fehler"].endswith(ende), objekt
    objekt["fehler"] = objekt["fehler"][:-len(ende)] + f" ({neu})"
    objekt["abhilfe"] = neu
    return objekt


def zeilen_fuer_tuer(text, tuer):
    """The command's JSON Lines output (bytes) with each error line's remedy in the door's terms,
    every other byte as it is."""
    aus = []
    for zeile in text.split(b"\n"):
        if zeile:
            objekt = json.loads(zeile)
            abhilfe = objekt.get("abhilfe") if "fehler" in objekt else None
            if abhilfe is not None and tuer != "befehl":
                alt, neu = abhilfe.encode(), ABHILFEN[abhilfe][tuer].encode()
                assert zeile.count(alt) == 2, zeile
                zeile = zeile.replace(alt, neu)
        aus.append(zeile)
    return b"\n".join(aus)
