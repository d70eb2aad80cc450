#pragma once

#include <optional>

#include "capi/feldformat_vereinbarung.h"
#include "capi/optionen.h"
#include "io/feldnamen.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag_pruefung.h"

// What an open checker holds, whichever door opened it (the C interface or the Python core).
namespace pluvik::capi {

struct PrueferTeile {
    // Loads the field-format table and the field labels the options name; throws what
    // io::leseFeldnamen and FeldformatAnteil throw for a table that cannot be used.
    PrueferTeile(const PrueferOptionen& o, laden::GeladenesPlugin geladen);

    const PrueferOptionen optionen;
    const FeldformatAnteil tabelle;
    const laden::GeladenesPlugin plugin;
    const std::optional<io::Feldnamen> feldnamen;
    // Refers to the members above.
    const stapel::PruefRahmen rahmen;
};

}  // namespace pluvik::capi
