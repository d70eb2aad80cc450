#pragma once

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pluvik::cli {

// The results could not be written; the text is the line for stderr (without "pluvik: ").
class AusgabeFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Collects result text and writes it in blocks of about blockGroesse bytes: a system call per
// result line would cost more than the line. Straight to a file descriptor with write(2) when one
// is given (standard output), otherwise into a stream.
class ErgebnisPuffer {
public:
    static constexpr std::size_t blockGroesse = std::size_t{1} << 20;

    // fd < 0: into strom. zeilenweise: every text is written at once (a terminal, or trace lines on
    // stderr that should stay next to their results).
    ErgebnisPuffer(int fd, std::ostream& strom, bool zeilenweise);
    ErgebnisPuffer(const ErgebnisPuffer&) = delete;
    ErgebnisPuffer& operator=(const ErgebnisPuffer&) = delete;

    // Throws AusgabeFehler when a block cannot be written.
    void schreibe(std::string_view text);
    // Writes everything buffered. Throws AusgabeFehler.
    void leere();

private:
    void gibAus(std::string_view text);

    int fd_;
    std::ostream& strom_;
    bool zeilenweise_;
    std::string puffer_;
};

}  // namespace pluvik::cli
