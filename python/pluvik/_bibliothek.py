"""Loads libpluvikc and declares its functions for ctypes (which releases the GIL during each call)."""

import ctypes
import os
import re
import threading

from pluvik.fehler import Fehler

_SONAME = "libpluvikc.so.1"
_sperre = threading.Lock()
_geladen = None


def _kandidaten():
    """Where the library may be: PLUVIK_BIBLIOTHEK alone when it is set, else the place written
    next to the package at build and install time, then the dynamic loader's own search."""
    pfad = os.environ.get("PLUVIK_BIBLIOTHEK")
    if pfad:
        yield pfad
        return
    try:
        from pluvik import _ort
    except ImportError:
        _ort = None
    if _ort is not None:
        yield os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), _ort.BIBLIOTHEK))
    yield _SONAME


def plugin_neben_der_bibliothek():
    """libpluvik.so next to the C library the package uses, as libpluvikc finds it; None when the
    library's folder is not known (found by the dynamic loader's search). Fehler when
    PLUVIK_BIBLIOTHEK names a library that does not load."""
    pfad = os.environ.get("PLUVIK_BIBLIOTHEK")
    if pfad:
        # The library named must load, as over ctypes; else Fehler names it and why.
        bibliothek()
    else:
        try:
            from pluvik import _ort
        except ImportError:
            return None
        pfad = os.path.join(os.path.dirname(os.path.abspath(__file__)), _ort.BIBLIOTHEK)
    return os.path.join(os.path.dirname(os.path.realpath(pfad)), "libpluvik.so")


def _deklariere(lib):
    zeiger = ctypes.POINTER(ctypes.c_void_p)
    laenge = ctypes.POINTER(ctypes.c_size_t)
    lib.pluvik_oeffnen.argtypes = [ctypes.c_char_p, zeiger]
    lib.pluvik_oeffnen.restype = ctypes.c_void_p
    lib.pluvik_pruefen.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, zeiger, laenge]
    lib.pluvik_pruefen.restype = ctypes.c_int
    lib.pluvik_pruefen_zeile.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p,
                                         ctypes.c_uint64, zeiger, laenge]
    lib.pluvik_pruefen_zeile.restype = ctypes.c_int
    lib.pluvik_pruefen_viele.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), laenge, ctypes.c_size_t,
                                         ctypes.c_uint, ctypes.POINTER(ctypes.c_int), zeiger, laenge]
    lib.pluvik_pruefen_viele.restype = ctypes.c_int
    lib.pluvik_freigeben.argtypes = [ctypes.c_void_p]
    lib.pluvik_freigeben.restype = None
    lib.pluvik_schliessen.argtypes = [ctypes.c_void_p]
    lib.pluvik_schliessen.restype = None
    lib.pluvik_version.argtypes = []
    lib.pluvik_version.restype = ctypes.c_char_p
    return lib


# The dynamic loader's reasons (dlerror) in German, by their ending; another reason is not repeated.
_LADE_GRUENDE = [
    (re.compile(r"cannot open shared object file: No such file or directory$"), "nicht gefunden"),
    (re.compile(r"cannot open shared object file: Permission denied$"), "keine Berechtigung"),
    (re.compile(r"(invalid ELF header|file too short|not a dynamic executable)$"), "keine ladbare Bibliothek"),
    (re.compile(r"wrong ELF class: ELFCLASS32$"), "eine 32-Bit-Bibliothek"),
    (re.compile(r"undefined symbol: (\S+)"), r"das Symbol \1 fehlt"),
]


def lade_grund(meldung):
    """Why the loader refused a library, in German."""
    for muster, grund in _LADE_GRUENDE:
        treffer = muster.search(meldung)
        if treffer:
            return treffer.expand(grund)
    return "lässt sich nicht laden"


def bibliothek():
    """The loaded library; Fehler naming every place tried when it is nowhere."""
    global _geladen
    with _sperre:
        if _geladen is None:
            versuche = []
            for pfad in _kandidaten():
                try:
                    _geladen = _deklariere(ctypes.CDLL(pfad))
                    break
                except OSError as e:
                    versuche.append(f"{pfad}: {lade_grund(str(e))}")
            else:
                raise Fehler("pluvik: die C-Bibliothek libpluvikc ist nicht zu laden (PLUVIK_BIBLIOTHEK nennt sie); "
                             "versucht: " + "; ".join(versuche))
        return _geladen


def uebernimm(lib, zeiger, laenge=None):
    """The bytes of a text the library handed out, which is freed."""
    if not zeiger.value:
        return None
    try:
        if laenge is None:
            return ctypes.string_at(zeiger.value)
        return ctypes.string_at(zeiger.value, laenge.value)
    finally:
        lib.pluvik_freigeben(zeiger.value)
