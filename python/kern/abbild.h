#pragma once

// Python.h first, as CPython asks.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "io/json_dokument.h"

namespace pluvik::kern {

// One value, name or bracket of a case given as a dict, in document order.
struct Knoten {
    enum class Art : std::uint8_t {
        objektAnfang,
        objektEnde,
        listeAnfang,
        listeEnde,
        schluessel,
        text,
        ganzzahl,
        grosseGanzzahl,
        kommazahl,
        wahrheitswert,
        null,
        zuTief,
    };
    explicit Knoten(Art a) : art(a) {}

    Art art;
    // schluessel, text: the bytes are Latin-1 with characters beyond ASCII (the str's own data),
    // still to be made UTF-8 for the reader; else they are UTF-8.
    bool latin1 = false;
    // schluessel, text: the bytes are the characters, one byte each (ASCII or Latin-1).
    bool einByte = false;
    // schluessel, text: objekt is an exact str whose bytes (ASCII or Latin-1) are its characters,
    // so a result holding the same characters may take the object itself.
    bool wiederverwendbar = false;
    std::size_t laenge = 0;
    union {
        const char* daten = nullptr;  // schluessel, text, kommazahl
        std::int64_t ganzzahl;
        std::uint64_t grosseGanzzahl;
        bool wahr;
    };
    // schluessel, text: the str the bytes lie in, held until gibFrei.
    PyObject* objekt = nullptr;

    std::string_view bytes() const { return {daten, laenge}; }
};

// A case given as a dict, taken apart under the GIL into what the reader needs, so that the case
// can be read on another thread without the GIL: the strs are held and read in place, nothing is
// copied. Reused from case to case (the room stays).
class Abbild {
public:
    // With the GIL: the dict's walk, names as json.dumps writes them. False with a Python error
    // set (a value no JSON has); what was held so far stays held until gibFrei.
    bool bilde(PyObject* dict, std::size_t maxTiefe);
    // With the GIL: lets go of every str and empties the image.
    void gibFrei();

    // Any thread: hands the reader every event in order, false as soon as one answers false.
    // umgewandelt takes the UTF-8 of Latin-1 texts (its room is reused).
    bool liefere(io::DokumentAufbau& aufbau, std::string& umgewandelt) const;

    const std::vector<Knoten>& knoten() const { return knoten_; }

private:
    class Wanderung;

    std::vector<Knoten> knoten_;
    std::size_t latin1Bytes_ = 0;           // of all Latin-1 texts, for the room of their UTF-8
    std::forward_list<std::string> texte_;  // literals and names the walk made itself
};

}  // namespace pluvik::kern
