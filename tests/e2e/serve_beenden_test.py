#!/usr/bin/env python3
"""pluvik serve on SIGTERM and SIGINT: nothing new is accepted, connections waiting for a request
close, what is in flight finishes (a long batch too, for up to --drain-timeout), exit 0."""
import json
import pathlib
import signal
import socket
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from serve_hilfe import (BEISPIELE, Dienst, StueckLeser, einzeilig, ist_geschlossen, lies_alles,  # noqa: E402
                         stapel_anfrage, stueck, warte_auf_anfragen_in_arbeit)

ZEILE = einzeilig(BEISPIELE / "holzbau-2008.json") + b"\n"


def verbindung_abgewiesen(port, frist=10):
    """True once a new connection to port is refused (the listener closed)."""
    ende = time.monotonic() + frist
    while time.monotonic() < ende:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
        except ConnectionRefusedError:
            return True
        time.sleep(0.05)
    return False


class Beenden(unittest.TestCase):
    def test_wartende_verbindungen_schliessen_exit_0(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=sig.name), Dienst("--drain-timeout", "60") as dienst:
                wartende = []
                for _ in range(3):
                    verbindung = dienst.verbindung()
                    self.assertEqual(dienst.anfrage("GET", "/v1/health", verbindung=verbindung)[0], 200)
                    wartende.append(verbindung)
                halb = dienst.roh()
                halb.sendall(b"GET /v1/health HTTP/1.1\r\nHost: x\r\n")
                anfang = time.monotonic()
                dienst.prozess.send_signal(sig)
                self.assertEqual(dienst.beende(), 0)
                # Far below the drain timeout: nothing was in flight.
                self.assertLess(time.monotonic() - anfang, 20)
                for verbindung in wartende:
                    self.assertTrue(ist_geschlossen(verbindung.sock, 5))
                    verbindung.close()
                self.assertEqual(lies_alles(halb, 5), b"")
                halb.close()
                dienst.warte_auf_zeile("^pluvik serve: endet; ")
                dienst.warte_auf_zeile("^pluvik serve: beendet$")

    def test_langer_stapel_laeuft_nach_dem_signal_zu_ende(self):
        with Dienst("--drain-timeout", "60") as dienst, dienst.roh() as sock:
            sock.sendall(stapel_anfrage(dienst.port, "lang.jsonl"))
            leser = StueckLeser(sock)
            for nummer in range(1, 6):
                sock.sendall(stueck(ZEILE))
                if nummer == 1:
                    self.assertEqual(leser.kopf()[0], 200)
                self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], f"lang.jsonl:{nummer}")
            dienst.prozess.send_signal(signal.SIGTERM)
            dienst.warte_auf_zeile("^pluvik serve: endet; nimmt nichts mehr an, 1 Verbindungen offen")
            self.assertTrue(verbindung_abgewiesen(dienst.port))
            # The batch in flight goes on: every line sent gets its result, in order.
            for nummer in range(6, 31):
                sock.sendall(stueck(ZEILE))
                self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], f"lang.jsonl:{nummer}")
            sock.sendall(b"0\r\n\r\n")
            self.assertEqual(leser.stueck(), b"")
            self.assertEqual(lies_alles(sock, 10), b"")
            self.assertEqual(dienst.beende(), 0)

    def test_nach_der_abschlusszeit_wird_geschlossen(self):
        with Dienst("--drain-timeout", "1") as dienst, dienst.roh() as sock:
            sock.sendall(stapel_anfrage(dienst.port, "halt.jsonl"))
            leser = StueckLeser(sock)
            for nummer in range(1, 4):
                sock.sendall(stueck(ZEILE))
                if nummer == 1:
                    self.assertEqual(leser.kopf()[0], 200)
                self.assertEqual(json.loads(leser.zeilen(1)[0])["quelle"], f"halt.jsonl:{nummer}")
            anfang = time.monotonic()
            dienst.prozess.send_signal(signal.SIGTERM)
            # Every line sent before the signal had its result; the rest of the batch never comes,
            # and the connection closes without a last chunk once the drain timeout is over.
            self.assertEqual(lies_alles(sock, 20), b"")
            self.assertGreater(time.monotonic() - anfang, 0.5)
            self.assertEqual(dienst.beende(), 0)
            dienst.warte_auf_zeile("^pluvik serve: --drain-timeout abgelaufen; 1 Verbindungen werden geschlossen$")

    def test_pruefung_deren_koerper_noch_kommt(self):
        dokument = (BEISPIELE / "schreinerei-2006-befunde.json").read_bytes()
        with Dienst("--drain-timeout", "60") as dienst, dienst.roh() as sock:
            sock.sendall(b"POST /v1/check?name=spaet.json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                         b"Content-Length: %d\r\n\r\n" % len(dokument) + dokument[:100])
            warte_auf_anfragen_in_arbeit(dienst, 1)
            dienst.prozess.send_signal(signal.SIGTERM)
            dienst.warte_auf_zeile("^pluvik serve: endet; ")
            sock.sendall(dokument[100:])
            antwort = lies_alles(sock, 20)
            self.assertIsNotNone(antwort)
            kopf, _, koerper = antwort.partition(b"\r\n\r\n")
            self.assertTrue(kopf.startswith(b"HTTP/1.1 200 OK\r\n"), kopf)
            self.assertIn(b"\r\nConnection: close", kopf)
            self.assertEqual(json.loads(koerper)["datei"], "spaet.json")
            self.assertEqual(dienst.beende(), 0)


if __name__ == "__main__":
    unittest.main()
