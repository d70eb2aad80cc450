// A host of the plug-in in a few lines: load it, take its service, check two cases built with the
// host classes, print the results.
#include <dlfcn.h>

#include <iostream>
#include <memory>
#include <vector>

#include "quor/common/plugin.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/service/validierungs_service.h"

namespace {

using Initialisierung = bool (*)(quor::common::QuorPluginV1*);
using Fabrik = quor::service::ValidierungsService* (*)();

// The cases differ in vorsatzCode alone, so a different outcome comes from the header and not from
// the fields.
std::unique_ptr<quor::data::QuorErklSteuerFall> baueFall(const char* vorsatzCode) {
    quor::data::FallKopf kopf;
    kopf.vorsatzCode = vorsatzCode;
    kopf.finanzamtsnummer = 2801;
    kopf.ordnungsbegriffArt = "S";
    auto fall = std::make_unique<quor::data::QuorErklSteuerFall>(
        quor::data::Fallkennung(quor::data::OrdnungsbegriffTeile{"2801012345678", "", ""}, quor::data::Unterfallart(20),
                                quor::data::Veranlagungszeitraum(2008, "YYYY")),
        kopf);
    const char* felder[][2] = {{"4000101", "Holzbau GmbH"}, {"4000201", "Hauptstr. 1"}, {"4000401", "12345"},
                               {"4000402", "Musterstadt"},  {"4000501", "11"},          {"4004202", "1"}};
    for (const auto& [kennung, wert] : felder) fall->setWert(quor::data::FeldSchluessel(kennung, 1, 1), wert, true);
    return fall;
}

}  // namespace

int main(int argc, char** argv) {
    const char* pfad = argc > 1 ? argv[1] : PLUGIN;
    // RTLD_NOW resolves the plug-in's functions at load, so a missing symbol fails here with a
    // message from dlerror and not at a later call.
    void* bibliothek = dlopen(pfad, RTLD_NOW | RTLD_LOCAL);
    if (!bibliothek) {
        std::cerr << "cannot load " << pfad << ": " << dlerror() << '\n';
        return 2;
    }
    // The cast is unchecked: Initialisierung must match the exported function's signature exactly.
    auto initialisiere = reinterpret_cast<Initialisierung>(dlsym(bibliothek, "quor_plugin_initialize"));
    if (!initialisiere) return 2;
    quor::common::QuorPluginV1 beschreibung("kleiner_host");
    if (!initialisiere(&beschreibung)) return 2;
    // This raw pointer refers to an object held by beschreibung, which therefore has to outlive
    // its use. It stays null when the cast matches no extension, and the check after the loop
    // relies on that.
    const quor::common::QuorValidierungsServiceErweiterung* erweiterung = nullptr;
    for (const auto& e : beschreibung.getErweiterungen())
        if ((erweiterung = dynamic_cast<const quor::common::QuorValidierungsServiceErweiterung*>(e.get()))) break;
    if (!erweiterung) return 2;
    // The plug-in names its own factory, so the host knows just the entry point by name.
    auto fabrik = reinterpret_cast<Fabrik>(dlsym(bibliothek, erweiterung->getServiceFactoryName().c_str()));
    quor::service::ValidierungsService* service = fabrik ? fabrik() : nullptr;
    if (!service) return 2;
    std::cout << "service " << erweiterung->getServiceFactoryName() << '\n';

    // Code 1 is among those that rule 10070 allows for Unterfallart 20, code 3 is not.
    for (const char* vorsatzCode : {"1", "3"}) {
        auto fall = baueFall(vorsatzCode);
        quor::data::PruefErgebnis ergebnis;
        const int code = service->validate(*fall, quor::data::Unterfallart(20),
                                           quor::data::Veranlagungszeitraum(2008, "YYYY"), ergebnis, 0, nullptr);
        std::cout << "Vorsatz " << vorsatzCode << ": " << (code == 0 ? "bestanden" : "nicht bestanden");
        for (const quor::data::Meldung& m : ergebnis.meldungen()) std::cout << ' ' << m.fehlernummer.nummer;
        std::cout << '\n';
    }
    // A rejected case still ends with 0; exit code 2 stands for a plug-in or service that could
    // not be obtained. A caller that wants the outcomes must read the output.
    return 0;
}
