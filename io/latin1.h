#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Texts are Latin-1 inside the host; files and terminals speak UTF-8.
namespace pluvik::io {

// Invalid UTF-8, or a character above U+00FF.
class KodierungsFehler : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Throws KodierungsFehler with a short reason ("character U+20AC is outside Latin-1").
std::string utf8NachLatin1(std::string_view utf8);
std::string latin1NachUtf8(std::string_view latin1);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, for names taken
// from outside (file names, member names in messages) that go into JSON.
std::string gueltigesUtf8(std::string_view text);

}  // namespace pluvik::io
