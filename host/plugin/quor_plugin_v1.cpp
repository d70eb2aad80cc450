/*
 * Manages a plugin's use count and its extensions, which it holds as its own copies together with
 * a count per type.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "quor/common/plugin.h"

namespace quor::common {

QuorPluginV1::QuorPluginV1(std::string name) { name_ = std::move(name); }

QuorPluginV1::~QuorPluginV1() = default;

void QuorPluginV1::notifyUse() {
    if (nutzungen_ < INT32_MAX) ++nutzungen_;
}

// A release without a matching notifyUse leaves the count at zero instead of making it negative.
void QuorPluginV1::release() {
    if (nutzungen_ > 0) --nutzungen_;
}

std::string QuorPluginV1::toString() const {
    return QuorPlugin::toString() + ", " + std::to_string(erweiterungen_.size()) + " extension(s)";
}

bool QuorPluginV1::initialize() {
    status_ = QUOR_PLUGIN_INITIALISIERT;
    return true;
}

// Works on a clone, so the back pointer to this plugin is set on the copy and the caller's object
// stays unchanged.
void QuorPluginV1::addErweiterung(const QuorErweiterung& erweiterung) {
    std::shared_ptr<QuorErweiterung> kopie(erweiterung.klone());
    if (!kopie) return;
    kopie->setPlugin(this);
    std::int32_t& anzahl = typen_[kopie->getTyp()];
    if (anzahl < INT32_MAX) ++anzahl;
    erweiterungen_.push_back(std::move(kopie));
}

}  // namespace quor::common
