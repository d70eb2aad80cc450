#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pluvik::http {

class ZugangsFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bearer tokens of --token-file: one a line (several let a token be replaced without a gap);
// blank lines and lines starting with # are skipped.
class Zugang {
public:
    // At least 16 printable ASCII characters each, no blanks. Throws ZugangsFehler naming the file
    // and the line.
    static Zugang leseText(std::string_view text, const std::string& quelle);
    static Zugang leseDatei(const std::string& pfad);

    // True when the Authorization value is "Bearer TOKEN" with one of the tokens. Takes the same time
    // whichever byte differs, so that the time does not tell how much of a guess was right.
    bool erlaubt(std::string_view authorization) const;

    std::size_t anzahl() const { return tokens_.size(); }

private:
    std::vector<std::string> tokens_;
};

// Compares in time that depends on the lengths only.
bool gleichInKonstanterZeit(std::string_view a, std::string_view b);

}  // namespace pluvik::http
