#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/seiten_daten.h"

namespace pluvik::http {

// A case document bundled with the command, for the page to offer.
struct Beispiel {
    std::string_view name;
    std::string_view dokument;
};
const std::vector<Beispiel>& beispiele();

// The page of GET / (German, everything inline), with the bundled examples and what the service
// tells it (seiten_daten.h). Its script and style carry a nonce that the answer's
// Content-Security-Policy names, so that nothing else may run.
class Seite {
public:
    explicit Seite(const SeitenDaten& daten = {});
    std::string mitNonce(std::string_view nonce) const;

private:
    std::vector<std::string> stuecke_;  // the page cut at each nonce
};

// 128 random bits, hex.
std::string neueNonce();

// The Content-Security-Policy of the page: its own script and style, requests to its own service.
std::string seitenRichtlinie(std::string_view nonce);

}  // namespace pluvik::http
