/*
 * Counts requests and checked cases and writes the totals as Prometheus text. anfrage and fall
 * each lock just the calling thread's shard, so threads on different shards do not wait for each
 * other. alsText visits the shards one after the other, adds them into local totals and formats
 * these after the last lock is released. Connection and in-flight numbers are atomics outside the
 * shards and are read while the text is written.
 */
#include "http/metriken.h"

#include <cstdio>

#include "http/auslastung.h"
#include "stapel/auftrag.h"

namespace pluvik::http {

namespace {

constexpr std::size_t scherbenAnzahl = 16;

// The format wants HELP and TYPE once per metric, ahead of its samples, so each call stands before
// the loop or line that writes them. hilfe goes in unescaped and must hold no line break or
// backslash.
void kopf(std::string& aus, const char* name, const char* typ, const char* hilfe) {
    aus += "# HELP ";
    aus += name;
    aus += ' ';
    aus += hilfe;
    aus += "\n# TYPE ";
    aus += name;
    aus += ' ';
    aus += typ;
    aus += '\n';
}

// Nine significant digits print the bucket bounds as they are written in grenzen, such as
// "0.00025", without binary rounding noise.
std::string zahl(double wert) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%.9g", wert);
    return puffer;
}

}  // namespace

// The shards are built in place at their final number. A Scherbe holds a mutex and can be neither
// copied nor moved, so the vector cannot grow later.
Metriken::Metriken() : scherben_(scherbenAnzahl) {}

Metriken::Scherbe& Metriken::meineScherbe() {
    // Each thread keeps the shard it was given first; threads beyond the shards share them.
    thread_local const unsigned nummer = naechsteScherbe_.fetch_add(1, std::memory_order_relaxed);
    return scherben_[nummer % scherben_.size()];
}

void Metriken::anfrage(Endpunkt endpunkt, unsigned status, double sekunden) {
    // Finds the first bound not below the duration, as "le" includes its bound: 0.001 s falls in
    // bucket 3 (0.001), 0.003 s in bucket 5 (0.005). Above 5 s the index ends at grenzen.size(),
    // the extra last bucket.
    std::size_t fach = 0;
    while (fach < grenzen.size() && sekunden > grenzen[fach]) ++fach;
    Scherbe& s = meineScherbe();
    std::lock_guard sperre(s.mutex);
    ++s.anfragen[{endpunkt, status}];
    // The enumerator's value is the array index, so Endpunkt must count up from 0 and
    // endpunktAnzahl must grow with it.
    Dauern& d = s.dauern[static_cast<std::size_t>(endpunkt)];
    ++d.faecher[fach];
    d.summe += sekunden;
    ++d.anzahl;
}

void Metriken::fall(const stapel::Erledigt& erledigt) {
    Scherbe& s = meineScherbe();
    std::lock_guard sperre(s.mutex);
    switch (erledigt.ausgang) {
        case stapel::Erledigt::Ausgang::bestanden: ++s.bestanden; break;
        case stapel::Erledigt::Ausgang::nichtBestanden: ++s.nichtBestanden; break;
        case stapel::Erledigt::Ausgang::eingabeFehler: ++s.eingabeFehler; break;
    }
    // A number that occurs twice in one case counts twice: this totals messages, not cases.
    for (const int nummer : erledigt.fehlernummern) ++s.meldungen[nummer];
}

