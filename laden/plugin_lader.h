#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "quor/common/plugin.h"
#include "quor/service/validierungs_service.h"

namespace pluvik::laden {

// The plug-in could not be loaded or set up; the text is the complete line for stderr.
class PluginFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A loaded and initialised plug-in with the service its validation extension announced. The
// library stays loaded for the rest of the process: the descriptor and the service may run its code.
struct GeladenesPlugin {
    std::string pfad;
    std::string produktVersion;
    std::string fileVersion;
    std::vector<quor::common::tag_erweiterung_typ> erweiterungsTypen;
    std::unique_ptr<quor::common::QuorPluginV1> beschreibung;
    // The first validation-service extension of the descriptor.
    const quor::common::QuorValidierungsServiceErweiterung* erweiterung = nullptr;
    quor::service::ValidierungsService* service = nullptr;
};

// libpluvik.so in the library folder next to the running executable's folder (../lib/ in the
// build tree, the install's library folder when installed).
std::string standardPluginPfad();

// Throws PluginFehler.
GeladenesPlugin ladePlugin(const std::string& pfad);

}  // namespace pluvik::laden
