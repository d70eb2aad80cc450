#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "quor/data/pruef_ergebnis.h"
#include "rules/codelisten.h"
#include "rules/kurze_liste.h"

// What a row of the catalogue reads and where it reports: data only, for the registry's readers.
namespace pluvik {

// A field a row reads or reports at: a Feldkennung at the Zeilen von to bis (Instanz 00001; Zeile 0
// to 0 is any Zeile and Instanz, as the case's hatFeld takes 0 and 0), or a member of the case's
// header data ("fall.vorsatzCode").
struct Feldstelle {
    std::string_view name;
    int zeileVon = 1;
    int zeileBis = 1;

    constexpr Feldstelle() = default;
    constexpr Feldstelle(const char* name) : name(name) {}
    constexpr Feldstelle(std::string_view name, int zeileVon = 1, int zeileBis = 1)
        : name(name), zeileVon(zeileVon), zeileBis(zeileBis) {}

    constexpr bool istKopfangabe() const { return name.starts_with("fall."); }
    constexpr bool operator==(const Feldstelle&) const = default;
};
constexpr Feldstelle inZeilen(std::string_view feld, int von, int bis) { return {feld, von, bis}; }
constexpr Feldstelle inZeile(std::string_view feld, int zeile) { return {feld, zeile, zeile}; }

// Where a report lands. A field named without qualifier is always reported; one marked
// nurWennVorhanden only where it is present, asked again at the report. The empty name is the
// declaration as a whole ("???????", Zeile "??", Instanz "?????").
struct Meldeort {
    Feldstelle stelle;
    bool nurWennVorhanden = false;

    constexpr Meldeort() = default;
    constexpr Meldeort(const char* feld) : stelle(feld) {}
    constexpr Meldeort(std::string_view feld) : stelle(feld) {}
    constexpr Meldeort(Feldstelle stelle, bool nurWennVorhanden = false)
        : stelle(stelle), nurWennVorhanden(nurWennVorhanden) {}

    constexpr bool gesamteErklaerung() const { return stelle.name.empty(); }
    constexpr bool operator==(const Meldeort&) const = default;
};
constexpr Meldeort wennVorhanden(Feldstelle stelle) { return {stelle, true}; }
inline constexpr Meldeort anGesamterErklaerung{Feldstelle(std::string_view()), false};

enum class CodeAnlass {
    ausserhalb,  // fires when the code is not in the list: the list holds the allowed codes
    innerhalb,   // fires when the code is in the list: the list holds the forbidden codes
};

// A rule that compares a code with a list: the list, the field the code comes from, and when the
// rule fires.
struct Codebezug {
    const Codeliste* liste = nullptr;
    std::string_view codefeld;
    CodeAnlass anlass = CodeAnlass::ausserhalb;
};
constexpr Codebezug codeIn(const Codeliste& liste, CodeAnlass anlass, std::string_view codefeld = "4000501") {
    return {&liste, codefeld, anlass};
}

// A row's description with room for N entries per list. meldet: every report position, in report
// order. liest: the fields the condition reads besides the reported ones, or, in the registry's
// answer, all of them with the reported ones first.
template <std::size_t N>
struct BeschreibungMit {
    // The collector operation of the reports: addFeldlistenFehler (also for meldeFehler),
    // addFeldFehler, or addFehler for a report about the whole case, which has no position.
    quor::data::MeldungsArt art = quor::data::MeldungsArt::feldliste;
    KurzeListe<Meldeort, N> meldet;
    KurzeListe<Feldstelle, N> liest;
    Codebezug code;

    // The same with further fields read, with reports by addFeldFehler, with a code list.
    constexpr BeschreibungMit liestAuch(std::initializer_list<Feldstelle> felder) const {
        BeschreibungMit b = *this;
        for (const Feldstelle& feld : felder) b.liest.dazu(feld);
        return b;
    }
    constexpr BeschreibungMit alsFeldFehler() const {
        BeschreibungMit b = *this;
        b.art = quor::data::MeldungsArt::feld;
        return b;
    }
    constexpr BeschreibungMit mitCode(Codebezug bezug) const {
        BeschreibungMit b = *this;
        b.code = bezug;
        return b;
    }
};
// What a named function's row declares, starting from where it reports.
using Angaben = BeschreibungMit<8>;
constexpr Angaben meldet(std::initializer_list<Meldeort> orte) {
    Angaben a;
    for (const Meldeort& ort : orte) a.meldet.dazu(ort);
    return a;
}
// What the registry answers for a row.
using Beschreibung = BeschreibungMit<24>;

}  // namespace pluvik
