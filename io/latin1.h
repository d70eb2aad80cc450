#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Texts are Latin-1 inside the host; files and terminals speak UTF-8.
namespace pluvik::io {

// Invalid UTF-8, or a character above U+00FF.
class KodierungsFehler : public std::invalid_argument {
public:
    KodierungsFehler(const std::string& grund, bool utf8Fehler)
        : std::invalid_argument(grund), utf8Fehler_(utf8Fehler) {}
    // True when the text is not UTF-8 at all (rather than holding a character beyond Latin-1).
    bool istUtf8Fehler() const { return utf8Fehler_; }

private:
    bool utf8Fehler_;
};

// Throws KodierungsFehler with a short reason ("das Zeichen U+20AC liegt außerhalb von Latin-1",
// "kein gültiges UTF-8 an Byte 2").
std::string utf8NachLatin1(std::string_view utf8);
std::string latin1NachUtf8(std::string_view latin1);

// The length of the valid UTF-8 character at byte i of text, 0 when there is none.
std::size_t zeichenLaenge(std::string_view text, std::size_t i);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, for names taken
// from outside (file names, member names in messages) that go into JSON.
std::string gueltigesUtf8(std::string_view text);

// The position of the first byte that is not part of valid UTF-8; npos for a valid text.
std::size_t ungueltigesUtf8An(std::string_view text);

}  // namespace pluvik::io
