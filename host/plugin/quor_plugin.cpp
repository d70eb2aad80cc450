/*
 * Keeps the descriptive data common to plugins and renders it as one line of text. The status
 * appears as its bare number, and QuorPluginV1::toString appends its extension count.
 */
#include <string>

#include "quor/common/plugin.h"

namespace quor::common {

QuorPlugin::QuorPlugin() = default;

QuorPlugin::~QuorPlugin() = default;

std::string QuorPlugin::toString() const {
    return "QuorPlugin " + name_ + " (version " + std::to_string(version_) + ", status " + std::to_string(status_) +
           ", product " + produktVersion_ + ", file " + fileVersion_ + ")";
}

void QuorPlugin::setProduktVersion(const std::string& version) { produktVersion_ = version; }

void QuorPlugin::setFileVersion(const std::string& version) { fileVersion_ = version; }

}  // namespace quor::common
