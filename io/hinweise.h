#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "io/befund.h"
#include "quor/data/daten_service.h"
#include "quor/data/steuerfall.h"

// Notices for input values the format letter of their field cannot read. The plug-in's formal
// check never reports; it normalises the values of some letters before 2008 and leaves the rest to
// the rules, which read a whole-number field holding "60.000,00" as 60. What each letter accepts:
//   G M N O U   a whole number: an optional sign and digits, surrounding blanks allowed ("007",
//               "-5", " 42 "); not "60 000", "60.000", "1e5", "abc"
//   % F P R S V a decimal number: as above, with at most one "," or "." followed by digits
//               ("12,50", "-0.5"); not "1.234,56", "12,", "abc"
//   any other   any text
// The empty text fits every letter; a field without a line in the table has no format.
namespace pluvik::io {

enum class Formatart { text, ganzzahl, dezimal };

Formatart formatart(char buchstabe);

// True when the value fits the letter as described above.
bool passtZumFormat(char buchstabe, std::string_view wert);

// The field-format table in force, as the notices read it; one object for a whole run, shared
// by its threads.
class Feldformate {
public:
    explicit Feldformate(std::shared_ptr<const quor::data::FeldformatTabelle> tabelle);
    // The bundled table.
    static const Feldformate& standard();

    // The letter of the Feldkennung, ' ' for a field the table does not know.
    char buchstabe(std::string_view feldkennung) const;
    const quor::data::FeldformatTabelle& tabelle() const { return *tabelle_; }
    std::uint64_t nummer() const { return nummer_; }

private:
    std::shared_ptr<const quor::data::FeldformatTabelle> tabelle_;
    // Tells tables apart for the lookups each thread keeps, even one at the address of another.
    std::uint64_t nummer_;
};

// True for a date "TT.MM.JJJJ" that exists; for a period "TT.MM-TT.MM" whose two days exist in the
// year.
bool gibtEsDatum(std::string_view text);
bool gibtEsZeitraum(std::string_view text, int jahr);

// Every field of the case whose value as given does not fit its letter, in field order (fields
// the run created are not looked at); then each date or period field of the catalogue
// (rules/datumsfelder.h) at Zeile 01, Instanz 1 that holds a text which is no date or period of
// its form, or none that exists ("31.02.2006", "01.02-31.02"; periods in the case's year).
std::vector<Hinweis> findeHinweise(const quor::data::QuorSteuerFallBase& fall, const Feldformate& formate);

}  // namespace pluvik::io
