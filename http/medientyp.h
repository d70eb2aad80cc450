#pragma once

#include <string>
#include <string_view>

namespace pluvik::http {

// The media type of a Content-Type value, lower case, without parameters and blanks:
// "Application/JSON; charset=utf-8" -> "application/json".
std::string medienTyp(std::string_view contentType);

// True when the Content-Type names typ (given in lower case) and, if it has a charset, UTF-8.
bool istMedienTyp(std::string_view contentType, std::string_view typ);

// True when the Accept value prefers text/html to application/json: a higher quality, or the same
// quality and named first. No Accept, "*/*" and anything else ask for JSON.
bool willHtml(std::string_view accept);

}  // namespace pluvik::http
