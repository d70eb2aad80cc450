// The C entry points: nothing thrown inside crosses them; every failure is a return code and a text.
#include "pluvik/pluvik.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "capi/bibliotheks_ort.h"
#include "capi/fehler_objekt.h"
#include "capi/optionen.h"
#include "capi/pruefer_teile.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag_pruefung.h"
#include "stapel/auftrags_quelle.h"
#include "stapel/stapel_lauf.h"

namespace capi = pluvik::capi;
namespace stapel = pluvik::stapel;

// The handle C callers hold. It adds nothing to PrueferTeile and inherits its constructor, so the
// state can live in the capi namespace while the C name stays global.
struct pluvik_pruefer : capi::PrueferTeile {
    using capi::PrueferTeile::PrueferTeile;
};

namespace {

// Loading a plug-in and agreeing on the field-format table, one checker at a time.
std::mutex oeffnenSperre;

// As for the command's -j.
constexpr unsigned hoechsteThreads = 4096;

// Uses malloc because pluvik_freigeben calls free. The extra byte holds the final NUL, so an empty
// text still gives a one-byte allocation and NULL means only that memory ran out.
char* kopie(std::string_view text) noexcept {
    char* aus = static_cast<char*>(std::malloc(text.size() + 1));
    if (aus == nullptr) return nullptr;
    std::memcpy(aus, text.data(), text.size());
    aus[text.size()] = '\0';
    return aus;
}

// Hands text to the caller; false when there is no memory for it.
bool uebergib(std::string_view text, char** ziel, size_t* laenge) noexcept {
    *ziel = kopie(text);
    // The length leaves out the final NUL and is 0 when the copy failed, so pointer and length
    // agree.
    if (laenge != nullptr) *laenge = *ziel ? text.size() : 0;
    return *ziel != nullptr;
}

// Returns PLUVIK_AUFRUFFEHLER whether or not the text could be made. When building or copying the
// text fails, *ergebnis is NULL, so callers must expect this code without a text.
int aufrufFehler(std::string_view text, char** ergebnis, size_t* ergebnisLaenge) noexcept {
    if (ergebnis == nullptr) return PLUVIK_AUFRUFFEHLER;
    try {
        uebergib(capi::aufrufFehlerObjekt(text), ergebnis, ergebnisLaenge);
    } catch (...) {
        *ergebnis = nullptr;
        if (ergebnisLaenge != nullptr) *ergebnisLaenge = 0;
    }
    return PLUVIK_AUFRUFFEHLER;
}

int ausgang(const stapel::Erledigt& erledigt) {
    switch (erledigt.ausgang) {
        case stapel::Erledigt::Ausgang::bestanden: return PLUVIK_BESTANDEN;
        case stapel::Erledigt::Ausgang::nichtBestanden: return PLUVIK_NICHT_BESTANDEN;
        case stapel::Erledigt::Ausgang::eingabeFehler: return PLUVIK_EINGABEFEHLER;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new outcome is added without a code.
    return PLUVIK_EINGABEFEHLER;
}

// Blank lines give no result in JSON Lines, as in the command.
bool istLeer(std::string_view zeile) { return zeile.find_first_not_of(" \t\r") == std::string_view::npos; }

// One document's code and result text as pluvik_pruefen gives them.
int pruefeEins(const pluvik_pruefer& p, std::string_view dokument, std::string& text) {
    stapel::Erledigt erledigt = stapel::pruefeDokument(dokument, p.optionen.datei, p.rahmen);
    if (erledigt.eingabefehler)
        text = capi::eingabeFehlerObjekt(*erledigt.eingabefehler, p.optionen.tuer);
    else
        text = std::move(erledigt.aus);
    // Only the text was moved out of erledigt; its outcome field can still be read.
    return ausgang(erledigt);
}

// The same, never throwing: what goes wrong inside is the document's misuse code and text.
int pruefeEinsSicher(const pluvik_pruefer& p, std::string_view dokument, std::string& text) noexcept {
    try {
        return pruefeEins(p, dokument, text);
    } catch (const std::exception& e) {
        // Building the error text allocates and can throw in turn, which would end the process in
        // a noexcept function. The text is then left empty and the code alone reports the failure.
        try {
            text = capi::aufrufFehlerObjekt(std::string("pluvik_pruefen_viele: ") + e.what());
        } catch (...) {
            text.clear();
        }
    } catch (...) {
        text.clear();
    }
    return PLUVIK_AUFRUFFEHLER;
}

// Runs a check and hands its text over; a result that cannot be handed over is a misuse code.
template <typename Pruefung>
int gibErgebnis(const char* wer, char** ergebnis, size_t* ergebnisLaenge, Pruefung&& pruefung) noexcept {
    try {
        std::string text;
        const int code = pruefung(text);
        // The code of the check is returned only after its text was handed over, so a verdict
        // comes with a non-NULL text. A large result may find no memory where the short error text
        // still does.
        if (!uebergib(text, ergebnis, ergebnisLaenge))
            return aufrufFehler(std::string(wer) + ": kein Speicher für das Ergebnis", ergebnis, ergebnisLaenge);
        return code;
    } catch (const std::bad_alloc&) {
        return aufrufFehler(std::string(wer) + ": kein Speicher", ergebnis, ergebnisLaenge);
    } catch (const std::exception& e) {
        return aufrufFehler(std::string(wer) + ": " + e.what(), ergebnis, ergebnisLaenge);
    } catch (...) {
        return aufrufFehler(std::string(wer) + ": unbekannter Fehler", ergebnis, ergebnisLaenge);
    }
}

}  // namespace

extern "C" {

pluvik_pruefer* pluvik_oeffnen(const char* optionen, char** fehler) {
    if (fehler != nullptr) *fehler = nullptr;
    // Returns nullptr so that the handlers below can set the text and leave in one statement.
    // *fehler stays NULL when the copy fails, so a NULL handle may come without a text.
    const auto melde = [fehler](std::string_view text) {
        if (fehler != nullptr) *fehler = kopie(text);
        return nullptr;
    };
    try {
        const capi::PrueferOptionen gelesen = capi::leseOptionen(optionen);
        // Held until the checker is built, because the constructor sets up the field-format table
        // as well. The lock is declared before plugin, so on an exception the plug-in is destroyed
        // while the lock is still held.
        const std::lock_guard<std::mutex> sperre(oeffnenSperre);
        pluvik::laden::GeladenesPlugin plugin =
            pluvik::laden::ladePlugin(gelesen.plugin.empty() ? capi::standardPluginPfad() : gelesen.plugin);
        return new pluvik_pruefer(gelesen, std::move(plugin));
    } catch (const std::bad_alloc&) {
        return melde("pluvik_oeffnen: kein Speicher");
    } catch (const std::exception& e) {
        return melde(e.what());
    } catch (...) {
        return melde("pluvik_oeffnen: unbekannter Fehler");
    }
}

int pluvik_pruefen(pluvik_pruefer* p, const char* dokument, size_t laenge, char** ergebnis, size_t* ergebnis_laenge) {
    // Without a place for the text only the code can report the misuse.
    if (ergebnis == nullptr) return PLUVIK_AUFRUFFEHLER;
    *ergebnis = nullptr;
    if (ergebnis_laenge != nullptr) *ergebnis_laenge = 0;
    if (p == nullptr) return aufrufFehler("pluvik_pruefen: kein Prüfer (p ist NULL)", ergebnis, ergebnis_laenge);
    // NULL with length 0 is taken as an empty document and goes through the check like any other.
    if (dokument == nullptr && laenge > 0)
        return aufrufFehler("pluvik_pruefen: dokument ist NULL, laenge nicht 0", ergebnis, ergebnis_laenge);
    return gibErgebnis("pluvik_pruefen", ergebnis, ergebnis_laenge, [&](std::string& text) {
        return pruefeEins(*p, dokument ? std::string_view(dokument, laenge) : std::string_view(), text);
    });
}

// Checks anzahl documents on several threads and joins their texts, in input order, into one
// buffer. ergebnis_laengen tells where to cut: lengths 120 and 80 put the second text at offset
// 120, in a buffer of 201 bytes with the final NUL. The verdicts are in codes; a return value of 0
// says only that the batch ran through.
int pluvik_pruefen_viele(pluvik_pruefer* p, const char* const* dokumente, const size_t* laengen, size_t anzahl,
                         unsigned threads, int* codes, char** ergebnisse, size_t* ergebnis_laengen) {
    if (ergebnisse == nullptr) return PLUVIK_AUFRUFFEHLER;
    *ergebnisse = nullptr;
    if (p == nullptr) return aufrufFehler("pluvik_pruefen_viele: kein Prüfer (p ist NULL)", ergebnisse, nullptr);
    if (anzahl > 0 && (dokumente == nullptr || laengen == nullptr || codes == nullptr || ergebnis_laengen == nullptr))
        return aufrufFehler(
            "pluvik_pruefen_viele: dokumente, laengen, codes und ergebnis_laengen brauchen anzahl Plätze", ergebnisse,
            nullptr);
    if (threads > hoechsteThreads)
        return aufrufFehler("pluvik_pruefen_viele: threads ist höchstens " + std::to_string(hoechsteThreads),
                            ergebnisse, nullptr);
    // Runs over the whole input before a thread starts, so this misuse leaves codes and
    // ergebnis_laengen unwritten.
    for (size_t i = 0; i < anzahl; ++i)
        if (dokumente[i] == nullptr && laengen[i] > 0)
            return aufrufFehler("pluvik_pruefen_viele: dokumente[" + std::to_string(i) + "] ist NULL, laenge nicht 0",
                                ergebnisse, nullptr);
    try {
        std::vector<std::string> texte(anzahl);
        std::atomic<size_t> naechstes{0};
        const auto arbeite = [&]() noexcept {
            // The atomic counter gives each index to exactly one thread, so codes[i] and texte[i]
            // have a single writer and need no lock. A thread busy with a long document simply
            // takes fewer of the others.
            for (size_t i = naechstes++; i < anzahl; i = naechstes++) {
                const std::string_view dokument =
                    dokumente[i] ? std::string_view(dokumente[i], laengen[i]) : std::string_view();
                codes[i] = pruefeEinsSicher(*p, dokument, texte[i]);
            }
        };
        // threads 0 means as many as there are cores. The calling thread works too, hence the loop
        // from 1: 8 wanted threads and 3 documents start 2 helpers.
        const size_t gewuenscht = threads == 0 ? stapel::verfuegbareKerne() : threads;
        std::vector<std::thread> helfer;
        helfer.reserve(std::min(gewuenscht, anzahl));
        // A thread that cannot be started leaves its share to the others.
        for (size_t t = 1; t < std::min(gewuenscht, anzahl); ++t) {
            try {
                helfer.emplace_back(arbeite);
            } catch (...) {
                break;
            }
        }
        arbeite();
        // The texts are complete only after the joins. arbeite is noexcept, so the joins are
        // reached; destroying a thread that is still joinable would end the process.
        for (std::thread& h : helfer) h.join();

        size_t gesamt = 0;
        for (const std::string& t : texte) gesamt += t.size();
        char* aus = static_cast<char*>(std::malloc(gesamt + 1));
        if (aus == nullptr)
            return aufrufFehler("pluvik_pruefen_viele: kein Speicher für die Ergebnisse", ergebnisse, nullptr);
        size_t stelle = 0;
        for (size_t i = 0; i < anzahl; ++i) {
            std::memcpy(aus + stelle, texte[i].data(), texte[i].size());
            stelle += texte[i].size();
            ergebnis_laengen[i] = texte[i].size();
        }
        aus[gesamt] = '\0';
        *ergebnisse = aus;
        return 0;
    } catch (const std::bad_alloc&) {
        return aufrufFehler("pluvik_pruefen_viele: kein Speicher", ergebnisse, nullptr);
    } catch (const std::exception& e) {
        return aufrufFehler(std::string("pluvik_pruefen_viele: ") + e.what(), ergebnisse, nullptr);
    }
}

int pluvik_pruefen_zeile(pluvik_pruefer* p, const char* zeile, size_t laenge, const char* datei, uint64_t zeilennummer,
                         char** ergebnis, size_t* ergebnis_laenge) {
    if (ergebnis == nullptr) return PLUVIK_AUFRUFFEHLER;
    *ergebnis = nullptr;
    if (ergebnis_laenge != nullptr) *ergebnis_laenge = 0;
    if (p == nullptr) return aufrufFehler("pluvik_pruefen_zeile: kein Prüfer (p ist NULL)", ergebnis, ergebnis_laenge);
    if (zeile == nullptr && laenge > 0)
        return aufrufFehler("pluvik_pruefen_zeile: zeile ist NULL, laenge nicht 0", ergebnis, ergebnis_laenge);
    if (datei == nullptr) return aufrufFehler("pluvik_pruefen_zeile: datei ist NULL", ergebnis, ergebnis_laenge);
    if (zeilennummer == 0)
        return aufrufFehler("pluvik_pruefen_zeile: zeilennummer zählt ab 1", ergebnis, ergebnis_laenge);
    const std::string_view text = zeile ? std::string_view(zeile, laenge) : std::string_view();
    // A final line feed is refused too, so the caller passes the line without it. A carriage
    // return at the end may stay.
    if (text.find('\n') != std::string_view::npos)
        return aufrufFehler("pluvik_pruefen_zeile: die Zeile enthält einen Zeilenwechsel", ergebnis, ergebnis_laenge);
    // The length is tested first: a line of blanks longer than maxZeile is reported as too long
    // and not as blank. For a blank line *ergebnis stays NULL.
    if (text.size() <= p->optionen.maxZeile && istLeer(text)) return PLUVIK_LEERZEILE;

    return gibErgebnis("pluvik_pruefen_zeile", ergebnis, ergebnis_laenge, [&](std::string& aus) {
        stapel::Auftrag auftrag;
        auftrag.datei = datei;
        auftrag.zeile = static_cast<std::size_t>(zeilennummer);
        // The source fields are filled before this, as zeileZuLangFehler is given the job. A line
        // that is too long is not copied; its error travels in the job, so pruefeAuftrag produces
        // the result in both cases.
        if (text.size() > p->optionen.maxZeile)
            auftrag.setzeLesefehler(stapel::zeileZuLangFehler(auftrag, p->optionen.maxZeile));
        else
            auftrag.text = std::string(text);
        stapel::Erledigt erledigt = stapel::pruefeAuftrag(auftrag, p->rahmen);
        aus = std::move(erledigt.aus);
        return ausgang(erledigt);
    });
}

void pluvik_freigeben(char* text) { std::free(text); }

void pluvik_schliessen(pluvik_pruefer* p) {
    if (p == nullptr) return;
    // Keeps unloading from overlapping with pluvik_oeffnen on another thread. The checks take no
    // lock, so none may still be running on p.
    const std::lock_guard<std::mutex> sperre(oeffnenSperre);
    delete p;
}

const char* pluvik_version(void) { return PLUVIK_VERSION; }

}  // extern "C"
