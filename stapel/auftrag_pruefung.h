#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "io/abhilfe.h"
#include "io/ergebnis_band.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "io/grenzen.h"
#include "io/hinweise.h"
#include "io/katalog_werte.h"
#include "io/meldungs_werte.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag.h"

namespace pluvik::stapel {

struct PruefRahmen {
    const laden::GeladenesPlugin& plugin;
    bool json = false;               // whole files: JSON result lines instead of text
    bool ohneRegistrierung = false;  // also cases whose case type or year the plug-in did not register
    io::Grenzen grenzen{};           // what one case document may hold
    // The field-format table in force, for the notices (none: the bundled one).
    const io::Feldformate* feldformate = nullptr;
    bool streng = false;  // a case with notices counts as not passed
    // Which fields each report's rule reads, for the values behind it: the catalogue's registry
    // unless a front end names another (none: no values).
    const io::WerteQuelle* werte = &io::katalogWerte();
    bool html = false;                                   // also the case's part of the HTML report
    bool csv = false;                                    // also the case's lines of the CSV report
    io::FelderAuswahl felder = io::FelderAuswahl::alle;  // the fields a JSON result echoes
    // The user's field labels (--feldnamen), shown beside the keys in every output; none: keys alone.
    const io::Feldnamen* feldnamen = nullptr;
    io::Tuer tuer = io::Tuer::befehl;  // whose terms an error's remedy is named in
};

// Reads, checks and writes one job, each with its own case and collector; safe on several threads
// at once. Never throws for bad input: a case that cannot be used is an input error whose line
// names the source ("FILE: ..." or "FILE:LINE: ..."), and what the input looks like when it is in
// another format; a line of JSON Lines, and a whole file with rahmen.json, then also gets the
// result line {"quelle" (or "datei"), "fehler", ...} (io/fehler_objekt.h). Fills erledigt, which
// must come cleared (Erledigt::leeren), in the room its texts already have.
void pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen, Erledigt& erledigt);
// The same into a new result, for front ends that check one job at a time.
Erledigt pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen);

// One case document held in memory, checked as a whole case file named `name` is: its result is the
// one `pluvik check` writes for such a file (with rahmen.json the JSON line, "datei": name). A
// document longer than rahmen.grenzen.maxEingabe is an input error, as a longer file is; an input
// error gets no result line, the front end answers it in its own form.
Erledigt pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen);
// The same into erledigt, which must come cleared (Erledigt::leeren), in the room its texts already
// have (the service's connections keep the room of their last answer).
void pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen, Erledigt& erledigt);

// A case that lies() reads (from a document, or from values in memory), checked as pruefeDokument
// checks a document named `name`; its result goes into band when one is given (erledigt.aus then
// stays empty), else as pruefeDokument writes it. dokument is the text lies() reads, looked at
// when it cannot be used (empty for values).
Erledigt pruefeGelesen(const std::function<io::GelesenerFall()>& lies, std::string_view dokument,
                       const std::string& name, const PruefRahmen& rahmen, io::ErgebnisBand* band);

}  // namespace pluvik::stapel
