"""pluvik: checking German trade-tax declarations (GewSt) from Python, over the C interface
libpluvikc. Nothing to compile; the package finds the library it was installed with.

    import pluvik
    with pluvik.Pruefer() as p:
        ergebnis = p.check({"unterfallart": 20, "zeitraum": 2008, "fall": {...}, "felder": {...}})

pluvik.dask checks JSON Lines datasets on a Dask cluster."""

from pluvik.fehler import Eingabefehler, Fehler
from pluvik.pruefer import BESTANDEN, EINGABEFEHLER, LEERZEILE, NICHT_BESTANDEN, Pruefer, version

__all__ = ["Pruefer", "Eingabefehler", "Fehler", "version", "BESTANDEN", "NICHT_BESTANDEN", "EINGABEFEHLER",
           "LEERZEILE"]
