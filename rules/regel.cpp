/*
 * Turns the rows of a table into calls. A row is either a building block checked alone, or one of
 * several neighbouring rows served by a single call to their algorithm. schritteIn makes this
 * split for one year and hands out the steps: pruefeRegeln runs them at once, while Regelplan
 * stores them per year and later only picks the year's range. Steps point into the rows, so the
 * table must outlive its plan.
 */
#include "rules/regel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pluvik {

namespace {

// Rows belong together when they hold the same function pointer; a row of another shape gives null
// and so ends the group.
bool gleichesVerfahren(const Regel& regel, const Verfahren& verfahren) {
    const Verfahren* anderes = std::get_if<Verfahren>(&regel.form);
    return anderes != nullptr && anderes->pruefe == verfahren.pruefe;
}

// An algorithm is called when one of its rows applies in the year or asks in every year.
bool aufzurufen(Regeln zeilen, int jahr) {
    // std::get throws on another shape, so zeilen must hold algorithm rows only, as schrittAb
    // delivers them.
    return std::any_of(zeilen.begin(), zeilen.end(), [jahr](const Regel& r) {
        return r.giltIn(jahr) || std::get<Verfahren>(r.form).aufruf == Aufruf::jedesJahr;
    });
}

// Lets schritteIn tell at compile time which shapes can be checked with an error number alone.
template <typename T>
concept Baustein = requires(const T& form, RegelKontext& k) {
    form.pruefe(k, 0);
};

}  // namespace

// Joins consecutive rows only. From row 190031 of the grunddaten table it returns three rows, up
// to 190033; from the first 190030 just one, although the next row has the same number.
Regeln schrittAb(Regeln regeln) {
    if (regeln.empty()) return regeln;
    const Verfahren* verfahren = std::get_if<Verfahren>(&regeln.front().form);
    std::size_t anzahl = 1;
    if (verfahren != nullptr)
        while (anzahl < regeln.size() && gleichesVerfahren(regeln[anzahl], *verfahren)) ++anzahl;
    return regeln.first(anzahl);
}

namespace {

using Schritt = Regelplan::Schritt;

// Form restores the type that ziel lost as a void pointer; schritteIn takes both from the same
// shape, so the cast fits.
template <typename Form>
void fuehreBausteinAus(RegelKontext& k, const Schritt& schritt) {
    static_cast<const Form*>(schritt.ziel)->pruefe(k, schritt.fehler);
}

void fuehreVerfahrenAus(RegelKontext& k, const Schritt& schritt) {
    const Regel* erste = static_cast<const Regel*>(schritt.ziel);
    // The algorithm gets all its rows, also those outside the year, and must ask giltIn for each.
    // In 2008 only 190032 applies, yet pruefeGruppe4000902 is handed all three.
    std::get_if<Verfahren>(&erste->form)->pruefe(k, Regeln(erste, schritt.zeilen));
}

// The steps of the rows in the year, in their order, each handed to nimm.
template <typename Nimm>
void schritteIn(Regeln regeln, int jahr, Nimm&& nimm) {
    for (std::size_t i = 0; i < regeln.size();) {
        const Regel& regel = regeln[i];
        if (std::holds_alternative<Verfahren>(regel.form)) {
            const Regeln zeilen = schrittAb(regeln.subspan(i));
            if (aufzurufen(zeilen, jahr))
                nimm(Schritt{fuehreVerfahrenAus, &regel, regel.fehler, static_cast<std::uint32_t>(zeilen.size())});
            // Skips the whole group even when it is not called; otherwise its second row would
            // begin a step of its own.
            i += zeilen.size();
            continue;
        }
        // The steps of the header check are run by formal/vorsatz, never among the catalogue's rows.
        if (regel.giltIn(jahr))
            std::visit(
                [&](const auto& form) {
                    using F = std::decay_t<decltype(form)>;
                    // form is a reference into the table's row, so the stored address stays valid
                    // as long as the table does.
                    if constexpr (Baustein<F>) nimm(Schritt{fuehreBausteinAus<F>, &form, regel.fehler, 0});
                },
                regel.form);
        ++i;
    }
}

}  // namespace

void pruefeRegeln(RegelKontext& k, Regeln regeln) {
    schritteIn(regeln, k.jahr, [&](const Schritt& schritt) { schritt.fuehreAus(k, schritt); });
}

