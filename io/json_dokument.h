#pragma once

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/grenzen.h"

namespace pluvik::io {

struct JsonMitglied;

// A JSON value as read, with object members in document order and duplicate names kept, so that
// the case reader can refuse duplicates and name them.
struct JsonWert {
    enum class Art { objekt, liste, text, ganzzahl, grosseGanzzahl, kommazahl, wahrheitswert, null };

    Art art = Art::null;
    // text: its bytes as written (UTF-8 not yet checked); numbers: their literal.
    std::string text;
    std::int64_t ganzzahl = 0;
    // grosseGanzzahl: above the 64-bit signed range.
    std::uint64_t grosseGanzzahl = 0;
    bool wahrheitswert = false;
    std::vector<JsonMitglied> mitglieder;
    std::vector<JsonWert> elemente;
};

struct JsonMitglied {
    std::string name;
    JsonWert wert;
};

// One member of the document's "felder" object, kept flat: a case has thousands of them and
// their values are scalars, so a tree of JsonWert per field would cost more than the validation.
// The texts are views of the document where they stand there as they read, else of the
// document's own copies (JsonFallDokument::kopien).
struct JsonFeld {
    std::string_view name;
    JsonWert::Art art = JsonWert::Art::null;
    // text: its bytes as written; numbers: their literal; containers: empty.
    std::string_view text;
    std::int64_t ganzzahl = 0;
    std::uint64_t grosseGanzzahl = 0;
};

// A case document: the tree of everything but the members of the first object given as the
// root's member "felder", which are in felder (the tree holds that object, empty). Valid as
// long as the text read.
struct JsonFallDokument {
    JsonWert wurzel;
    std::vector<JsonFeld> felder;
    // Texts of fields that were written with escapes; a list never moves what it holds, and an
    // empty one allocates nothing.
    std::forward_list<std::string> kopien;
};

// Throws EingabeFehler "QUELLE:LINE:COLUMN: kein gültiges JSON: REASON"; LINE counts from ersteZeile
// (a line of JSON Lines is read as a document of its own). A document past one of the limits
// (depth, values, fields, length of a text) is "QUELLE:LINE:COLUMN: WHAT" with the limit's option
// as its remedy.
JsonFallDokument leseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile = 1,
                              const Grenzen& grenzen = {});

// 1-based line and column (in characters) of a byte offset.
std::pair<std::size_t, std::size_t> zeileUndSpalte(std::string_view dokument, std::size_t offset);

}  // namespace pluvik::io
