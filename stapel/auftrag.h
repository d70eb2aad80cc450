#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/eingabe_fehler.h"
#include "io/textpuffer.h"

// One unit of a batch: a case to check (a whole file or one line of JSON Lines) or an input that
// could not be read, and what checking it left behind. A batch fills both in place job after job,
// so that their texts keep their room instead of being allocated and freed for every case.
namespace pluvik::stapel {

// A text's room up to this size stays with its job or result from case to case (a heavy
// declaration of 1000 fields has a line and a result of about 26 KB); more, left by an unusually
// long line or result, is given back once its result is handed on, so that the rooms a batch
// keeps stay a few MB per thread whatever lines it has seen.
inline constexpr std::size_t behaltenerPlatz = std::size_t{64} << 10;

// Gives back a text's room beyond behaltenerPlatz; answers how many bytes.
inline std::size_t gibGrossenPlatzFrei(std::string& text) {
    const std::size_t platz = text.capacity();
    if (platz <= behaltenerPlatz) return 0;
    std::string().swap(text);
    return platz;
}
inline std::size_t gibGrossenPlatzFrei(io::Textpuffer& text) {
    const std::size_t platz = text.capacity();
    if (platz <= behaltenerPlatz) return 0;
    text.gibFrei();
    return platz;
}

struct Auftrag {
    std::string datei;       // as results name it: the path as given, or the name chosen for "-"
    std::string pfad;        // whole-file cases: the path to read ("-" for standard input)
    std::size_t zeile = 0;   // JSON Lines: the line's number; 0 for a whole file
    std::string text;        // JSON Lines: the line
    std::string lesefehler;  // set when reading failed; then there is no case
    std::optional<io::EingabeFehler> lesefehlerTeile;  // the same with its kind and parts, where known

    bool istZeile() const { return zeile != 0; }
    // As new, keeping the room of the texts.
    void leeren() {
        datei.clear();
        pfad.clear();
        zeile = 0;
        text.clear();
        lesefehler.clear();
        lesefehlerTeile.reset();
    }
    // Reading failed: there is no case, only this error.
    void setzeLesefehler(const io::EingabeFehler& fehler) {
        lesefehler = fehler.what();
        lesefehlerTeile = fehler;
    }
    std::size_t gibGrossenPlatzFrei() {
        return stapel::gibGrossenPlatzFrei(text) + stapel::gibGrossenPlatzFrei(lesefehler);
    }
    // "datei", or "datei:zeile" for a line.
    std::string quelle() const { return istZeile() ? datei + ":" + std::to_string(zeile) : datei; }
};

struct Erledigt {
    enum class Ausgang { bestanden, nichtBestanden, eingabeFehler };
    Ausgang ausgang = Ausgang::eingabeFehler;
    io::Textpuffer aus;                              // complete lines for standard output
    std::string fehler;                              // a line for stderr (without "pluvik: "), empty when there is none
    bool fehlerImErgebnis = false;                   // the error is also a result line in aus
    std::vector<int> fehlernummern;                  // every report, in order
    std::size_t hinweise = 0;                        // notices: input values their field's format cannot read
    std::optional<io::EingabeFehler> eingabefehler;  // what made the case unusable, when it was
    std::string html;                                // with an HTML report: the case's part of it
    std::string csv;                                 // with a CSV report: the case's lines
    // (A member added here is copied by uebernimm too.)

    // As new, keeping the room of the texts.
    void leeren() {
        ausgang = Ausgang::eingabeFehler;
        aus.clear();
        fehler.clear();
        fehlerImErgebnis = false;
        fehlernummern.clear();
        hinweise = 0;
        eingabefehler.reset();
        html.clear();
        csv.clear();
    }
    // Becomes a copy of anderes, keeping the room of the texts. What is empty on both sides is not
    // written: a batch's slot is read by another thread, and each line of memory written here waits
    // for that thread's core to let go of it.
    void uebernimm(const Erledigt& anderes) {
        const auto setze = [](auto& nach, const auto& von) {
            if (!nach.empty() || !von.empty()) nach = von;
        };
        ausgang = anderes.ausgang;
        aus.assign(anderes.aus.text());
        setze(fehler, anderes.fehler);
        fehlerImErgebnis = anderes.fehlerImErgebnis;
        setze(fehlernummern, anderes.fehlernummern);
        hinweise = anderes.hinweise;
        if (eingabefehler || anderes.eingabefehler) eingabefehler = anderes.eingabefehler;
        setze(html, anderes.html);
        setze(csv, anderes.csv);
    }
    std::size_t gibGrossenPlatzFrei() {
        return stapel::gibGrossenPlatzFrei(aus) + stapel::gibGrossenPlatzFrei(fehler) +
               stapel::gibGrossenPlatzFrei(html) + stapel::gibGrossenPlatzFrei(csv);
    }
};

// How far a batch's input has got, in bytes or in files; gesamt when it is known in advance.
struct Umfang {
    std::uint64_t bisher = 0;
    std::optional<std::uint64_t> gesamt;
};

}  // namespace pluvik::stapel
