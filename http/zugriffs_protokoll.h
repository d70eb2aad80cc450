#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/dienst_optionen.h"

namespace pluvik::http {

// Why a request ended without its whole answer reaching the client.
enum class Abbruch {
    keiner,
    zeitlimit,   // a deadline or the minimum rate ran out while the answer had begun, or while writing it
    getrennt,    // the client closed or reset the connection
    grenze,      // a limit of the service (--max-batch, --max-body-memory, --max-in-flight) after the answer had begun
    unlesbar,    // the body could not be read on (a malformed chunk) after the answer had begun
    dienstEnde,  // the stopping service closed a connection whose request had begun
};

// One answered (or cut off) request, as the access line names it.
struct Zugriff {
    std::chrono::system_clock::time_point zeit;
    std::string_view client;   // "127.0.0.1:54321"
    std::string_view methode;  // "-" when the request could not be read
    std::string_view ziel;     // as sent; "-" when unknown
    unsigned status = 0;
    std::uint64_t bytes = 0;  // of the answer's body
    double sekunden = 0;      // from the request's complete header until its answer is handed to the socket
    Abbruch abbruch = Abbruch::keiner;
};

// Without the newline. Text: "2026-05-04T10:20:30.123Z 127.0.0.1:54321 POST /v1/check 200 1234 0.421ms",
// a cut-off request with " abgebrochen:zeitlimit" (getrennt, grenze, unlesbar, dienstende) behind; the status is the one sent, or
// for nothing sent the one the request would have had. JSON: {"zeit", "client", "methode", "ziel", "status",
// "bytes", "dauerUs"} (microseconds), and "abgebrochen" when cut off. Both forms give the duration in the
// same whole microseconds. What the client sent is escaped: in
// text every byte outside printable ASCII as %XX, in JSON invalid UTF-8 as U+FFFD.
std::string zugriffsZeile(const Zugriff& zugriff, ProtokollForm form);

}  // namespace pluvik::http
