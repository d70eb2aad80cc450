#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/eingabe_fehler.h"

// Inputs in the wrong form: JSON Lines given as one document, a JSON array of cases, CSV, UTF-16,
// a file saved in Latin-1. Looked at only once a document has failed, so that a good one costs
// nothing; the error then says what the input looks like and what to do instead.
namespace pluvik::io {

// Where the failed document came from: the name results give it, and its line when it is one
// line of JSON Lines (0 for a whole document).
struct EingabeOrt {
    const std::string& datei;
    std::size_t zeile = 0;
};

// The clearer error for the document that failed with fehler, or none when it looks like nothing
// in particular.
std::optional<EingabeFehler> erkenneFormat(std::string_view dokument, const EingabeFehler& fehler,
                                           const EingabeOrt& ort);

// UTF-16 or UTF-32: a byte order mark, or the zero bytes of ASCII characters in two or four bytes.
// Gives the encoding's name.
std::optional<std::string_view> breiteKodierung(std::string_view text);

// A line standing for the start of a document a pretty-printer spreads over lines ("{" or "["
// alone), which a line of JSON Lines never is.
bool istDokumentAnfang(std::string_view zeile);

// How deep the brackets of JSON text are open, line after line, brackets inside strings not
// counted; for finding where a document spread over lines ends.
class KlammerTiefe {
public:
    void lies(std::string_view zeile);
    std::size_t tiefe() const { return tiefe_; }

private:
    std::size_t tiefe_ = 0;
    bool imText_ = false;
    bool maskiert_ = false;
};

// The error of lines von..bis of a JSON Lines input that together are one JSON document; none when
// they are not (text holds them, with their newlines).
std::optional<EingabeFehler> mehrzeiligesDokument(std::string_view text, const std::string& datei, std::size_t von,
                                                  std::size_t bis);

// How a line of JSON Lines looks when it cannot be JSON: in UTF-16 or UTF-32 (zero bytes), or CSV;
// json for anything else.
enum class ZeilenFormat { json, breit, csv };
ZeilenFormat zeilenFormat(std::string_view zeile);

// The error of lines von..bis of an input, all of the format of the first of them.
EingabeFehler fremdeZeilen(std::string_view ersteZeile, const std::string& datei, std::size_t von, std::size_t bis);

}  // namespace pluvik::io
