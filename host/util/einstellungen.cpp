#include "quor/common/einstellungen.h"

#include <atomic>

namespace quor::common {

namespace {
// Runs on several threads construct settings while the host may change this.
std::atomic<bool> dialogErlaubt{false};
}  // namespace

Einstellungen::Einstellungen() : keineDialoge_(!dialogErlaubt.load()) {}

void Einstellungen::setzeDialogErlaubt(bool erlaubt) { dialogErlaubt.store(erlaubt); }

}  // namespace quor::common