std::string Metriken::alsText(double laufzeitSekunden) const {
    std::map<std::pair<Endpunkt, unsigned>, std::uint64_t> anfragen;
    std::array<Dauern, endpunktAnzahl> dauern{};
    std::uint64_t bestanden = 0;
    std::uint64_t nichtBestanden = 0;
    std::uint64_t eingabeFehler = 0;
    std::map<int, std::uint64_t> meldungen;
    for (const Scherbe& s : scherben_) {
        // Only one shard is locked at a time, so counting goes on elsewhere and the totals are no
        // snapshot of one instant. Within a shard, buckets, sum and count agree, because anfrage
        // changes them under one lock.
        std::lock_guard sperre(s.mutex);
        for (const auto& [schluessel, anzahl] : s.anfragen) anfragen[schluessel] += anzahl;
        for (std::size_t e = 0; e < endpunktAnzahl; ++e) {
            for (std::size_t f = 0; f < dauern[e].faecher.size(); ++f) dauern[e].faecher[f] += s.dauern[e].faecher[f];
            dauern[e].summe += s.dauern[e].summe;
            dauern[e].anzahl += s.dauern[e].anzahl;
        }
        bestanden += s.bestanden;
        nichtBestanden += s.nichtBestanden;
        eingabeFehler += s.eingabeFehler;
        for (const auto& [nummer, anzahl] : s.meldungen) meldungen[nummer] += anzahl;
    }

    std::string aus;
    kopf(aus, "pluvik_anfragen_total", "counter", "Beantwortete Anfragen nach Endpunkt und Status.");
    for (const auto& [schluessel, anzahl] : anfragen)
        aus += std::string("pluvik_anfragen_total{endpunkt=\"") + endpunktName(schluessel.first) + "\",status=\"" +
               std::to_string(schluessel.second) + "\"} " + std::to_string(anzahl) + "\n";

    kopf(aus, "pluvik_anfrage_dauer_sekunden", "histogram",
         "Dauer vom vollständigen Kopf einer Anfrage, bis ihre Antwort dem Socket übergeben ist.");
    for (std::size_t e = 0; e < endpunktAnzahl; ++e) {
        const Dauern& d = dauern[e];
        // An endpoint without a request so far gets no histogram lines at all.
        if (d.anzahl == 0) continue;
        const std::string name = endpunktName(static_cast<Endpunkt>(e));
        // Shards store each bucket by itself, while the format wants running totals: buckets 2, 3,
        // 0 are written as 2, 5, 5.
        std::uint64_t kumuliert = 0;
        for (std::size_t f = 0; f < grenzen.size(); ++f) {
            kumuliert += d.faecher[f];
            aus += "pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"" + name + "\",le=\"" + zahl(grenzen[f]) + "\"} " +
                   std::to_string(kumuliert) + "\n";
        }
        // The bucket above the last bound is not added in the loop; d.anzahl already includes it,
        // so +Inf equals the count below, as the format requires.
        aus += "pluvik_anfrage_dauer_sekunden_bucket{endpunkt=\"" + name + "\",le=\"+Inf\"} " +
               std::to_string(d.anzahl) + "\n";
        aus += "pluvik_anfrage_dauer_sekunden_sum{endpunkt=\"" + name + "\"} " + zahl(d.summe) + "\n";
        aus += "pluvik_anfrage_dauer_sekunden_count{endpunkt=\"" + name + "\"} " + std::to_string(d.anzahl) + "\n";
    }

    kopf(aus, "pluvik_faelle_geprueft_total", "counter", "Geprüfte Fälle (bestanden und nicht bestanden).");
    // Documents that could not be checked are left out here and have their own counter below.
    aus += "pluvik_faelle_geprueft_total " + std::to_string(bestanden + nichtBestanden) + "\n";
    kopf(aus, "pluvik_faelle_bestanden_total", "counter", "Fälle, die bestanden haben.");
    aus += "pluvik_faelle_bestanden_total " + std::to_string(bestanden) + "\n";
    kopf(aus, "pluvik_faelle_nicht_bestanden_total", "counter", "Fälle, die nicht bestanden haben.");
    aus += "pluvik_faelle_nicht_bestanden_total " + std::to_string(nichtBestanden) + "\n";
    kopf(aus, "pluvik_faelle_eingabefehler_total", "counter", "Dokumente und Zeilen, die nicht prüfbar waren.");
    aus += "pluvik_faelle_eingabefehler_total " + std::to_string(eingabeFehler) + "\n";

    kopf(aus, "pluvik_meldungen_total", "counter", "Meldungen nach Fehlernummer.");
    for (const auto& [nummer, anzahl] : meldungen)
        aus +=
            "pluvik_meldungen_total{fehlernummer=\"" + std::to_string(nummer) + "\"} " + std::to_string(anzahl) + "\n";

    kopf(aus, "pluvik_anfragen_in_arbeit", "gauge", "Anfragen, deren Kopf gelesen und deren Antwort nicht fertig ist.");
    aus += "pluvik_anfragen_in_arbeit " + std::to_string(imFlug_.load(std::memory_order_relaxed)) + "\n";
    kopf(aus, "pluvik_verbindungen", "gauge", "Offene Verbindungen.");
    aus += "pluvik_verbindungen " + std::to_string(verbindungenOffen_.load(std::memory_order_relaxed)) + "\n";
    kopf(aus, "pluvik_verbindungen_total", "counter", "Angenommene Verbindungen.");
    aus += "pluvik_verbindungen_total " + std::to_string(verbindungenGesamt_.load()) + "\n";
    kopf(aus, "pluvik_verbindungen_abgewiesen_total", "counter",
         "Verbindungen, die über --max-connections hinaus abgewiesen wurden.");
    aus += "pluvik_verbindungen_abgewiesen_total " + std::to_string(verbindungenAbgewiesen_.load()) + "\n";
    // speicher_ is a plain pointer without a lock, so beobachte has to be called before another
    // thread may run alsText.
    if (speicher_) {
        kopf(aus, "pluvik_koerper_speicher_bytes", "gauge", "Bytes, die Anfragekörper gerade im Speicher belegen.");
        aus += "pluvik_koerper_speicher_bytes " + std::to_string(speicher_->belegt()) + "\n";
        kopf(aus, "pluvik_koerper_speicher_hoechststand_bytes", "gauge",
             "Die meisten Bytes, die Anfragekörper seit dem Start zugleich belegt haben.");
        aus += "pluvik_koerper_speicher_hoechststand_bytes " + std::to_string(speicher_->hoechststand()) + "\n";
        kopf(aus, "pluvik_koerper_speicher_grenze_bytes", "gauge", "Die Grenze dafür (--max-body-memory).");
        aus += "pluvik_koerper_speicher_grenze_bytes " + std::to_string(speicher_->grenze()) + "\n";
    }
    kopf(aus, "pluvik_laufzeit_sekunden", "gauge", "Sekunden seit dem Start des Dienstes.");
    aus += "pluvik_laufzeit_sekunden " + zahl(laufzeitSekunden) + "\n";
    return aus;
}

}  // namespace pluvik::http
