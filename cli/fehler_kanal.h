#pragma once

#include <iosfwd>
#include <mutex>
#include <string_view>

namespace pluvik::cli {

// Standard error for several writers at once: whole lines never interleave, and a progress line
// on a terminal is cleared before any other line and redrawn by the next progress update.
class FehlerKanal {
public:
    explicit FehlerKanal(std::ostream& aus) : aus_(aus) {}

    // One line; the newline is added.
    void zeile(std::string_view text);
    // Replaces the progress line ("\r", the text, clear to the end of the line).
    void fortschritt(std::string_view text);
    void fortschrittLoeschen();

private:
    void loescheFortschritt();

    std::mutex mutex_;
    std::ostream& aus_;
    bool fortschrittSichtbar_ = false;
};

}  // namespace pluvik::cli
