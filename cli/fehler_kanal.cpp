/*
 * Writes whole lines and a redrawable progress line to one stream. Each public method holds the
 * mutex for its entire output, and fortschrittSichtbar_ records whether a progress line must be
 * erased first.
 */
#include "cli/fehler_kanal.h"

#include <ostream>

namespace pluvik::cli {

namespace {

constexpr std::string_view zeilenAnfangUndLoeschen = "\r\x1b[K";

}  // namespace

// Call only with mutex_ held; it takes no lock itself, as std::mutex cannot be locked twice by one
// thread.
void FehlerKanal::loescheFortschritt() {
    if (!fortschrittSichtbar_) return;
    aus_ << zeilenAnfangUndLoeschen;
    fortschrittSichtbar_ = false;
}

void FehlerKanal::zeile(std::string_view text) {
    std::lock_guard sperre(mutex_);
    loescheFortschritt();
    aus_ << text << '\n';
    aus_.flush();
}

void FehlerKanal::fortschritt(std::string_view text) {
    std::lock_guard sperre(mutex_);
    aus_ << zeilenAnfangUndLoeschen << text;
    aus_.flush();
    fortschrittSichtbar_ = true;
}

void FehlerKanal::fortschrittLoeschen() {
    std::lock_guard sperre(mutex_);
    loescheFortschritt();
    aus_.flush();
}

}  // namespace pluvik::cli
