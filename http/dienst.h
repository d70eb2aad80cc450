#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "http/dienst_ausgabe.h"
#include "http/dienst_optionen.h"
#include "http/lausch_adresse.h"
#include "http/zugang.h"
#include "laden/plugin_lader.h"

namespace pluvik::http {

// The service could not start; the text names the address or option and why.
class DienstFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `pluvik serve`: validation over HTTP with the loaded plug-in.
class Dienst {
public:
    // Binds every address of optionen.lauschen (127.0.0.1:8080 when there is none). Throws
    // DienstFehler.
    Dienst(const DienstOptionen& optionen, const laden::GeladenesPlugin& plugin, std::optional<Zugang> zugang,
           DienstAusgabe ausgabe);
    ~Dienst();
    Dienst(const Dienst&) = delete;
    Dienst& operator=(const Dienst&) = delete;

    // As bound: a port 0 is replaced by the one the system chose.
    std::vector<LauschAdresse> adressen() const;
    unsigned threads() const;

    // Serves on threads() threads, the calling one among them, until beende() or (with signale)
    // SIGTERM or SIGINT; then accepts nothing more, closes the connections that wait for a
    // request, lets the requests in flight finish for up to --drain-timeout, and returns.
    void laufe(bool signale);
    // Safe from any thread, also before laufe.
    void beende();

private:
    struct Innen;
    std::unique_ptr<Innen> innen_;
};

}  // namespace pluvik::http
