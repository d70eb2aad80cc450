#pragma once

#include <optional>
#include <string>

#include "quor/common/plugin.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik::laden {

// Why the extension does not serve this case type and year, or nothing when it does.
std::optional<std::string> registrierungsFehler(const quor::common::QuorUaVzServiceErweiterung& erweiterung,
                                                const quor::data::Unterfallart& unterfallart,
                                                const quor::data::Veranlagungszeitraum& zeitraum);

// The case type as the command shows it: its code, or its name when it has none.
std::string unterfallartText(const quor::data::Unterfallart& unterfallart);

}  // namespace pluvik::laden
