#pragma once

#include <string>

namespace pluvik::capi {

// libpluvik.so in the folder this library was loaded from: both live in the build's lib/ and in
// the install's library folder.
std::string standardPluginPfad();

}  // namespace pluvik::capi
