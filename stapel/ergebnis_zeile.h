#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A result line of pluvik check --jsonl read back, for a batch that goes on where an earlier run
// stopped: what the summary counts, and the source to match it with its line.
namespace pluvik::stapel {

struct GelesenesErgebnis {
    std::string quelle;              // "FILE:LINE"
    bool eingabeFehler = false;      // {"quelle", "fehler"}: the line could not be used
    int ergebnis = -1;               // the plug-in's code
    std::vector<int> fehlernummern;  // of "meldungen", in order
    std::size_t hinweise = 0;        // entries of "hinweise"
};

// False for anything but such a line: not JSON, not an object, without a text "quelle", or with
// neither an integer "ergebnis" nor a text "fehler". Reads the members it needs and walks past
// the rest (the echoed fields are most of a line) without building them.
bool leseErgebnisZeile(std::string_view zeile, GelesenesErgebnis& ergebnis);

}  // namespace pluvik::stapel
