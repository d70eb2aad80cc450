#pragma once

#include <functional>
#include <string_view>

namespace pluvik::http {

// Where the service's lines for stderr go; both are called from every thread.
struct DienstAusgabe {
    std::function<void(std::string_view)> hinweis;  // start, end, warnings: to be written at once
    std::function<void(std::string_view)> zugriff;  // an access line per request: may go in blocks
};

}  // namespace pluvik::http
