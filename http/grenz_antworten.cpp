/*
 * Turns a limit reached while a request is read into what the client gets. Before an answer has
 * begun this is a whole Antwort with status 408 or 503, built by fehler; once a batch is sending
 * results the status is already out, so abbruchZeile makes a final error line instead. Both paths
 * take numbers and option names from the same DienstOptionen, and a slow batch has the same
 * wording on either.
 */
#include "http/grenz_antworten.h"

#include <cstdio>

#include "http/fehler_antwort.h"
#include "io/fehler_objekt.h"

namespace pluvik::http {

namespace {

// The status alone picks the art: 503 gives "ausgelastet", another status such as 408 gives
// "anfrage".
Antwort fehler(unsigned status, const std::string& text) {
    Antwort antwort;
    antwort.status = status;
    antwort.koerper = fehlerKoerper(text, status == 503 ? "ausgelastet" : "anfrage");
    return antwort;
}

std::string zuLangsamText(const DienstOptionen& o) {
    return "Körper kommt zu langsam: weniger als " + std::to_string(o.minKoerperRate) + " Bytes je Sekunde über " +
           sekundenText(o.koerperZeit) + " s (--min-body-rate, --body-timeout)";
}

// The error object of a batch that cannot go on: art as for the answer it would have had before
// its first result, the input named by datei.
std::string abbruchZeile(std::string_view art, const std::string& name, const std::string& grund, std::size_t nach) {
    io::FehlerObjekt objekt =
        io::fehlerObjekt(art, name + ": " + grund + "; der Stapel endet nach Zeile " + std::to_string(nach) +
                                  ", die übrigen bitte noch einmal senden");
    // fehler keeps the long sentence with name, reason and last line; grund is narrowed to the
    // bare reason.
    objekt.datei = name;
    objekt.grund = grund;
    return io::alsJson(objekt, "quelle", name) + "\n";
}

}  // namespace

std::string sekundenText(double sekunden) {
    char puffer[32];
    // %g drops trailing zeros: 60.0 becomes "60" and 0.5 stays "0.5". It keeps six significant
    // digits, so the buffer is ample.
    std::snprintf(puffer, sizeof puffer, "%g", sekunden);
    return puffer;
}

Antwort zeitUeberschritten(LeseStelle stelle, const DienstOptionen& o) {
    std::string text;
    switch (stelle) {
        case LeseStelle::kopf:
            text = "Kopf nicht innerhalb von " + sekundenText(o.kopfZeit) + " s vollständig (--header-timeout)";
            break;
        case LeseStelle::dokument:
            text = "Körper nicht innerhalb von " + sekundenText(o.koerperZeit) + " s vollständig (--body-timeout)";
            break;
        case LeseStelle::stapel: text = zuLangsamText(o); break;
    }
    Antwort antwort = fehler(408, text);
    // The rest of the unfinished request may still arrive; on a kept connection it would be taken
    // for the next request.
    antwort.schliessen = true;
    return antwort;
}

Antwort ohnePruefPlatz(const DienstOptionen& o) {
    Antwort antwort = fehler(503, "Der Dienst prüft gerade " + std::to_string(o.maxImFlug) +
                                      " Anfragen (--max-in-flight); bitte später noch einmal");
    antwort.felder.emplace_back("Retry-After", "1");
    return antwort;
}

Antwort ohneKoerperSpeicher(const DienstOptionen& o) {
    Antwort antwort =
        fehler(503, "Der Dienst hält gerade so viele Anfragekörper, wie --max-body-memory (" +
                        std::to_string(o.maxKoerperSpeicher) + " Bytes) erlaubt; bitte später noch einmal");
    antwort.felder.emplace_back("Retry-After", "1");
    antwort.schliessen = true;
    return antwort;
}

std::string stapelZuLangsamZeile(const std::string& name, std::size_t nach, const DienstOptionen& o) {
    return abbruchZeile("anfrage", name, zuLangsamText(o), nach);
}

std::string stapelOhneSpeicherZeile(const std::string& name, std::size_t nach, const DienstOptionen& o) {
    // nach is the last line with a result, so the line without room is the next one: nach 7 gives
    // "kein Platz für Zeile 8" and "endet nach Zeile 7".
    return abbruchZeile("ausgelastet", name,
                        "kein Platz für Zeile " + std::to_string(nach + 1) + " (--max-body-memory " +
                            std::to_string(o.maxKoerperSpeicher) + " Bytes belegt)",
                        nach);
}

std::string stapelOhnePruefPlatzZeile(const std::string& name, std::size_t nach, const DienstOptionen& o) {
    return abbruchZeile("ausgelastet", name,
                        "kein Prüfplatz frei seit " + sekundenText(o.koerperZeit) + " s (--max-in-flight " +
                            std::to_string(o.maxImFlug) + ", --body-timeout)",
                        nach);
}

}  // namespace pluvik::http
