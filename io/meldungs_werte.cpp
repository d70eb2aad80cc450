/*
 * Looks up, for each report, the values of the fields its rule reads, and notes where each value
 * came from. werteDerMeldungen asks the source for the fields of one report at a time and hands
 * them to werteDerFelder, which finds present fields through FeldSuche and header members through
 * kopfWert. One FeldSuche serves all reports of a call, so its hit buffer is reused. What is asked
 * for but not present still yields an entry, marked as missing.
 */
#include "io/meldungs_werte.h"

#include <algorithm>

#include "io/anzeige.h"
#include "io/feld_text.h"
#include "io/kopf_mitglieder.h"
#include "quor/common/text.h"

namespace pluvik::io {

namespace {

using quor::data::FallKopf;

// A header member as the case document names it; the run only ever writes angabeH. The forms
// ("vordrucke") are listed by name, comma-separated.
MeldungsWert kopfWert(const quor::data::QuorSteuerFallBase& fall, const std::string& mitglied) {
    // Starts without a value and lets the matching branch fill it; a name that no branch knows
    // therefore ends as missing.
    MeldungsWert wert{"fall." + mitglied, std::nullopt, Herkunft::eingabe};
    const FallKopf& kopf = fall.kopf();
    const quor::data::OrdnungsbegriffTeile& teile = fall.getFallkennung().getOrdnungsbegriffTeile();
    for (const KopfText& k : kopfTexte)
        if (mitglied == k.name) wert.wert = kopf.*k.feld;
    if (mitglied == "finanzamtsnummer") wert.wert = std::to_string(kopf.finanzamtsnummer);
    if (mitglied == "angabeF") wert.wert = std::to_string(kopf.angabeF);
    if (mitglied == "teil1") wert.wert = teile.teil1;
    if (mitglied == "teil2") wert.wert = teile.teil2;
    if (mitglied == "teil3") wert.wert = teile.teil3;
    // An empty list leaves the value unset, so it is shown as missing and not as an empty text.
    if (mitglied == "vordrucke" && !kopf.vordrucke.empty()) {
        std::string namen;
        for (const quor::data::VordruckId& v : kopf.vordrucke) namen += (namen.empty() ? "" : ", ") + v.getName();
        wert.wert = std::move(namen);
    }
    if (mitglied == "angabeH") {
        wert.wert = fall.getAngabeH();
        wert.herkunft = Herkunft::berechnet;
    }
    // Tests whether a value was set, not whether it has content: an empty text member from
    // kopfTexte stays an input, and a finanzamtsnummer of 0 is shown as "0".
    if (!wert.wert) wert.herkunft = Herkunft::fehlt;
    return wert;
}

// The whole number the rules read from a value of a number letter, where the text is not that
// number's own form ("30.000" is read as 30, "007" as 7).
std::optional<std::string> gelesenAlsZahl(const std::string& wert, char format) {
    if (formatart(format) == Formatart::text || istEigeneZahlform(wert)) return std::nullopt;
    // An empty text counts as 0 without going through the conversion.
    std::string zahl = std::to_string(wert.empty() ? 0 : quor::common::string2Int64(wert));
    if (zahl == wert) return std::nullopt;
    return zahl;
}

Herkunft herkunft(quor::data::QuorSteuerFallBase::Herkunft h) {
    switch (h) {
        case quor::data::QuorSteuerFallBase::Herkunft::eingabe: return Herkunft::eingabe;
        case quor::data::QuorSteuerFallBase::Herkunft::geaendert: return Herkunft::geaendert;
        case quor::data::QuorSteuerFallBase::Herkunft::berechnet: return Herkunft::berechnet;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return Herkunft::eingabe;
}

}  // namespace

// Follows the chain of fields with the same Feldkennung into treffer_, whose memory is kept
// between calls. The returned span looks into that buffer, which the next call overwrites.
std::span<const std::uint32_t> FeldSuche::positionen(std::string_view feldkennung) {
    treffer_.clear();
    for (std::size_t p = fall_.erstePositionDer(feldkennung); p != quor::data::QuorSteuerFallBase::keinFeld;
         p = fall_.naechstePositionDerselben(p))
        treffer_.push_back(static_cast<std::uint32_t>(p));
    // Insertion order, which is row order nearly always.
    const auto vor = [this](std::uint32_t a, std::uint32_t b) {
        const quor::data::FeldSchluessel& x = fall_.schluesselAn(a);
        const quor::data::FeldSchluessel& y = fall_.schluesselAn(b);
        return x.zeile != y.zeile ? x.zeile < y.zeile : x.instanz < y.instanz;
    };
    // The linear check spares the sort when the order is already right.
    if (!std::is_sorted(treffer_.begin(), treffer_.end(), vor)) std::sort(treffer_.begin(), treffer_.end(), vor);
    return treffer_;
}

std::vector<MeldungsWert> werteDerFelder(const std::vector<GelesenesFeld>& felder, FeldSuche& suche,
                                         const Feldformate& formate) {
    std::vector<MeldungsWert> werte;
    werte.reserve(felder.size() + 4);
    // Each address once: a field of the case by its position (one address, one position); an
    // absent field or a header member, which no position has, by its text.
    std::vector<std::uint32_t> stellen;
    stellen.reserve(felder.size() + 4);
    constexpr std::uint32_t ohneStelle = UINT32_MAX;
    // werte and stellen grow together, so index i means the same entry in both. With a position,
    // only positions are compared; without one, the address text is compared, and only against
    // other entries that have none.
    const auto dazu = [&werte, &stellen](MeldungsWert wert, std::uint32_t stelle) {
        for (std::size_t i = 0; i < werte.size(); ++i)
            if (stelle != ohneStelle ? stellen[i] == stelle : stellen[i] == ohneStelle && werte[i].feld == wert.feld)
                return;
        werte.push_back(std::move(wert));
        stellen.push_back(stelle);
    };
    for (const GelesenesFeld& feld : felder) {
        if (!feld.kopfMitglied.empty()) {
            dazu(kopfWert(suche.fall(), std::string(feld.kopfMitglied)), ohneStelle);
            continue;
        }
        bool eines = false;
        for (const std::uint32_t position : suche.positionen(feld.feldkennung)) {
            const quor::data::FeldSchluessel& s = suche.fall().schluesselAn(position);
            // The bounds are inclusive and the Instanz must match exactly; a field wanted at every
            // place skips both tests.
            if (!feld.jedeStelle() && (s.zeile < feld.zeileVon || s.zeile > feld.zeileBis || s.instanz != feld.instanz))
                continue;
            const std::string& wert = suche.fall().wertAn(position);
            const char format = formate.buchstabe(s.feldkennung);
            dazu(MeldungsWert{feldAdresseText(s.feldkennung, s.zeile, s.instanz), wert,
                              herkunft(suche.fall().herkunftAn(position)), format, gelesenAlsZahl(wert, format)},
                 position);
            // Set even when dazu drops the value as a duplicate, because the field is present and
            // must not be listed as missing as well.
            eines = true;
        }
        // A missing field needs one definite address: the first Zeile of its range, so 3 to 5
        // gives 3, or Zeile 1 and Instanz 1 where every place was asked for, since Zeile 0 is only
        // a marker.
        if (!eines)
            dazu(MeldungsWert{feldAdresseText(feld.feldkennung, feld.jedeStelle() ? 1 : feld.zeileVon,
                                              feld.jedeStelle() ? 1 : feld.instanz),
                              std::nullopt, Herkunft::fehlt, formate.buchstabe(feld.feldkennung)},
                 ohneStelle);
    }
    return werte;
}

std::vector<std::vector<MeldungsWert>> werteDerMeldungen(const quor::data::PruefErgebnis& ergebnis,
                                                         const quor::data::QuorSteuerFallBase& fall,
                                                         const WerteQuelle& quelle, const Feldformate& formate) {
    std::vector<std::vector<MeldungsWert>> werte;
    // Calling an empty std::function would throw. The result then has no entries at all; otherwise
    // entry i belongs to report i, so callers must check for an empty result before indexing.
    if (!quelle || ergebnis.meldungen().empty()) return werte;
    FeldSuche suche(fall);
    werte.reserve(ergebnis.meldungen().size());
    for (const quor::data::Meldung& m : ergebnis.meldungen())
        werte.push_back(werteDerFelder(quelle(m, fall), suche, formate));
    return werte;
}

}  // namespace pluvik::io
