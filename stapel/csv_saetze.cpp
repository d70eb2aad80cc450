#include "stapel/csv_saetze.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "io/eingabe_fehler.h"
#include "io/systemfehler.h"

namespace pluvik::stapel {

namespace {

constexpr std::size_t pufferGroesse = 1 << 16;
constexpr std::size_t laengsteZelle = 1 << 16;

}  // namespace

CsvSaetze::CsvSaetze(const std::string& pfad) : pfad_(pfad), puffer_(pufferGroesse, '\0') {
    fd_ = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw io::EingabeFehler(pfad + ": nicht lesbar: " + io::systemFehlerText(errno));
}

CsvSaetze::~CsvSaetze() { ::close(fd_); }

bool CsvSaetze::fuelle() {
    while (true) {
        const ssize_t n = ::read(fd_, puffer_.data(), puffer_.size());
        if (n > 0) {
            anfang_ = 0;
            ende_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) return false;
        if (errno != EINTR) throw io::EingabeFehler(pfad_ + ": nicht lesbar: " + io::systemFehlerText(errno));
    }
}

// The writer quotes a cell that holds ';', '"', CR or LF and doubles its quotes, so a quote
// toggles "inside a cell" (a doubled one twice) and only a CR LF outside ends the record.
bool CsvSaetze::naechster(CsvSatz& satz) {
    satz.anfang = gelesen_;
    satz.ersteZelle.clear();
    bool innen = false;
    bool ersteZelleFertig = false;
    bool zuLang = false;
    char vorher = '\0';
    while (true) {
        if (anfang_ == ende_ && !fuelle()) return false;
        const char c = puffer_[anfang_++];
        ++gelesen_;
        if (c == '"') innen = !innen;
        if (!innen && vorher == '\r' && c == '\n') {
            satz.ende = gelesen_;
            // A record of one cell: its CR was taken for the cell's.
            if (!ersteZelleFertig && !satz.ersteZelle.empty()) satz.ersteZelle.pop_back();
            if (zuLang) satz.ersteZelle.clear();
            return true;
        }
        if (!innen && c == ';') ersteZelleFertig = true;
        if (!ersteZelleFertig) {
            if (satz.ersteZelle.size() < laengsteZelle)
                satz.ersteZelle += c;
            else
                zuLang = true;
        }
        vorher = c;
    }
}

}  // namespace pluvik::stapel
