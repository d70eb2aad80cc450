"""Finds English in texts meant for German readers: words that are common in English messages and
never German. Quoted input, paths, option names, identifiers and numbers are left out first, so
that what the user typed and the names of the interface do not count."""

import re

WOERTER = set("""
the and or of to is are not no be by for with without from this that these those it its at on as into
value values invalid must expected expects required requires error errors failed fail cannot could should
such file files directory directories permission denied address already use used arguments
unknown missing print message number than less greater between allowed only too many syntax unexpected
connection refused timed out found input output line lines column case cases every each default exit
report reports field fields year years result results read write written usage subcommand subcommands
show shows give gives run runs when where which what how has have were can may path type range list
document documents checks checked passed positionals options shared object exist exists does did
converted convert network unreachable reset broken pipe resource temporarily unavailable operation
permitted interrupted overflow outside bad help here there after before while until
""".split())

# Names of the interface that are English words.
ERLAUBT = {"check", "serve", "explain", "info", "json", "jsonl", "true", "false", "null", "html", "csv", "none",
           "text", "jq", "curl", "health", "metrics", "batch", "format", "name"}

_ZITAT = re.compile(r'"[^"\n]*"|\'[^\'\n]*\'|`[^`\n]*`|\{[^{}\n]*\}')
_WORT = re.compile(r"[A-Za-zÄÖÜäöüß]+")


def _ohne_namen(text):
    text = _ZITAT.sub(" ", text).replace("JSON Lines", "JSON")
    teile = []
    for teil in text.split():
        kern = teil.strip(".,;:()[]!?")
        # Paths, URLs, options, identifiers (snake_case, camelCase, dotted), header names.
        if any(z in kern for z in "/\\_.=@<>|#$%-") or re.search(r"[a-z][A-Z]", kern):
            continue
        teile.append(kern)
    return " ".join(teile)


def englisch(text):
    """The English words of text (empty when there are none)."""
    woerter = [w for w in _WORT.findall(_ohne_namen(text))]
    return sorted({w for w in woerter if w.lower() in WOERTER and w.lower() not in ERLAUBT})
