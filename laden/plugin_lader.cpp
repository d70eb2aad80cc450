/*
 * Loads a plug-in library and brings it to the point where its service can be used. ladePlugin
 * opens the file through Bibliothek, resolves the entry points, lets the plug-in fill its
 * descriptor, finds the validation extension there and calls the factory it names. That name is
 * known only after initialisation, so the order is fixed. standardPluginPfad derives a path from
 * the executable's location.
 */
#include "laden/plugin_lader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <exception>

#include "laden/lader_grund.h"
#include "laden/plugin_datei.h"

namespace pluvik::laden {

namespace {

using Initialisierung = bool (*)(quor::common::QuorPluginV1*);
using TypAbfrage = void (*)(std::vector<quor::common::tag_erweiterung_typ>*);
using VersionsAbfrage = void (*)(char*);
using ServiceFabrik = quor::service::ValidierungsService* (*)();

// The version exports do no length check; this is far more than any version text needs.
constexpr std::size_t versionsPuffer = 256;

// No destructor calls dlclose: the handle goes with the object, but the library stays mapped and
// the function addresses taken from it stay valid.
class Bibliothek {
public:
    explicit Bibliothek(const std::string& pfad) : pfad_(pfad) {
        // Has to run before dlopen, which would already map a truncated file.
        if (auto grund = pluginDateiFehler(pfad))
            throw PluginFehler("Plug-in " + pfad + " lässt sich nicht laden: " + *grund);
        // RTLD_NOW resolves undefined functions here, so a missing one fails with a message
        // instead of at its first call; RTLD_LOCAL keeps the plug-in's symbols out of the lookup
        // for libraries loaded later.
        handle_ = ::dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* grund = ::dlerror();
            throw PluginFehler("Plug-in " + pfad +
                               " lässt sich nicht laden: " + (grund ? laderGrund(grund) : "unbekannter Fehler"));
        }
    }

    void* symbol(const std::string& name) const {
        ::dlerror();
        return ::dlsym(handle_, name.c_str());
    }

    template <typename Funktion>
    Funktion einstieg(const char* name) const {
        void* adresse = symbol(name);
        if (!adresse) throw PluginFehler(pfad_ + ": der Einsprungpunkt " + name + " wird nicht exportiert");
        return reinterpret_cast<Funktion>(adresse);
    }

private:
    std::string pfad_;
    void* handle_ = nullptr;
};

std::string version(VersionsAbfrage abfrage) {
    char puffer[versionsPuffer] = {};
    abfrage(puffer);
    puffer[versionsPuffer - 1] = '\0';
    return puffer;
}

}  // namespace

#ifndef PLUVIK_PLUGIN_NEBEN_BIN
#define PLUVIK_PLUGIN_NEBEN_BIN "../lib/libpluvik.so"
#endif

std::string standardPluginPfad() {
    char puffer[PATH_MAX];
    // readlink does not terminate its result, so the length n bounds the string.
    const ssize_t n = ::readlink("/proc/self/exe", puffer, sizeof puffer - 1);
    if (n <= 0) return PLUVIK_PLUGIN_NEBEN_BIN;
    std::string programm(puffer, static_cast<std::size_t>(n));
    const std::size_t strich = programm.rfind('/');
    // With the default macro, /opt/x/bin/tool gives /opt/x/bin and then
    // /opt/x/bin/../lib/libpluvik.so.
    const std::string ordner = strich == std::string::npos ? "." : programm.substr(0, strich);
    // Installed: the library folder relative to the command's; in the build tree: ../lib.
    std::string installiert = ordner + "/" + PLUVIK_PLUGIN_NEBEN_BIN;
    if (::access(installiert.c_str(), F_OK) == 0) return installiert;
    return ordner + "/../lib/libpluvik.so";
}

GeladenesPlugin ladePlugin(const std::string& pfad) {
    GeladenesPlugin plugin;
    plugin.pfad = pfad;
    const Bibliothek bibliothek(plugin.pfad);
    // All four are looked up before any of them is called, so a library lacking one is refused
    // before initialisation.
    const auto initialisiere = bibliothek.einstieg<Initialisierung>("quor_plugin_initialize");
    const auto holeTypen = bibliothek.einstieg<TypAbfrage>("quor_plugin_get_types");
    const auto produktVersion = bibliothek.einstieg<VersionsAbfrage>("getQuorSharedLibProductversion");
    const auto fileVersion = bibliothek.einstieg<VersionsAbfrage>("getQuorSharedLibFileversion");

    plugin.beschreibung = std::make_unique<quor::common::QuorPluginV1>("pluvik");
    try {
        if (!initialisiere(plugin.beschreibung.get()))
            throw PluginFehler(pfad + ": quor_plugin_initialize hat false geliefert");
        holeTypen(&plugin.erweiterungsTypen);
    } catch (const PluginFehler&) {
        // PluginFehler is itself a std::exception; without this clause the next one would wrap its
        // finished text a second time.
        throw;
    } catch (const std::exception& e) {
        throw PluginFehler(pfad + ": das Plug-in ließ sich nicht initialisieren: " + e.what());
    }
    plugin.produktVersion = version(produktVersion);
    plugin.fileVersion = version(fileVersion);

    for (const auto& erweiterung : plugin.beschreibung->getErweiterungen()) {
        // dynamic_cast gives null for other kinds of extension, so the loop goes on to the first
        // that fits.
        plugin.erweiterung = dynamic_cast<const quor::common::QuorValidierungsServiceErweiterung*>(erweiterung.get());
        if (plugin.erweiterung) break;
    }
    if (!plugin.erweiterung) throw PluginFehler(pfad + ": das Plug-in hat keine Prüfdienst-Erweiterung registriert");

    const std::string fabrikName = plugin.erweiterung->getServiceFactoryName();
    if (fabrikName.empty()) throw PluginFehler(pfad + ": die Prüfdienst-Erweiterung nennt keine Dienst-Fabrik");
    void* fabrik = bibliothek.symbol(fabrikName);
    if (!fabrik) throw PluginFehler(pfad + ": die Dienst-Fabrik " + fabrikName + " wird nicht exportiert");
    try {
        plugin.service = reinterpret_cast<ServiceFabrik>(fabrik)();
    } catch (const std::exception& e) {
        throw PluginFehler(pfad + ": die Dienst-Fabrik " + fabrikName + " ist gescheitert: " + e.what());
    }
    if (!plugin.service)
        throw PluginFehler(pfad + ": die Dienst-Fabrik " + fabrikName + " hat keinen Dienst geliefert");
    // A unique_ptr holds the descriptor, so it keeps its address when the result is moved.
    return plugin;
}

}  // namespace pluvik::laden
