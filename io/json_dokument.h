#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/abhilfe.h"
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

// One member of the document's "felder" object. A case has thousands of them and their values are
// scalars, so they go to the case as they are read instead of into a tree.
struct JsonFeld {
    std::string_view name;
    JsonWert::Art art = JsonWert::Art::null;
    // text: its bytes as written; numbers: their literal; containers: empty.
    std::string_view text;
    std::int64_t ganzzahl = 0;
    std::uint64_t grosseGanzzahl = 0;
    // The name stays valid for the whole read (else only during the call).
    bool nameBleibt = true;
};

// Takes the members of the document's first "felder" object one by one, in document order. The
// texts of a JsonFeld are valid during the call only.
class FeldEmpfaenger {
public:
    virtual void feld(const JsonFeld& feld) = 0;

protected:
    ~FeldEmpfaenger() = default;
};

// Builds a case document from the events of a reader: the JSON parser, or a walk over values that
// are already in memory. Everything but the members of the root's first object "felder" goes into
// the tree; those go to the FeldEmpfaenger as they come (without one, "felder" is a member like any
// other). Each event gives a complete text, key or literal; an event that goes past a limit
// answers false, with grenzFehler saying which, and the reader stops. A name passed to schluessel
// must stay valid until the next schluessel or the end; bleibt says that it stays valid for the
// whole read.
class DokumentAufbau {
public:
    DokumentAufbau(const Grenzen& grenzen, FeldEmpfaenger* felder);

    bool objektAnfang();
    bool objektEnde();
    bool listeAnfang();
    bool listeEnde();
    // The members of "felder" take the short way, inline: a case has thousands of them.
    bool schluessel(std::string_view name, bool bleibt = true) {
        if (!passt(name, "Text")) return false;
        if (!direktImFeldObjekt()) return schluesselImBaum(name);
        feldName_ = name;
        feldNameBleibt_ = bleibt;
        return true;
    }
    bool text(std::string_view text) {
        if (!passt(text, "Text")) return false;
        if (!direktImFeldObjekt()) return textImBaum(text);
        return fuegeFeldAn(JsonWert::Art::text, text, 0, 0);
    }
    bool ganzzahl(std::int64_t wert, std::string_view literal) {
        if (!passt(literal, "Zahl")) return false;
        if (!direktImFeldObjekt()) return ganzzahlImBaum(wert, literal);
        return fuegeFeldAn(JsonWert::Art::ganzzahl, literal, wert, 0);
    }
    bool grosseGanzzahl(std::uint64_t wert, std::string_view literal);
    bool kommazahl(std::string_view literal);
    bool wahrheitswert(bool wert);
    bool null();

    // Past a limit: how ("Text länger als ...", "mehr als ... JSON-Werte"), and the option that sets it.
    std::string grenzFehler;
    Abhilfe grenzAbhilfe = Abhilfe::keine;
    // The document, once its last event is in.
    JsonWert wurzel;

    // A text, key or number literal ("Text", "Zahl") past --max-value: false with grenzFehler.
    [[gnu::cold, gnu::noinline]] bool zuLang(const char* was);
    // Values nested deeper than --max-depth, for readers that do not count the depth themselves.
    [[gnu::cold, gnu::noinline]] bool zuTief();

private:
    bool imFeldObjekt() const;
    // Reading the flat fields' own members (not inside one of their values).
    bool direktImFeldObjekt() const { return imFeldObjekt_ && offen_.size() == 1; }
    // The root's member whose value is being read is named "felder".
    bool felderDerWurzel() const;
    bool oeffne(JsonWert::Art art);
    bool schliesse();
    // A new value in its place in the tree: the root, a member of the open object (named by the
    // key read last) or an element of the open list.
    JsonWert& neuerWert(JsonWert::Art art);
    bool schluesselImBaum(std::string_view name);
    bool textImBaum(std::string_view text);
    bool ganzzahlImBaum(std::int64_t wert, std::string_view literal);
    // A field's text or integer, straight to the FeldEmpfaenger.
    bool fuegeFeldAn(JsonWert::Art art, std::string_view text, std::int64_t ganzzahl, std::uint64_t grosseGanzzahl) {
        if (++werte_ > grenzen_.maxWerte() || felder_ >= grenzen_.maxFelder) [[unlikely]]
            return zuVieleFelder();
        empfaenger_->feld(JsonFeld{feldName_, art, text, ganzzahl, grosseGanzzahl, feldNameBleibt_});
        ++felder_;
        return true;
    }
    [[gnu::cold, gnu::noinline]] bool zuVieleFelder();
    // One more value, within the limits; schonImObjekt: a container closing, which stands in its
    // object since it was opened.
    bool zaehleWert(bool schonImObjekt = false);
    [[gnu::cold, gnu::noinline]] bool zuViele(const std::string& was);
    bool passt(std::string_view s, const char* was) {
        if (s.size() <= grenzen_.maxWert) [[likely]]
            return true;
        return zuLang(was);
    }

    // Open containers, innermost last, each where it stands in the tree: a container's parent gets
    // no other value while it is open, so the places hold.
    std::vector<JsonWert*> offen_;
    // The name of the member whose value comes next.
    std::string schluessel_;
    // A list or object given as a field's value, while it is read.
    JsonWert feldWert_;
    const Grenzen& grenzen_;
    FeldEmpfaenger* empfaenger_;
    std::size_t werte_ = 0;
    std::size_t felder_ = 0;
    // Only the first "felder" object is read flat (a second one is a duplicate member the case
    // reader refuses).
    bool imFeldObjekt_ = false;
    bool felderGesehen_ = false;
    std::string_view feldName_;
    bool feldNameBleibt_ = true;
};

// A case document's tree (without the members of "felder" when they went to a FeldEmpfaenger).
struct JsonFallDokument {
    JsonWert wurzel;
};

// Parses the document into aufbau's events. Throws EingabeFehler "QUELLE:LINE:COLUMN: kein gültiges
// JSON: REASON"; LINE counts from ersteZeile (a line of JSON Lines is read as a document of its own).
// A document past one of the limits (depth, values, fields, length of a text) is
// "QUELLE:LINE:COLUMN: WHAT" with the limit's option as its remedy.
void parseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile, const Grenzen& grenzen,
                   DokumentAufbau& aufbau);

// The same into a tree, the fields to felder as they come (none: into the tree as well).
JsonFallDokument leseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile = 1,
                              const Grenzen& grenzen = {}, FeldEmpfaenger* felder = nullptr);

// 1-based line and column (in characters) of a byte offset.
std::pair<std::size_t, std::size_t> zeileUndSpalte(std::string_view dokument, std::size_t offset);

}  // namespace pluvik::io
