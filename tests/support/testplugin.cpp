// Stand-ins for a broken plug-in, one library per fault (TESTPLUGIN_<fault> set by the build), for
// the tests of the command's plug-in loading.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "quor/common/plugin.h"
#include "quor/service/validierungs_service.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] void registriere(quor::common::QuorPluginV1& beschreibung, const char* fabrik) {
    beschreibung.setProduktVersion("0, 0, 0, 1");
    beschreibung.setFileVersion("0, 0, 0, 1");
    quor::common::UnterfallartZeitraumMap map;
    map.emplace(quor::data::Unterfallart(20),
                quor::common::ZeitraumListe{quor::data::Veranlagungszeitraum(2008, "YYYY")});
    quor::common::QuorValidierungsServiceErweiterung erweiterung(map);
    erweiterung.setServiceFactoryName(fabrik);
    beschreibung.addErweiterung(erweiterung);
}

}  // namespace

EXPORT bool quor_plugin_initialize(quor::common::QuorPluginV1* beschreibung) {
#if defined(TESTPLUGIN_init_falsch)
    (void)beschreibung;
    return false;
#elif defined(TESTPLUGIN_init_wirft)
    (void)beschreibung;
    throw std::runtime_error("kein Speicher fuer die Tabellen");
#elif defined(TESTPLUGIN_ohne_erweiterung)
    beschreibung->setProduktVersion("0, 0, 0, 1");
    return true;
#elif defined(TESTPLUGIN_ohne_fabrikname)
    registriere(*beschreibung, "");
    return true;
#else
    // The name of a factory this library does not export (or, for fabrik_null, one that gives nothing).
    registriere(*beschreibung, "testplugin_hole_service");
    return true;
#endif
}

#if !defined(TESTPLUGIN_ohne_typen)
EXPORT void quor_plugin_get_types(std::vector<quor::common::tag_erweiterung_typ>* typen) {
    typen->push_back(quor::common::ERWEITERUNG_VALIDIERUNGSSERVICE);
}
#endif

EXPORT void getQuorSharedLibProductversion(char* puffer) { std::strcpy(puffer, "0, 0, 0, 1"); }
EXPORT void getQuorSharedLibFileversion(char* puffer) { std::strcpy(puffer, "0, 0, 0, 1"); }

#if defined(TESTPLUGIN_fabrik_null)
EXPORT quor::service::ValidierungsService* testplugin_hole_service() { return nullptr; }
#endif
