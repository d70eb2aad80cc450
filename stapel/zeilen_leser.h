#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a file or standard input line by line through a fixed buffer, so that memory stays bounded
// whatever the input's length.
namespace pluvik::stapel {

// A line of nothing but blanks, tabs and carriage returns.
bool istLeerzeile(std::string_view zeile);

class ZeilenLeser {
public:
    // pfad "-" is standard input (left open at the end). Throws EingabeFehler "PATH: cannot read: REASON".
    ZeilenLeser(const std::string& pfad, std::size_t maxLaenge);
    ~ZeilenLeser();
    ZeilenLeser(const ZeilenLeser&) = delete;
    ZeilenLeser& operator=(const ZeilenLeser&) = delete;

    // The next line into text, without its "\n"; a last line without "\n" counts too. False at the
    // end. A line longer than maxLaenge bytes comes back empty with zuLang set; its bytes are
    // skipped, never held. Throws EingabeFehler on a read error.
    bool naechste(std::string& text, bool& zuLang);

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

    std::string pfad_;
    int fd_ = -1;
    bool eigenerFd_ = false;
    std::size_t maxLaenge_;
    std::string puffer_;
    std::size_t anfang_ = 0;
    std::size_t ende_ = 0;
    bool amEnde_ = false;
    std::uint64_t verbraucht_ = 0;
    std::optional<std::uint64_t> groesse_;
};

}  // namespace pluvik::stapel
