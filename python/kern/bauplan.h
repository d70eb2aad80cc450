#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/ergebnis_band.h"
#include "python/kern/abbild.h"
#include "python/kern/namensvorrat.h"

namespace pluvik::kern {

// One step of building a result's Python objects.
struct Bauteil {
    enum class Art : std::uint8_t {
        objekt,           // a dict of laenge members
        liste,            // a list of laenge items
        ende,             // of the innermost dict or list
        name,             // the next member's name, from the name store
        vorhandenerName,  // the next member's name: objekt, a str of the case
        utf8Name,         // the next member's name, with characters beyond Latin-1
        text,             // one byte a character, ASCII or (latin1) Latin-1
        utf8Text,         // characters beyond Latin-1
        vorhandenerText,  // objekt, a str of the case with the same characters
        zahl,             // an integer within 64 bits
        grosseZahl,       // an integer's digits, with a NUL after them
        null,
        wahr,
        falsch,
    };
    explicit Bauteil(Art a) : art(a) {}

    Art art;
    bool latin1 = false;
    std::size_t laenge = 0;
    union {
        const char* daten = nullptr;
        long long zahl;
        PyObject* objekt;
    };
    std::uint64_t hash = 0;  // name

    std::string_view zeichen() const { return {daten, laenge}; }
};

// A result's objects as steps, worked out from the writer's band on the checking thread, without
// the GIL, so that the thread holding it only makes objects: each dict and list made at its size,
// each text made in one step from its characters, names taken from the name store, and the echoed
// fields whose key and value the case already holds as strs taken from the case itself. The band
// and the image must outlive the plan. Reused from case to case (the room stays).
class Bauplan {
public:
    // Any thread. abbild: the case's dict as read (none: the case came as JSON text).
    void plane(const io::ErgebnisBand& band, const Abbild* abbild);
    // With the GIL: the result's dict; nullptr with a Python error set.
    PyObject* baue(Namensvorrat& namen) const;

    const std::vector<Bauteil>& teile() const { return teile_; }

private:
    struct Offen {
        std::size_t teil;
        bool objekt;
        bool felder;  // the root's "felder"
    };
    // An echoed field of the case's own dict: the knots of its key and value.
    struct EigenesFeld {
        std::size_t schluessel;
        std::size_t wert;
    };

    void oeffne(Bauteil::Art art);
    void zaehle();
    void name(std::string_view t, bool ausLatin1);
    void wert(std::string_view t, bool ausLatin1);
    void roh(std::string_view t);
    // The step of a text from the band: its characters as one byte each where it has none beyond
    // Latin-1, else its UTF-8.
    Bauteil text(std::string_view t, bool ausLatin1);
    void sammleEigeneFelder(const Abbild& abbild);
    const Knoten* eigenerSchluessel(std::string_view t);

    std::vector<Bauteil> teile_;
    std::string puffer_;  // texts made Latin-1, big integers' digits
    std::vector<Offen> offen_;
    bool nameDa_ = false;
    std::string_view letzterName_;
    const Abbild* abbild_ = nullptr;
    std::vector<EigenesFeld> eigene_;
    std::size_t naechstesEigenes_ = 0;
    const Knoten* eigenerWert_ = nullptr;  // of the key just taken from the case
};

}  // namespace pluvik::kern
