"""Helpers for the tests of `pluvik serve`: a service started on a free loopback port and always
stopped again, the command's own output to compare with, and a raw socket for what http.client
will not send. Every wait has a deadline; ctest sets PLUVIK_BIN, PLUVIK_QUELLE and
PLUVIK_TESTPLUGINS."""
import http.client
import os
import pathlib
import re
import select
import signal
import socket
import subprocess
import tempfile
import threading
import time

PLUVIK = os.environ.get("PLUVIK_BIN", "")
QUELLE = pathlib.Path(os.environ.get("PLUVIK_QUELLE", pathlib.Path(__file__).resolve().parents[2]))
TESTPLUGINS = pathlib.Path(os.environ.get("PLUVIK_TESTPLUGINS", ""))
FIXTURES = QUELLE / "tests" / "fixtures"
BEISPIELE = QUELLE / "examples"

# Sanitizer builds start and answer slower; every deadline allows for them.
STARTZEIT = 60
ANTWORTZEIT = 30
TOKEN = "test-token-0123456789abcdef"


def falldateien():
    """Every case document of the examples and fixtures, in a fixed order."""
    return sorted(BEISPIELE.glob("*.json")) + sorted(FIXTURES.rglob("*.json"))


def pluvik_check(argumente, eingabe=None, ordner=None):
    """`pluvik check ARGUMENTE` (in ordner) with eingabe on standard input: (exit status, stdout,
    stderr)."""
    lauf = subprocess.run([PLUVIK, "check", *argumente], input=eingabe, capture_output=True, timeout=120, cwd=ordner)
    return lauf.returncode, lauf.stdout, lauf.stderr.decode("utf-8", "replace")


def pluvik_check_datei(argumente, dokument, name):
    """`pluvik check ARGUMENTE NAME` on the document written to the relative path name, so that
    results and errors name it as the service does."""
    with tempfile.TemporaryDirectory() as ordner:
        pfad = pathlib.Path(ordner) / name
        pfad.parent.mkdir(parents=True, exist_ok=True)
        pfad.write_bytes(dokument)
        return pluvik_check([*argumente, name], ordner=ordner)


