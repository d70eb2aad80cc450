#include "capi/bibliotheks_ort.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace pluvik::capi {

std::string standardPluginPfad() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&standardPluginPfad), &info) == 0 || info.dli_fname == nullptr)
        return "libpluvik.so";
    // dli_fname is the name the library was loaded by, maybe relative to a directory since left.
    char puffer[PATH_MAX];
    const std::string geladen = ::realpath(info.dli_fname, puffer) ? puffer : info.dli_fname;
    const std::size_t strich = geladen.rfind('/');
    if (strich == std::string::npos) return "libpluvik.so";
    return geladen.substr(0, strich) + "/libpluvik.so";
}

}  // namespace pluvik::capi
