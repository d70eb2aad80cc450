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
// is given (standard output or -o), otherwise into a stream.
//
// Every write ends at the end of a line: a text comes whole (a result's lines, each ended by
// "\n"), and a block holds whole texts. So whatever stops the command, a reader of the output, or
// a resumed batch, finds whole lines, and after SIGKILL at most the last one cut (by the write
// in progress).
class ErgebnisPuffer {
public:
    static constexpr std::size_t blockGroesse = std::size_t{1} << 20;

    // fd < 0: into strom. zeilenweise: every text is written at once (a terminal, or trace lines on
    // stderr that should stay next to their results).
    ErgebnisPuffer(int fd, std::ostream& strom, bool zeilenweise);
    ErgebnisPuffer(const ErgebnisPuffer&) = delete;
    ErgebnisPuffer& operator=(const ErgebnisPuffer&) = delete;

    // text: whole lines, the last ended by "\n". Throws AusgabeFehler when a block cannot be written.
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
