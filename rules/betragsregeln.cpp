/*
 * Carries out the amount rules: where its condition holds, a pruefe sets the error on the context
 * and reports under the number its caller passes in. The matching beschreibe states, without
 * reading the case, where that pruefe reports and what else it reads, so the two have to change
 * together. GewichteteSumme also depends on zeilenGruppeOk in the context, so the row group's
 * rules must run before it.
 */
#include "rules/betragsregeln.h"

#include "data/feldzugriff.h"
#include "data/zeilen.h"
#include "rules/zeilengruppe_felder.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";

// Sums of 64-bit amounts are formed exactly: amounts near the limits must neither overflow nor wrap
// into a false match.
using Summe = __int128;

}  // namespace

void Zeilensumme::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(summenfeld)) return;
    Summe summe = 0;
    for (int zeile = 1; zeile <= letzteZeile; ++zeile) summe += feldWertGanzzahlAn(zeilenfeld, zeile);
    // The comparison is exact: rows adding up to 500 accept a total of 500 and reject 501.
    if (feldWertGanzzahl(summenfeld) == summe) return;
    k.setzeFehler();
    meldeFehler(summenfeld, fehler);
}

void Zeilensumme::beschreibe(Beschreibung& b) const {
    b.meldet = {summenfeld};
    b.liest = {inZeilen(zeilenfeld, 1, letzteZeile)};
}

void ZeilenVoraussetzung::pruefe(RegelKontext& k, int fehler) const {
    if (feldVorhanden(benoetigt)) return;
    const Tabellenfeld zeilenfeld{feld, letzteZeile};
    const FeldTabelle tabelle(&zeilenfeld, 1);
    if (keinFeldVorhanden(tabelle, instanz)) return;
    k.setzeFehler();
    meldeAnVorhandenenZeilen(tabelle, instanz, fehler);
}

void ZeilenVoraussetzung::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(inZeilen(feld, 1, letzteZeile))};
    b.liest = {benoetigt};
}

void Mindestbetrag::pruefe(RegelKontext& k, int fehler) const {
    for (int zeile = 1; zeile <= zeilen; ++zeile) {
        if (!feldVorhandenAn(feld, zeile)) continue;
        // auchNoetig is asked at its bare position, not at the current row, and an empty name
        // drops the condition.
        if (!auchNoetig.empty() && !feldVorhanden(auchNoetig)) continue;
        // The minimum itself passes: with 25565 as the limit, 25565 is accepted and 25564
        // reported. The loop then goes on, so several rows can be reported.
        if (feldWertGanzzahlAn(feld, zeile) >= minimum) continue;
        k.setzeFehler();
        meldeFehler(feld, zeilenText(zeile), instanz, fehler);
    }
}

void Mindestbetrag::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(inZeilen(feld, 1, zeilen))};
    if (!auchNoetig.empty()) b.liest = {auchNoetig};
}

void GewichteteSumme::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(gewichteteSumme) || !k.zeilenGruppeOk) return;
    double summe = 0.0;
    for (int zeile = 1; zeile <= letzteGruppenzeile; ++zeile) {
        if (!feldVorhandenAn(zeilenBetrag, zeile)) continue;
        // The search does not stop at the first match: a row with two alternatives present adds
        // its amount twice, once with each weight.
        for (const Alternative& a : alternativen)
            if (feldVorhandenAn(a.feld, zeile))
                summe += static_cast<double>(feldWertGanzzahlAn(zeilenBetrag, zeile)) * a.gewicht;
    }
    const double wert = static_cast<double>(feldWertGanzzahl(gewichteteSumme));
    constexpr double toleranz = 5.0;
    // Under bisFuenf both edges pass: against a sum of 1000, 995 and 1005 are accepted, while 994
    // and 1006 fire.
    const bool falsch = vergleich == Vergleich::ungefaehrGleich ? !ungefaehrGleich(wert, summe)
                                                                : wert > summe + toleranz || wert < summe - toleranz;
    if (!falsch) return;
    k.setzeFehler();
    meldeFehler(gewichteteSumme, fehler);
}

void GewichteteSumme::beschreibe(Beschreibung& b) const {
    b.meldet = {gewichteteSumme};
    b.liest.dazu(inZeilen(zeilenBetrag, 1, letzteGruppenzeile));
    for (const Alternative& a : alternativen) b.liest.dazu(inZeilen(a.feld, 1, letzteGruppenzeile));
}

void BetraegeOhneZeitraum::pruefe(RegelKontext& k, int fehler) const {
    if (!einFeldVorhanden(betragsTabelle, instanz)) return;
    // With three period fields of which one is given, alle stays silent and eines fires.
    const bool feuert = fehlen == Fehlen::alle ? alleFelderVorhandenGleich(zeitraumfelder, 1, 1, false)
                                               : irgendeinFeldVorhandenGleich(zeitraumfelder, 1, 1, false);
    if (!feuert) return;
    k.setzeFehler();
    meldeAnVorhandenenZeilen(betragsTabelle, instanz, fehler);
}

void BetraegeOhneZeitraum::beschreibe(Beschreibung& b) const {
    for (const Tabellenfeld& t : betragsTabelle) b.meldet.dazu(wennVorhanden(inZeilen(t.feld, 1, t.zeilen)));
    for (std::string_view feld : zeitraumfelder) b.liest.dazu(feld);
}

void OhneBetraege::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(feld)) return;
    // One amount in any row of the table is enough to keep the rule silent.
    if (!keinFeldVorhanden(betragsTabelle, instanz)) return;
    k.setzeFehler();
    meldeWennVorhanden(feld, "01", instanz, fehler);
}

void OhneBetraege::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(feld)};
    for (const Tabellenfeld& t : betragsTabelle) b.liest.dazu(inZeilen(t.feld, 1, t.zeilen));
}

}  // namespace pluvik
