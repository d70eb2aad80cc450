#include "cli/anhalte_signale.h"

#include "stapel/anhalten.h"

namespace pluvik::cli {

namespace {

extern "C" void beimSignal(int signal) {
    stapel::anhalten(signal);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTERM, &standard, nullptr);
    sigaction(SIGINT, &standard, nullptr);
}

}  // namespace

AnhalteSignale::AnhalteSignale() {
    stapel::bereiteAnhaltenVor();
    stapel::anhaltenZuruecksetzen();
    struct sigaction aktion {};
    aktion.sa_handler = beimSignal;
    sigemptyset(&aktion.sa_mask);
    // Other calls go on where the signal found them; the input is waited for with the wake-up
    // descriptor beside it.
    aktion.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &aktion, &vorherTerm_);
    sigaction(SIGINT, &aktion, &vorherInt_);
}

AnhalteSignale::~AnhalteSignale() {
    sigaction(SIGTERM, &vorherTerm_, nullptr);
    sigaction(SIGINT, &vorherInt_, nullptr);
}

std::string signalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "Signal " + std::to_string(signal);
    }
}

}  // namespace pluvik::cli
