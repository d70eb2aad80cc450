#pragma once

#include <string>
#include <string_view>

#include "stapel/auftrag.h"
#include "io/ergebnis_schreiber.h"
#include "io/grenzen.h"
#include "laden/plugin_lader.h"

namespace pluvik::stapel {

struct PruefRahmen {
    const laden::GeladenesPlugin& plugin;
    bool json = false;               // whole files: JSON result lines instead of text
    bool ohneRegistrierung = false;  // also cases whose case type or year the plug-in did not register
    io::Grenzen grenzen{};               // what one case document may hold
    io::FelderAuswahl felder = io::FelderAuswahl::alle;  // the fields a JSON result echoes
};

// Reads, checks and writes one job, each with its own case and collector; safe on several threads
// at once. Never throws for bad input: a case that cannot be used is an input error whose line
// names the source ("FILE: ..." or "FILE:LINE: ..."); a line of JSON Lines then also gets the
// result line {"quelle", "fehler"}. Fills erledigt, which must come cleared (Erledigt::leeren), in
// the room its texts already have.
void pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen, Erledigt& erledigt);

// One case document held in memory, checked as a whole case file named `name` is: its result is the
// one `pluvik check` writes for such a file (with rahmen.json the JSON line, "datei": name). A
// document longer than rahmen.grenzen.maxEingabe is an input error, as a longer file is.
Erledigt pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen);

}  // namespace pluvik::stapel
