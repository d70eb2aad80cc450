#pragma once

#include <vector>

#include "quor/common/plugin.h"
#include "quor/export.h"
#include "quor/service/validierungs_service.h"

// The five entry points a host looks up by name.
extern "C" {
QUOR_API bool quor_plugin_initialize(quor::common::QuorPluginV1* beschreibung);
QUOR_API void quor_plugin_get_types(std::vector<quor::common::tag_erweiterung_typ>* typen);
QUOR_API quor::service::ValidierungsService* quor_plugin_get_check_service();
// The buffer must hold at least 17 bytes.
QUOR_API void getQuorSharedLibProductversion(char* puffer);
// The buffer must hold at least 16 bytes.
QUOR_API void getQuorSharedLibFileversion(char* puffer);
}
