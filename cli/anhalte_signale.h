#pragma once

#include <signal.h>

#include <string>

namespace pluvik::cli {

// While it lives, SIGTERM and SIGINT stop a batch (stapel/anhalten.h): reading ends, the cases
// read are checked and written, and the command ends with its summary. A second signal ends the
// process at once, as it would without this.
class AnhalteSignale {
public:
    // Throws std::system_error when the wake-up descriptor cannot be made.
    AnhalteSignale();
    // The handlers from before.
    ~AnhalteSignale();
    AnhalteSignale(const AnhalteSignale&) = delete;
    AnhalteSignale& operator=(const AnhalteSignale&) = delete;

private:
    struct sigaction vorherTerm_ {};
    struct sigaction vorherInt_ {};
};

// "SIGTERM", "SIGINT", or "Signal N".
std::string signalName(int signal);

}  // namespace pluvik::cli
