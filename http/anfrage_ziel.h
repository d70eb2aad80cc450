#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pluvik::http {

class ZielFehler : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A request target split into its path segments and query parameters, both percent-decoded.
struct AnfrageZiel {
    std::string pfad;                   // as sent, without the query
    std::vector<std::string> segmente;  // "/v1/check/a.json" -> v1, check, a.json
    std::vector<std::pair<std::string, std::string>> abfrage;

    // The first value of the parameter, if it is there.
    std::optional<std::string> parameter(std::string_view name) const;
};

// Origin form ("/v1/check?name=a.json") or absolute form ("http://host/v1/check"). Throws
// ZielFehler for a target that is neither or holds a broken %-escape.
AnfrageZiel zerlegeZiel(std::string_view ziel);

// The name results give the document: ?name=, else the path's segment after `nachSegment`
// segments (the last one when there are more), else "-" as for standard input. Throws ZielFehler
// for a name that is not UTF-8 text of 1 to 1024 bytes without control characters.
std::string dokumentName(const AnfrageZiel& ziel, std::size_t nachSegment);

}  // namespace pluvik::http
