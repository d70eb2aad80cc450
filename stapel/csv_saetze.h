#pragma once

#include <cstdint>
#include <string>

// The records of a CSV report (io/csv_bericht.h) read back, for a batch that goes on where an
// earlier run stopped: where each record lies and its first cell, the source it belongs to.
namespace pluvik::stapel {

struct CsvSatz {
    std::uint64_t anfang = 0;  // the byte offset of its first byte
    std::uint64_t ende = 0;    // the offset just after its CR LF
    std::string ersteZelle;    // as written, quotes included; empty when it is longer than 64 KiB
};

class CsvSaetze {
public:
    // Throws io::EingabeFehler "PATH: nicht lesbar: REASON".
    explicit CsvSaetze(const std::string& pfad);
    ~CsvSaetze();
    CsvSaetze(const CsvSaetze&) = delete;
    CsvSaetze& operator=(const CsvSaetze&) = delete;

    // The next whole record (ended by CR LF outside quotes); false at the end, also when the file
    // ends inside a record. Throws io::EingabeFehler on a read error.
    bool naechster(CsvSatz& satz);

private:
    bool fuelle();

    std::string pfad_;
    int fd_ = -1;
    std::string puffer_;
    std::size_t anfang_ = 0;
    std::size_t ende_ = 0;
    std::uint64_t gelesen_ = 0;  // the offset of puffer_[anfang_]
};

}  // namespace pluvik::stapel
