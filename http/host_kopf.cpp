#include "http/host_kopf.h"

namespace pluvik::http {

namespace {

// The characters of a host (name, IPv4 or [IPv6]) and its port; a comma would make it a list.
bool istHostZeichen(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view weitere = "-._~%!$&'()*+;=:[]";
    return weitere.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> hostFehler(unsigned version, std::size_t anzahl, std::string_view wert) {
    if (anzahl == 0 && version >= 11) return "Host fehlt (HTTP/1.1 verlangt genau ein Host-Kopffeld)";
    if (anzahl > 1 || wert.find(',') != std::string_view::npos)
        return "Host doppelt (genau ein Host-Kopffeld mit einem Rechner erlaubt)";
    for (const char c : wert)
        if (!istHostZeichen(c)) return "Host ist kein Rechner mit Port (erwartet etwa 127.0.0.1:8080)";
    return std::nullopt;
}

}  // namespace pluvik::http
