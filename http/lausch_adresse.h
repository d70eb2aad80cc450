#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pluvik::http {

// An address to listen on: a numeric IPv4 or IPv6 address and a port (0: one the system picks).
struct LauschAdresse {
    std::string adresse;  // numeric, IPv6 without brackets
    std::uint16_t port = 0;
    bool ipv6 = false;
    bool loopback = false;

    // "127.0.0.1:8080", "[::1]:8080"
    std::string text() const;
};

class AdressFehler : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads "IPV4:PORT", "[IPV6]:PORT" or "localhost:PORT" (127.0.0.1). Throws AdressFehler with the
// reason.
LauschAdresse leseLauschAdresse(std::string_view text);

}  // namespace pluvik::http