class Dienst:
    """`pluvik serve --listen ADRESSE:0 ARGUMENTE...`, ready once it names its port; use with `with`."""

    def __init__(self, *argumente, adresse="127.0.0.1", warten=True):
        self.adresse = adresse
        self.zeilen = []
        self._bereit = threading.Event()
        self._sperre = threading.Lock()
        self.port = None
        host = f"[{adresse}]" if ":" in adresse else adresse
        self.prozess = subprocess.Popen([PLUVIK, "serve", "--listen", f"{host}:0", *argumente],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self._leser = threading.Thread(target=self._lies_stderr, daemon=True)
        self._leser.start()
        if warten:
            self.warte_auf_start()

    def _lies_stderr(self):
        for roh in self.prozess.stderr:
            zeile = roh.decode("utf-8", "replace").rstrip("\n")
            with self._sperre:
                self.zeilen.append(zeile)
            treffer = re.search(r"hört auf http://(\[[^\]]+\]|[0-9.]+):(\d+)/", zeile)
            if treffer and self.port is None:
                self.port = int(treffer.group(2))
                self._bereit.set()
        self._bereit.set()

    def warte_auf_start(self):
        if not self._bereit.wait(STARTZEIT) or self.port is None:
            self.beende(signal.SIGKILL)
            raise AssertionError("pluvik serve ist nicht bereit geworden:\n" + "\n".join(self.stderr()))

    def stderr(self):
        with self._sperre:
            return list(self.zeilen)

    def warte_auf_zeile(self, muster, frist=ANTWORTZEIT):
        """The first stderr line matching muster, waiting at most frist seconds."""
        ende = time.monotonic() + frist
        while time.monotonic() < ende:
            for zeile in self.stderr():
                if re.search(muster, zeile):
                    return zeile
            time.sleep(0.02)
        raise AssertionError(f"keine Zeile wie {muster!r} auf stderr:\n" + "\n".join(self.stderr()))

    def verbindung(self, frist=ANTWORTZEIT):
        return http.client.HTTPConnection(self.adresse, self.port, timeout=frist)

    def anfrage(self, methode, pfad, koerper=None, kopf=None, verbindung=None):
        """(status, header fields with lower-case names, body bytes) on a new or the given connection."""
        eigene = verbindung is None
        verbindung = verbindung or self.verbindung()
        try:
            verbindung.request(methode, pfad, body=koerper, headers=kopf or {})
            antwort = verbindung.getresponse()
            inhalt = antwort.read()
            return antwort.status, {k.lower(): v for k, v in antwort.getheaders()}, inhalt
        finally:
            if eigene:
                verbindung.close()

    def pruefe(self, dokument, name=None, kopf=None):
        pfad = "/v1/check" + (f"?name={name}" if name else "")
        return self.anfrage("POST", pfad, dokument, {"Content-Type": "application/json", **(kopf or {})})

    def roh(self, frist=ANTWORTZEIT):
        return socket.create_connection((self.adresse, self.port), timeout=frist)

    def laeuft(self):
        return self.prozess.poll() is None

    def beende(self, sig=signal.SIGTERM, frist=ANTWORTZEIT):
        """Sends sig and waits for the exit (killing it past frist); the exit status."""
        if self.prozess.poll() is None:
            self.prozess.send_signal(sig)
            try:
                self.prozess.wait(frist)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait(frist)
        self._leser.join(frist)
        self.prozess.stderr.close()
        return self.prozess.returncode

    def beende_mit_0(self):
        """Stops it with SIGTERM; it must exit 0 (a sanitizer's finding at exit fails it too)."""
        status = self.beende()
        if status != 0:
            raise AssertionError(f"pluvik serve endete mit {status}:\n" + "\n".join(self.stderr()[-40:]))

    def __enter__(self):
        return self

    def __exit__(self, art, *_):
        if art is None:
            self.beende_mit_0()
        else:
            self.beende()


def metrik(dienst, name, kopf=None):
    """One sample of GET /metrics."""
    status, _, text = dienst.anfrage("GET", "/metrics", kopf=kopf)
    assert status == 200, text
    for zeile in text.decode().splitlines():
        if zeile.startswith(name + " "):
            return float(zeile.split(" ")[1])
    raise AssertionError(f"{name} fehlt in /metrics")


def warte_auf_anfragen_in_arbeit(dienst, anzahl, frist=ANTWORTZEIT):
    """Until anzahl requests besides the scrape itself have a complete header and no answer yet."""
    ende = time.monotonic() + frist
    while time.monotonic() < ende:
        if metrik(dienst, "pluvik_anfragen_in_arbeit") >= anzahl + 1:
            return
        time.sleep(0.02)
    raise AssertionError(f"nicht {anzahl} Anfragen in Arbeit")


def lies_bis(sock, ende, frist=ANTWORTZEIT, hoechstens=1 << 24):
    """Bytes from sock until they end with ende (or the peer closes, or frist runs out)."""
    daten = b""
    schluss = time.monotonic() + frist
    while not daten.endswith(ende) and len(daten) < hoechstens:
        rest = schluss - time.monotonic()
        if rest <= 0:
            break
        bereit, _, _ = select.select([sock], [], [], rest)
        if not bereit:
            break
        try:
            stueck = sock.recv(65536)
        except (ConnectionResetError, TimeoutError):
            break
        if not stueck:
            break
        daten += stueck
    return daten


def lies_alles(sock, frist=ANTWORTZEIT):
    """Everything until the peer closes; None when it has not closed within frist."""
    daten = b""
    schluss = time.monotonic() + frist
    while True:
        rest = schluss - time.monotonic()
        if rest <= 0:
            return None
        bereit, _, _ = select.select([sock], [], [], rest)
        if not bereit:
            return None
        try:
            stueck = sock.recv(65536)
        except ConnectionResetError:
            return daten
        if not stueck:
            return daten
        daten += stueck


def ist_geschlossen(sock, frist=ANTWORTZEIT):
    """True when the peer closes the connection within frist (whatever it sends first)."""
    return lies_alles(sock, frist) is not None


class StueckLeser:
    """Reads a chunked answer from a raw socket one chunk at a time (for answers that must come
    while the request is still being sent, which http.client cannot show)."""

    def __init__(self, sock):
        self.sock = sock
        self.puffer = b""

    def _fuelle(self, frist):
        bereit, _, _ = select.select([self.sock], [], [], frist)
        if not bereit:
            raise TimeoutError("keine Antwort")
        stueck = self.sock.recv(65536)
        if not stueck:
            raise ConnectionError("Verbindung geschlossen")
        self.puffer += stueck

    def _zeile(self, frist):
        schluss = time.monotonic() + frist
        while b"\r\n" not in self.puffer:
            self._fuelle(max(0.0, schluss - time.monotonic()))
        zeile, self.puffer = self.puffer.split(b"\r\n", 1)
        return zeile

    def kopf(self, frist=ANTWORTZEIT):
        """(status, header fields with lower-case names)."""
        schluss = time.monotonic() + frist
        while b"\r\n\r\n" not in self.puffer:
            self._fuelle(max(0.0, schluss - time.monotonic()))
        kopf, self.puffer = self.puffer.split(b"\r\n\r\n", 1)
        zeilen = kopf.decode("latin-1").split("\r\n")
        felder = {}
        for zeile in zeilen[1:]:
            name, _, wert = zeile.partition(":")
            felder[name.strip().lower()] = wert.strip()
        return int(zeilen[0].split()[1]), felder

    def stueck(self, frist=ANTWORTZEIT):
        """The next chunk's data; b"" for the last chunk."""
        schluss = time.monotonic() + frist
        groesse = int(self._zeile(frist).split(b";")[0], 16)
        while len(self.puffer) < groesse + 2:
            self._fuelle(max(0.0, schluss - time.monotonic()))
        daten, self.puffer = self.puffer[:groesse], self.puffer[groesse + 2:]
        return daten

    def zeilen(self, anzahl, frist=ANTWORTZEIT):
        """The next anzahl result lines, however they are cut into chunks."""
        schluss = time.monotonic() + frist
        text = b""
        while text.count(b"\n") < anzahl:
            daten = self.stueck(max(0.0, schluss - time.monotonic()))
            if not daten:
                raise ConnectionError("Antwort endete nach %d Zeilen" % text.count(b"\n"))
            text += daten
        return text.split(b"\n")[:anzahl]


def entstueckelt(daten):
    """The data of a chunked body and whether it ended with its last chunk: (data, ended)."""
    aus = b""
    while True:
        groesse, trenner, daten = daten.partition(b"\r\n")
        if not trenner:
            return aus, False
        groesse = int(groesse.split(b";")[0], 16)
        if groesse == 0:
            return aus, True
        if len(daten) < groesse + 2:
            return aus, False
        aus += daten[:groesse]
        daten = daten[groesse + 2:]


def stueck(daten):
    """One chunk of a chunked request body."""
    return b"%x\r\n" % len(daten) + daten + b"\r\n"


def stapel_anfrage(port, name="s.jsonl", host="127.0.0.1"):
    """The header of a chunked POST /v1/batch."""
    return (f"POST /v1/batch?name={name} HTTP/1.1\r\nHost: {host}:{port}\r\n"
            "Content-Type: application/x-ndjson\r\nTransfer-Encoding: chunked\r\n\r\n").encode()


def einzeilig(pfad):
    """A case document of a fixture as one line of JSON Lines."""
    import json
    return json.dumps(json.loads(pathlib.Path(pfad).read_text(encoding="utf-8")), ensure_ascii=False).encode()
