#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pluvik::http {

// Why a request's Host header fields make it unreadable, for the 400; none when they are fine. An
// HTTP/1.1 request needs exactly one, HTTP/1.0 at most one; its value is a host with an optional
// port (or empty), never a list.
std::optional<std::string> hostFehler(unsigned version, std::size_t anzahl, std::string_view wert);

}  // namespace pluvik::http
