/*
 * Prints the program's own version, then the path and the two versions of the plug-in, converted
 * from Latin-1 to UTF-8.
 */
#include <ostream>

#include "cli/befehle.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"

namespace pluvik::cli {

int zeigeVersion(const std::string& pluginPfad, std::ostream& aus, std::ostream& fehler) {
    // Written before the plug-in is loaded, so it appears even when loading fails and the status
    // is 2.
    aus << "pluvik " << PLUVIK_VERSION << '\n';
    laden::GeladenesPlugin plugin;
    try {
        plugin = laden::ladePlugin(pluginPfad.empty() ? laden::standardPluginPfad() : pluginPfad);
    } catch (const laden::PluginFehler& e) {
        fehler << "pluvik: " << e.what() << '\n';
        return 2;
    }
    aus << "Plug-in " << plugin.pfad << ": Produktversion " << io::latin1NachUtf8(plugin.produktVersion)
        << ", Dateiversion " << io::latin1NachUtf8(plugin.fileVersion) << '\n';
    return 0;
}

}  // namespace pluvik::cli
