#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace pluvik::cli {

// The service's lines for stderr, from every thread: a notice is written at once; the access
// lines, one per request, gather in a buffer that a thread of its own writes in blocks, at the
// latest `frist` after the first one. (One write(2) per line under a lock every thread shares
// cost the service a third of its requests per second at 8 threads.) A quarter of `grenze` wakes
// the writer early; a buffer that has reached `grenze` while the writer still writes the last
// block holds the next line back, so a slow stderr slows the service down instead of filling its
// memory. Lines keep their order and are never cut into each other.
// Nowhere to write to (a closed stderr): the block is dropped and the service goes on.
class ZeilenAusgabe {
public:
    explicit ZeilenAusgabe(int fd, std::chrono::milliseconds frist = std::chrono::milliseconds(50),
                           std::size_t grenze = std::size_t{4} << 20);
    // Writes what is left.
    ~ZeilenAusgabe();
    ZeilenAusgabe(const ZeilenAusgabe&) = delete;
    ZeilenAusgabe& operator=(const ZeilenAusgabe&) = delete;

    void hinweis(std::string_view zeile) { haengeAn(zeile, true); }
    void zugriff(std::string_view zeile) { haengeAn(zeile, false); }

private:
    void haengeAn(std::string_view zeile, bool sofort);
    void laufe();
    void schreibe(const std::string& block) const;

    const int fd_;
    const std::chrono::milliseconds frist_;
    const std::size_t grenze_;
    std::mutex mutex_;
    std::condition_variable arbeit_;  // for the writer: a notice, a full buffer, a first line, the end
    std::condition_variable platz_;   // for the lines held back: the buffer was taken
    std::string puffer_;
    bool sofort_ = false;
    bool ruht_ = false;  // the writer waits for a first line, without a deadline
    bool ende_ = false;
    std::thread schreiber_;
};

}  // namespace pluvik::cli
