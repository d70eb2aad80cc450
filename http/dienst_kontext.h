#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "http/auslastung.h"
#include "http/dienst_ausgabe.h"
#include "http/dienst_optionen.h"
#include "http/metriken.h"
#include "http/seite.h"
#include "http/zugang.h"
#include "stapel/auftrag_pruefung.h"

namespace pluvik::http {

// JSON results as `pluvik check --json` and `--jsonl` write them, with the service's field labels,
// remedies in the service's terms.
inline stapel::PruefRahmen dienstRahmen(const DienstOptionen& o, const laden::GeladenesPlugin& plugin) {
    stapel::PruefRahmen r{plugin, true, o.ohneRegistrierung, o.grenzen, o.feldformate};
    r.feldnamen = o.feldnamen;
    r.tuer = io::Tuer::dienst;
    return r;
}

// What every connection of the service shares. Set up before the first connection; afterwards
// only the atomics and the metrics change.
struct DienstKontext {
    DienstKontext(const DienstOptionen& o, const laden::GeladenesPlugin& plugin, std::optional<Zugang> z,
                  DienstAusgabe a)
        : optionen(o),
          rahmen(dienstRahmen(o, plugin)),
          htmlRahmen(rahmen),
          rahmenGeaendert(rahmen),
          rahmenOhneFelder(rahmen),
          zugang(std::move(z)),
          ausgabe(std::move(a)),
          seite(SeitenDaten{registrierteArten(plugin), o.feldformate,
                            o.feldnamen ? o.feldnamen->eintraege() : decltype(SeitenDaten::feldnamen){}}),
          koerperSpeicher(o.maxKoerperSpeicher) {
        metriken.beobachte(koerperSpeicher);
        htmlRahmen.html = true;
        rahmenGeaendert.felder = io::FelderAuswahl::geaendert;
        rahmenOhneFelder.felder = io::FelderAuswahl::keine;
    }

    const DienstOptionen& optionen;
    const stapel::PruefRahmen rahmen;      // JSON results, as `pluvik check --json` and `--jsonl` write them
    stapel::PruefRahmen htmlRahmen;        // the same with the case's part of the HTML report
    stapel::PruefRahmen rahmenGeaendert;   // JSON results echoing only the fields the run changed (?felder=)
    stapel::PruefRahmen rahmenOhneFelder;  // JSON results echoing no fields

    const stapel::PruefRahmen& jsonRahmen(io::FelderAuswahl felder) const {
        return felder == io::FelderAuswahl::geaendert ? rahmenGeaendert
               : felder == io::FelderAuswahl::keine   ? rahmenOhneFelder
                                                      : rahmen;
    }
    const std::optional<Zugang> zugang;
    // Lines for stderr, without the newline; safe on any thread.
    const DienstAusgabe ausgabe;
    const Seite seite;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    Metriken metriken;
    std::atomic<bool> endet = false;            // SIGTERM/SIGINT: finish what is in flight, take nothing new
    std::atomic<std::size_t> verbindungen = 0;  // open
    std::atomic<std::size_t> pruefungen = 0;    // checks and pieces of batches being checked (--max-in-flight)
    KoerperSpeicher koerperSpeicher;            // the bodies being read (--max-body-memory)

    double laufzeit() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
};

}  // namespace pluvik::http
