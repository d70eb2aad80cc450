#pragma once

#include <string>

#include "quor/common/plugin.h"

namespace pluvik {

inline const std::string produktVersion = "15, 3, 16, 52462";
inline const std::string fileVersion = "2012, 01, 25, 0";
inline const std::string serviceFactoryName = "quor_plugin_get_check_service";
constexpr int ersterZeitraum = 1999;
constexpr int letzterZeitraum = 2010;

// Fills the descriptor: versions and one validation-service extension for case type 20.
void registriere(quor::common::QuorPluginV1& beschreibung);

}  // namespace pluvik
