/*
 * Implements the C functions through which a host sets up the plug-in: they fill the caller's
 * descriptor, report the extension type, hand out the service and copy the version texts. The
 * first three hold an EintrittsTrace for their whole body, so entry and exit are logged around the
 * work.
 */
#include "plugin/einstiegspunkte.h"

#include <cstring>

#include "data/trace.h"
#include "plugin/registrierung.h"
#include "quor/logger/logger.h"
#include "service/pluvik_validierungs_service.h"

namespace {

// Entry and exit trace around the work of one entry point.
class EintrittsTrace {
public:
    explicit EintrittsTrace(const char* text)
        : logger_(quor::logger::Logger::getInstance("quor.check.pluvik.PluvikPlugin")), text_(text) {
        pluvik::traceEintritt(logger_, text_);
    }
    // Also runs when the traced body throws, so the exit is logged then too.
    ~EintrittsTrace() { pluvik::traceAustritt(logger_, text_); }
    EintrittsTrace(const EintrittsTrace&) = delete;
    EintrittsTrace& operator=(const EintrittsTrace&) = delete;

private:
    quor::logger::Logger* logger_;
    // Only the pointer is kept, so the text must outlive the object; the callers pass string
    // literals.
    const char* text_;
};

}  // namespace

extern "C" {

bool quor_plugin_initialize(quor::common::QuorPluginV1* beschreibung) {
    EintrittsTrace trace("PluvikPlugin::quor_plugin_initialize");
    pluvik::registriere(*beschreibung);
    return true;
}

void quor_plugin_get_types(std::vector<quor::common::tag_erweiterung_typ>* typen) {
    EintrittsTrace trace("PluvikPlugin::quor_plugin_get_types");
    // Appends, leaving entries already in the host's list in place.
    typen->push_back(quor::common::ERWEITERUNG_VALIDIERUNGSSERVICE);
}

quor::service::ValidierungsService* quor_plugin_get_check_service() {
    EintrittsTrace trace("PluvikPlugin::quor_plugin_get_check_service");
    return pluvik::PluvikValidierungsService::instanz();
}

void getQuorSharedLibProductversion(char* puffer) {
    // The + 1 copies the terminating NUL as well.
    std::memcpy(puffer, pluvik::produktVersion.c_str(), pluvik::produktVersion.size() + 1);
}

void getQuorSharedLibFileversion(char* puffer) {
    std::memcpy(puffer, pluvik::fileVersion.c_str(), pluvik::fileVersion.size() + 1);
}

}  // extern "C"
