#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/ergebnis_band.h"
#include "python/kern/leser.h"
#include "python/kern/namensvorrat.h"

namespace pluvik::kern {

// One step of building a result's Python objects: small, since it goes from a checking thread's
// cache to the calling thread's.
struct Bauteil {
    enum class Art : std::uint8_t {
        objekt,       // a dict of laenge members
        kopie,        // the same: a copy of the case's own "felder" while it is unchanged, and then
                      // the next index steps are left out
        flicken,      // the next laenge steps only after a copy: the members whose value differs
        liste,        // a list of laenge items
        ende,         // of the innermost dict or list
        name,         // the next member's name, from the name store
        utf8Name,     // the next member's name, with characters beyond Latin-1
        eigenerName,  // the next member's name: the str of the case's own field index (while
                      // its "felder" is unchanged, else as name)
        text,         // one byte a character, ASCII or (latin1) Latin-1
        utf8Text,     // characters beyond Latin-1
        eigenerText,  // the value str of the case's own field index, with the same characters
                      // (while its "felder" is unchanged, else as text)
        zahl,         // an integer within 64 bits
        grosseZahl,   // an integer's digits, with a NUL after them
        null,
        wahr,
        falsch,
    };
    Bauteil() = default;
    explicit Bauteil(Art a) : art(a) {}

    Art art = Art::null;
    bool latin1 = false;
    std::uint32_t laenge = 0;
    union {
        std::uint64_t hash = 0;  // name, eigenerName: for the name store, worked out here
        std::uint32_t index;     // eigenerName, eigenerText, kopie
    };
    union {
        const char* daten = nullptr;
        long long zahl;
    };

    std::string_view zeichen() const { return {daten, laenge}; }
};

// A result's objects as steps, worked out from the writer's band on the checking thread, without
// the GIL, so that the thread holding it only makes objects: each dict and list made at its size,
// each text made in one step from its characters, names taken from the name store, the echoed
// fields' keys and values taken from the case's own strs where they are the same, and the whole
// "felder" copied from the case's when the result echoes all of its fields first, in their order.
// The band and the case's own fields must outlive the plan. Reused from case to case (the room
// stays).
class Bauplan {
public:
    // Any thread. eigene: the case's own fields (none: the case came as JSON text).
    void plane(const io::ErgebnisBand& band, const EigeneFelder* eigene);
    // With the GIL: the result's dict; nullptr with a Python error set.
    PyObject* baue(Namensvorrat& namen) const;

private:
    struct Offen {
        std::size_t teil;
        bool objekt;
    };

    Bauteil& neu(Bauteil::Art art) { return teile_.emplace_back(art); }
    bool imObjekt() const { return !offen_.empty() && offen_.back().objekt; }
    // Directly in the root's "felder" (not in one of its values).
    bool inFeldern() const { return felderTeil_ != 0 && offen_.size() == 2 && offen_.back().teil == felderTeil_; }
    void oeffne(Bauteil::Art art);
    void schliesse();
    void zaehle();
    void name(std::string_view t, bool ausLatin1);
    void wert(std::string_view t, bool ausLatin1);
    void roh(std::string_view t);
    // The step of a text from the band: its characters as one byte each where it has none beyond
    // Latin-1, else its UTF-8.
    void text(Bauteil& b, std::string_view t, bool ausLatin1);
    // The case's own field with this key, looked for a little ahead of the last one found; keins
    // without one.
    std::size_t eigenesFeld(std::string_view t);
    void schliesseFelder();

    static constexpr std::size_t keins = static_cast<std::size_t>(-1);

    std::vector<Bauteil> teile_;
    std::string puffer_;  // texts made Latin-1, big integers' digits
    std::vector<Offen> offen_;
    bool nameDa_ = false;
    std::string_view letzterName_;

    // The echoed fields (the root's "felder") and the case's own.
    const EigeneFelder* eigene_ = nullptr;
    std::size_t felderTeil_ = 0;  // its step, while it is open (else 0)
    bool felderGesehen_ = false;
    std::size_t naechstesEigenes_ = 0;      // the next own field not yet found
    std::size_t eigenerWert_ = keins;       // the own field of the key just found
    bool inFolge_ = false;                  // every key so far was the next own one, each the case's str
    std::size_t inFolgeTeile_ = 0;          // the steps of those
    std::vector<std::size_t> andereWerte_;  // their value steps that are not the case's own
};

}  // namespace pluvik::kern
