/*
 * Implements the extension that describes a validation service: it fixes the extension type,
 * collects preconditions and can duplicate itself.
 */
#include <string>

#include "quor/common/plugin.h"

namespace quor::common {

void QuorServiceErweiterung::setServiceFactoryName(const std::string& name) { factoryName_ = name; }

QuorValidierungsServiceErweiterung::QuorValidierungsServiceErweiterung(const UnterfallartZeitraumMap& zeitraeume)
    : QuorUaVzServiceErweiterung(ERWEITERUNG_VALIDIERUNGSSERVICE, zeitraeume) {}

QuorValidierungsServiceErweiterung::QuorValidierungsServiceErweiterung(
    const QuorValidierungsServiceErweiterung& andere) = default;

QuorValidierungsServiceErweiterung::~QuorValidierungsServiceErweiterung() = default;

// The caller owns the returned object; QuorPluginV1::addErweiterung puts it into a shared_ptr. A
// derived class must override this, or its copy is cut down to this type.
QuorErweiterung* QuorValidierungsServiceErweiterung::klone() const {
    return new QuorValidierungsServiceErweiterung(*this);
}

void QuorValidierungsServiceErweiterung::addVorbedingung(const Bedingung& bedingung) {
    vorbedingungen_.push_back(bedingung);
}

}  // namespace quor::common
