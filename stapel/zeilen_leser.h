#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Reads a file or standard input line by line through a fixed buffer, so that memory stays bounded
// whatever the input's length. A stop (stapel/anhalten.h) ends the reading at the next line, also
// while it waits for input that has not arrived.
namespace pluvik::stapel {

// A line of nothing but blanks, tabs and carriage returns.
bool istLeerzeile(std::string_view zeile);

class ZeilenLeser {
public:
    // pfad "-" is standard input (left open at the end). The input may hold maxBytes bytes; a line
    // that does not end within them is not returned (ueberGrenze). Throws EingabeFehler
    // "PATH: nicht lesbar: REASON".
    ZeilenLeser(const std::string& pfad, std::size_t maxLaenge,
                std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
    ~ZeilenLeser();
    ZeilenLeser(const ZeilenLeser&) = delete;
    ZeilenLeser& operator=(const ZeilenLeser&) = delete;

    // The next line into text, without its "\n"; a last line without "\n" counts too. False at the
    // end, past maxBytes and after a stop, with a line begun dropped. A line longer than maxLaenge
    // bytes comes back empty with zuLang set: once it is past maxLaenge, what was held of it goes
    // and the rest is skipped as it comes. Throws EingabeFehler on a read error.
    bool naechste(std::string& text, bool& zuLang);
    // The line last returned ended with "\n" (false for a last line without one).
    bool mitZeilenende() const { return mitZeilenende_; }
    // naechste ended because the next line does not end within maxBytes.
    bool ueberGrenze() const { return ueberGrenze_; }
    // naechste ended because a stop was asked for.
    bool angehalten() const { return angehalten_; }

    // Bytes consumed up to the end of the line last returned.
    std::uint64_t verbraucht() const { return verbraucht_; }
    // The input's size when it is a regular file.
    std::optional<std::uint64_t> groesse() const { return groesse_; }
    // True while bytes read ahead are waiting, so that the next line may come without a read.
    bool hatVorrat() const { return anfang_ < ende_; }
    // True when the next line needs bytes that have not arrived yet: no whole line buffered, and
    // the input is a pipe or terminal with nothing to read at the moment (a file never waits).
    // With nothing buffered it reads ahead when that cannot block, so that an end shows at once.
    // Throws EingabeFehler on a read error.
    bool wartetAufEingabe();
    // True when the input has ended and every line of it was returned.
    bool amEnde() const { return amEnde_ && anfang_ == ende_; }
    // Skips the whole lines already buffered that are Leerzeilen (up to maxLaenge bytes, as
    // naechste would return them); answers how many, so that a Leerzeile does not hide that the
    // line after it has not arrived.
    std::size_t ueberspringeLeerzeilen();

private:
    bool fuelle();
    // Blocks until the input is readable; false when a stop comes first.
    bool warteAufLesbar();

    std::string pfad_;
    int fd_ = -1;
    bool eigenerFd_ = false;
    std::size_t maxLaenge_;
    std::uint64_t maxBytes_;
    std::string puffer_;
    std::size_t anfang_ = 0;
    std::size_t ende_ = 0;
    bool amEnde_ = false;
    bool mitZeilenende_ = false;
    bool ueberGrenze_ = false;
    bool angehalten_ = false;
    std::uint64_t verbraucht_ = 0;
    std::optional<std::uint64_t> groesse_;
};

}  // namespace pluvik::stapel