Regelplan::Regelplan(Regeln regeln) {
    // Keeps the initial 0 of the two members from counting as a year.
    bool begrenzt = false;
    auto grenze = [&](int jahr) {
        // Open ends are markers, not years, and would stretch the span beyond all use.
        if (jahr == Jahre::offenUnten || jahr == Jahre::offenOben) return;
        erstesJahr_ = begrenzt ? std::min(erstesJahr_, jahr) : jahr;
        letztesJahr_ = begrenzt ? std::max(letztesJahr_, jahr) : jahr;
        begrenzt = true;
    };
    for (const Regel& regel : regeln) {
        grenze(regel.jahre.von);
        grenze(regel.jahre.bis);
        for (std::size_t i = 0; i < regel.jahre.anzahlAusnahmen; ++i) grenze(regel.jahre.ausnahmen[i]);
    }
    // The plan holds the steps of every year between the bounds; the catalogue's span a dozen years.
    constexpr int weitesteSpanne = 1000;
    // Widened first, because the difference of two ints may overflow.
    if (static_cast<long long>(letztesJahr_) - erstesJahr_ > weitesteSpanne)
        throw std::length_error("the rows' years lie too far apart for a plan");
    // One year below and above every bound stands for all years out there.
    --erstesJahr_;
    ++letztesJahr_;
    // Bounds of 2001 and 2009 give the years 2000 to 2010, eleven in all. Without any bound the
    // plan covers -1 to 1, three years with the same steps.
    for (int j = 0; j <= letztesJahr_ - erstesJahr_; ++j) {
        anfang_.push_back(static_cast<std::uint32_t>(schritte_.size()));
        schritteIn(regeln, erstesJahr_ + j, [&](const Schritt& schritt) { schritte_.push_back(schritt); });
    }
    // One closing entry more than there are years, because pruefe reads anfang_[j + 1] for the
    // last year too.
    anfang_.push_back(static_cast<std::uint32_t>(schritte_.size()));
}

void Regelplan::pruefe(RegelKontext& k) const {
    // With a plan from 2000 to 2010, the year 1995 uses the steps of 2000 and 2030 those of 2010.
    const auto j = static_cast<std::size_t>(std::clamp(k.jahr, erstesJahr_, letztesJahr_) - erstesJahr_);
    const Schritt* const ende = schritte_.data() + anfang_[j + 1];
    for (const Schritt* schritt = schritte_.data() + anfang_[j]; schritt != ende; ++schritt)
        schritt->fuehreAus(k, *schritt);
}

Beschreibung beschreibe(const Regel& regel) {
    Beschreibung weitere;
    std::visit(
        [&](const auto& form) {
            if constexpr (std::is_same_v<std::decay_t<decltype(form)>, Verfahren>) {
                weitere.art = form.angaben.art;
                for (const Meldeort& ort : form.angaben.meldet) weitere.meldet.dazu(ort);
                for (const Feldstelle& stelle : form.angaben.liest) weitere.liest.dazu(stelle);
                weitere.code = form.angaben.code;
            } else {
                form.beschreibe(weitere);
            }
        },
        regel.form);
    Beschreibung b;
    b.art = weitere.art;
    b.meldet = weitere.meldet;
    b.code = weitere.code;
    auto lies = [&](const Feldstelle& stelle) {
        // Drops nameless places and repeats, so a field that is both reported and read appears
        // once.
        if (!stelle.name.empty() && std::find(b.liest.begin(), b.liest.end(), stelle) == b.liest.end())
            b.liest.dazu(stelle);
    };
    // A reported field that the condition reads at other Zeilen is listed as it is read.
    for (const Meldeort& ort : b.meldet) {
        const auto gelesen = std::find_if(weitere.liest.begin(), weitere.liest.end(),
                                          [&](const Feldstelle& f) { return f.name == ort.stelle.name; });
        lies(gelesen != weitere.liest.end() ? *gelesen : ort.stelle);
    }
    // Comes second to keep the reported fields in front: a Voraussetzung lists feld, then
    // benoetigt.
    for (const Feldstelle& stelle : weitere.liest) lies(stelle);
    return b;
}

// The first match wins. A missing number throws, so a mismatch between table and algorithm cannot
// silently drop a rule.
const Regel& regelMit(Regeln zeilen, int fehler) {
    for (const Regel& r : zeilen)
        if (r.fehler == fehler) return r;
    throw std::logic_error("no row " + std::to_string(fehler) + " among the algorithm's rows");
}

}  // namespace pluvik
