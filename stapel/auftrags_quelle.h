#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stapel/auftrag.h"

namespace pluvik::stapel {

// Hands out a batch's jobs in input order.
class AuftragsQuelle {
public:
    virtual ~AuftragsQuelle() = default;
    // The next job into auftrag, overwriting all of it but keeping the room of its texts; false at
    // the end. An input that cannot be read becomes a job carrying its lesefehler, and the source
    // goes on with the next input.
    virtual bool naechster(Auftrag& auftrag) = 0;
    std::optional<Auftrag> naechster() {
        Auftrag auftrag;
        if (!naechster(auftrag)) return std::nullopt;
        return auftrag;
    }
    // True when the next job waits for input that has not arrived yet (a pipe that is quiet for
    // now, or standard input still to be read as a whole), so that whoever asks for it should
    // first pass on every result it holds.
    virtual bool wartetAufEingabe() { return false; }
    virtual Umfang umfang() const = 0;
    // True once naechster has answered false for a stop (stapel/anhalten.h) before the inputs ended.
    virtual bool vorzeitigBeendet() const { return false; }
};

// The input error of a line longer than maxZeile bytes, as its result line and stderr give it.
io::EingabeFehler zeileZuLangFehler(const Auftrag& auftrag, std::size_t maxZeile);
std::string zeileZuLang(const Auftrag& auftrag, std::size_t maxZeile);
// "QUELLE: Stapel größer als GRENZE Bytes" with --max-batch as its remedy: a batch past its limit,
// QUELLE where it went past it (zeile its line, 0 when none), folge what that means for the rest.
io::EingabeFehler stapelZuGrossFehler(const std::string& quelle, std::uint64_t grenze, std::size_t zeile = 0,
                                      std::string_view folge = {});

struct Benennung {
    std::string standardEingabe = "-";  // the name results give "-"
    std::size_t ersteZeile = 1;         // the number of each input's first line
};

// One job per file, read by whoever checks it; umfang counts files. Waits for input before a job
// that reads standard input. After a stop (stapel/anhalten.h) no more jobs.
std::unique_ptr<AuftragsQuelle> dateiAuftraege(std::vector<std::string> dateien, Benennung benennung);

// One job per non-blank line of each input in turn (lines of blanks, tabs or a carriage return
// alone are skipped but counted); a line longer than maxZeile bytes is a job with lesefehler, and
// so is a document spread over lines or an input in UTF-16 (stapel/format_erkennung_zeilen.h);
// umfang counts bytes. The inputs together may hold maxStapel bytes: the line that does not end
// within them is a last job, named by its input, with the lesefehler of stapelZuGrossFehler, and
// no input is read further. After a stop (stapel/anhalten.h) no more jobs; a line begun is dropped.
std::unique_ptr<AuftragsQuelle> zeilenAuftraege(std::vector<std::string> dateien, Benennung benennung,
                                                std::size_t maxZeile,
                                                std::uint64_t maxStapel = std::numeric_limits<std::uint64_t>::max());

}  // namespace pluvik::stapel
