/*
 * Builds an open checker from its options and a loaded plug-in, ending with the frame that the
 * checks run in.
 */
#include "capi/pruefer_teile.h"

#include <utility>

namespace pluvik::capi {

namespace {

std::optional<io::Feldnamen> feldnamenAus(const PrueferOptionen& o) {
    if (!o.feldnamen) return std::nullopt;
    return io::leseFeldnamen(*o.feldnamen, o.grenzen.maxEingabe);
}

stapel::PruefRahmen rahmenFuer(const PrueferOptionen& o, const laden::GeladenesPlugin& plugin,
                               const FeldformatAnteil& tabelle, const std::optional<io::Feldnamen>& feldnamen) {
    stapel::PruefRahmen r{plugin, true, o.ohneRegistrierung, o.grenzen, tabelle.formate()};
    r.felder = o.felder;
    r.tuer = o.tuer;
    // Points into the optional passed in, which must therefore outlive the frame.
    r.feldnamen = feldnamen ? &*feldnamen : nullptr;
    return r;
}

}  // namespace

// Members are built in the order the header declares them; rahmen has to stay last because it is
// made from the finished members.
PrueferTeile::PrueferTeile(const PrueferOptionen& o, laden::GeladenesPlugin geladen)
    : optionen(o),
      tabelle(o.feldformate, o.grenzen.maxEingabe),
      plugin(std::move(geladen)),
      feldnamen(feldnamenAus(o)),
      rahmen(rahmenFuer(o, plugin, tabelle, feldnamen)) {}

}  // namespace pluvik::capi
