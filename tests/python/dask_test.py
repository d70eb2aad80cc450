"""pluvik.dask on a real distributed.LocalCluster of worker processes: the part files in name order
are byte for byte the output of one `pluvik check --jsonl` run."""

import logging
import os
import subprocess
import sys

import pytest
from distributed import Client, LocalCluster

import pluvik.dask
from conftest import pluvik as befehl

ZEIT = 240  # seconds each pass of a run may take


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=4, threads_per_worker=1, processes=True, host="127.0.0.1", dashboard_address=None,
                      silence_logs=logging.ERROR) as cluster, Client(cluster) as c:
        c.wait_for_workers(4, timeout=120)
        yield c


def teile(ordner):
    namen = sorted(os.listdir(ordner))
    inhalte = [open(os.path.join(ordner, n), "rb").read() for n in namen]
    return namen, inhalte


def test_zwanzigtausend_zeilen_wie_ein_lauf_des_befehls(client, tmp_jsonl, tmp_path):
    eingabe = tmp_jsonl("zwanzigtausend.jsonl", 20000, 2024)
    status, aus, _ = befehl("check", "--jsonl", "--quiet", "-j", "1", eingabe)
    ausgabe = str(tmp_path / "aus")
    z = pluvik.dask.check_jsonl([eingabe], ausgabe, client, blocksize=256 << 10, timeout=ZEIT)

    namen, inhalte = teile(ausgabe)
    assert len(namen) == len(z.teile) > 20
    assert all(i.endswith(b"\n") for i in inhalte if i)
    assert b"".join(inhalte) == aus
    assert z.status() == status == 2
    assert z.faelle == aus.count(b"\n") and z.bestanden > 1000 and z.nicht_bestanden > 1000 and z.eingabefehler > 50
    # Every worker took part, each with one checker of its own.
    wer = client.run(lambda: len(pluvik.dask._pruefer))
    assert len(wer) == 4 and all(n == 1 for n in wer.values())


def test_mehrere_eingaben_und_bloecke_kleiner_als_eine_zeile(client, tmp_jsonl, tmp_path):
    eingaben = [tmp_jsonl("a.jsonl", 300, 1), tmp_jsonl("leer.jsonl", 0, 2), tmp_jsonl("b.jsonl", 200, 3)]
    with open(eingaben[2], "ab") as f:
        f.write(b'{"unterfallart": 20, "zeitraum": 2008}')  # a last line without newline
    status, aus, _ = befehl("check", "--jsonl", "--quiet", "--max-line", "400", *eingaben)
    ausgabe = str(tmp_path / "aus")
    z = pluvik.dask.check_jsonl(eingaben, ausgabe, client, blocksize=100, timeout=ZEIT, max_line=400)
    namen, inhalte = teile(ausgabe)
    assert b"".join(inhalte) == aus
    assert "Zeile länger als 400 Bytes".encode() in aus
    assert z.status() == status


def test_ausgabeordner_muss_leer_sein(client, tmp_jsonl, tmp_path):
    eingabe = tmp_jsonl("a.jsonl", 10, 1)
    (tmp_path / "voll").mkdir()
    (tmp_path / "voll" / "alt.jsonl").write_text("alt\n")
    with pytest.raises(FileExistsError, match="nicht leer"):
        pluvik.dask.check_jsonl([eingabe], str(tmp_path / "voll"), client)
    with pytest.raises(OSError, match="nicht lesbar"):
        pluvik.dask.check_jsonl([str(tmp_path / "fehlt.jsonl")], str(tmp_path / "neu"), client)


def test_als_befehl_mit_lokalem_cluster(tmp_jsonl, tmp_path):
    eingabe = tmp_jsonl("befehl.jsonl", 500, 7)
    status, aus, _ = befehl("check", "--jsonl", "--quiet", eingabe)
    ausgabe = tmp_path / "aus"
    lauf = subprocess.run([sys.executable, "-m", "pluvik.dask", eingabe, str(ausgabe), "--workers", "2",
                           "--blocksize", "20000"], capture_output=True, text=True, timeout=ZEIT)
    assert lauf.returncode == status, lauf.stderr
    assert "Fälle" in lauf.stderr
    assert b"".join(teile(ausgabe)[1]) == aus
    fehlt = subprocess.run([sys.executable, "-m", "pluvik.dask", str(tmp_path / "fehlt.jsonl"), str(tmp_path / "x"),
                            "--workers", "1"], capture_output=True, text=True, timeout=ZEIT)
    assert fehlt.returncode == 2 and "nicht lesbar" in fehlt.stderr
    for falsch in (["--workers", "0"], ["--blocksize", "-1"], ["--max-line", "x"]):
        lauf = subprocess.run([sys.executable, "-m", "pluvik.dask", eingabe, str(tmp_path / "y"), *falsch],
                              capture_output=True, text=True, timeout=ZEIT)
        assert lauf.returncode == 2 and "ganze Zahl ab 1" in lauf.stderr, falsch
        assert not (tmp_path / "y").exists()


def test_gegen_einen_laufenden_scheduler(tmp_jsonl, tmp_path):
    """The command line against a scheduler and workers started on their own, as on a real cluster."""
    eingabe = tmp_jsonl("verteilt.jsonl", 2000, 11)
    status, aus, _ = befehl("check", "--jsonl", "--quiet", eingabe)
    adressdatei = tmp_path / "scheduler.json"
    lokal = ["--host", "127.0.0.1", "--no-dashboard"]
    prozesse = [subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler", "--port", "0",
                                  "--scheduler-file", str(adressdatei), *lokal],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        prozesse.append(subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
                                          str(adressdatei), "--nworkers", "2", "--nthreads", "1", *lokal],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        with Client(scheduler_file=str(adressdatei), timeout=60) as c:
            c.wait_for_workers(2, timeout=120)
            adresse = c.scheduler.address
        assert adresse.startswith("tcp://127.0.0.1:")
        ausgabe = tmp_path / "aus"
        lauf = subprocess.run([sys.executable, "-m", "pluvik.dask", eingabe, str(ausgabe), "--scheduler", adresse,
                               "--blocksize", "50000"], capture_output=True, text=True, timeout=ZEIT)
        assert lauf.returncode == status, lauf.stderr
        namen, inhalte = teile(ausgabe)
        assert len(namen) > 5 and b"".join(inhalte) == aus
    finally:
        for p in reversed(prozesse):
            p.terminate()
        for p in reversed(prozesse):
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(timeout=30)
