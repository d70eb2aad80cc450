/*
 * Turns the text of a listen address into host, port and flags, and back into text, without any
 * name lookup: inet_pton takes numeric addresses only. Brackets around the host choose IPv6,
 * everything else is read as IPv4. The port is checked before the host, and each failure throws
 * AdressFehler with the given text in front.
 */
#include "http/lausch_adresse.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace pluvik::http {

namespace {

bool istIpv4Loopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

bool istIpv6Loopback(const in6_addr& a) {
    if (IN6_IS_ADDR_LOOPBACK(&a)) return true;
    // ::ffff:127.x.y.z
    if (!IN6_IS_ADDR_V4MAPPED(&a)) return false;
    return a.s6_addr[12] == 127;
}

}  // namespace

std::string LauschAdresse::text() const {
    const std::string host = ipv6 ? "[" + adresse + "]" : adresse;
    return host + ":" + std::to_string(port);
}

LauschAdresse leseLauschAdresse(std::string_view text) {
    const std::string gegeben(text);
    // The last colon, since IPv6 has colons of its own: "[::1]:8080" splits into "[::1]" and
    // "8080".
    const std::size_t doppelpunkt = text.rfind(':');
    if (doppelpunkt == std::string_view::npos)
        throw AdressFehler(gegeben + ": ADRESSE:PORT erwartet (etwa 127.0.0.1:8080 oder [::1]:8080)");
    std::string_view host = text.substr(0, doppelpunkt);
    const std::string_view portText = text.substr(doppelpunkt + 1);

    unsigned port = 0;
    const auto [ende, fehler] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit, so "80x" yields 80 and only the check of ende
    // rejects it. 70000 fits an unsigned and must be caught before the cast to 16 bits.
    if (portText.empty() || fehler != std::errc{} || ende != portText.data() + portText.size() || port > 65535)
        throw AdressFehler(gegeben + ": der Port muss eine Zahl von 0 bis 65535 sein");

    LauschAdresse ergebnis;
    ergebnis.port = static_cast<std::uint16_t>(port);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        ergebnis.adresse = std::string(host.substr(1, host.size() - 2));
        in6_addr a{};
        if (inet_pton(AF_INET6, ergebnis.adresse.c_str(), &a) != 1)
            throw AdressFehler(gegeben + ": keine IPv6-Adresse in den eckigen Klammern");
        ergebnis.ipv6 = true;
        ergebnis.loopback = istIpv6Loopback(a);
        return ergebnis;
    }
    if (host == "localhost") host = "127.0.0.1";
    ergebnis.adresse = std::string(host);
    in_addr a{};
    if (inet_pton(AF_INET, ergebnis.adresse.c_str(), &a) != 1)
        throw AdressFehler(gegeben + ": keine IPv4-Adresse (IPv6 in eckigen Klammern: [::1]:8080)");
    ergebnis.loopback = istIpv4Loopback(a);
    return ergebnis;
}

}  // namespace pluvik::http
