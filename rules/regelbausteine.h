#pragma once

#include <initializer_list>
#include <string_view>

#include "rules/beschreibung.h"
#include "rules/kurze_liste.h"
#include "rules/regel_kontext.h"

// The shapes of rules on the presence of fields (at Zeile 01, Instanz 00001) that recur across the
// catalogue. Each checks its row with pruefe and tells the registry with beschreibe where it
// reports and which further fields it reads.
namespace pluvik {

// Two fields that must not both be given: reported at both, first the first.
struct Ausschluss {
    std::string_view erstes;
    std::string_view zweites;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// The same, asked of the case itself (hatFeld) and reported straight to the collector.
struct AusschlussAmFall {
    std::string_view erstes;
    std::string_view zweites;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Fields to be given all together or not at all: when some but not all are present, reported at
// each field that is present at the moment of its report.
struct AlleOderKeines {
    KurzeListe<std::string_view, 4> felder;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A field that may only be given together with another one: reported at the field.
struct Voraussetzung {
    std::string_view feld;
    std::string_view benoetigt;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Fields of which at least one must be given (asked in order, until one is): reported about the
// declaration as a whole.
struct Pflichtangabe {
    KurzeListe<std::string_view, 2> felder;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A given field whose text is not exactly five digits: reported at the field.
struct FuenfZiffern {
    std::string_view feld;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A field allowed only when the case's getAngabeB, read as a number, has this value; getAngabeB
// is asked only for a given field. Reported at the field.
struct NurBeiAngabeB {
    std::string_view feld;
    int angabeB;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A given field whose value lies outside 0 to 100: reported at the field.
struct Prozentsatz {
    std::string_view feld;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Reports at each listed field present at the moment of its report.
void meldeVorhandene(const Feldzugriff& lauf, std::initializer_list<std::string_view> felder, int fehler);

}  // namespace pluvik
