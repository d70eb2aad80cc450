/*
 * Implements the amount rules that catalogue rows are made of: row sums, required fields, minimum
 * amounts, a weighted total, and amounts checked against period fields. In each, pruefe returns
 * early when the rule does not apply or holds, and otherwise marks the error in k before
 * reporting. The matching beschreibe lists the same fields as data without looking at a case, so
 * the two must be changed together.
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

// Absent rows count as zero. Rows of 100 and 250 need a total of 350; with no row present, any
// total other than 0 is reported. Without the total field nothing is checked.
void Zeilensumme::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(k, summenfeld)) return;
    Summe summe = 0;
    // The case by its own reference, which no call can change, so that the absent rows cost only their
    // question.
    const quor::data::QuorSteuerFallBase& fall = k.fall;
    const std::string_view feld = zeilenfeld;
    for (int zeile = 1; zeile <= letzteZeile; ++zeile)
        if (feldVorhandenAn(fall, feld, zeile)) summe += feldzugriff_intern::ganzzahlDesVorhandenen(k, feld, zeile, 1);
    if (feldWertGanzzahl(k, summenfeld) == summe) return;
    k.setzeFehler();
    meldeFehler(k, summenfeld, fehler);
}

void Zeilensumme::beschreibe(Beschreibung& b) const {
    b.meldet = {summenfeld};
    b.liest = {inZeilen(zeilenfeld, 1, letzteZeile)};
}

void ZeilenVoraussetzung::pruefe(RegelKontext& k, int fehler) const {
    if (feldVorhanden(k, benoetigt)) return;
    // A table of one entry lets this rule use the same helpers as the rules over betragsTabelle.
    const Tabellenfeld zeilenfeld{feld, letzteZeile};
    const FeldTabelle tabelle(&zeilenfeld, 1);
    if (keinFeldVorhanden(k, tabelle, instanz)) return;
    k.setzeFehler();
    meldeAnVorhandenenZeilen(k, tabelle, instanz, fehler);
}

void ZeilenVoraussetzung::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(inZeilen(feld, 1, letzteZeile))};
    b.liest = {benoetigt};
}

void Mindestbetrag::pruefe(RegelKontext& k, int fehler) const {
    const quor::data::QuorSteuerFallBase& fall = k.fall;
    const std::string_view gefragt = feld;
    const int bis = zeilen;
    for (int zeile = 1; zeile <= bis; ++zeile) {
        if (!feldVorhandenAn(fall, gefragt, zeile)) continue;
        // The companion field is asked for at Zeile 1 whatever row the loop is at; when it is
        // absent, the low amount is not an error.
        if (!auchNoetig.empty() && !feldVorhandenAn(fall, auchNoetig, 1)) continue;
        // The minimum itself is allowed. Each row is judged alone: with a minimum of 50, rows of
        // 50, 49 and 20 give two reports, for rows 2 and 3.
        if (feldWertGanzzahlAn(k, gefragt, zeile) >= minimum) continue;
        k.setzeFehler();
        meldeFehler(k, feld, zeilenText(zeile), instanz, fehler);
    }
}

void Mindestbetrag::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(inZeilen(feld, 1, zeilen))};
    if (!auchNoetig.empty()) b.liest = {auchNoetig};
}

void GewichteteSumme::pruefe(RegelKontext& k, int fehler) const {
    // zeilenGruppeOk is only read here, so it must be settled for the case before this rule runs.
    if (!feldVorhanden(k, gewichteteSumme) || !k.zeilenGruppeOk) return;
    double summe = 0.0;
    for (int zeile = 1; zeile <= letzteGruppenzeile; ++zeile) {
        if (!feldVorhandenAn(k, zeilenBetrag, zeile)) continue;
        // There is no break: a row with two alternatives present adds its amount once for each
        // weight. An amount of 1000 at weight 0.5 adds 500, and a row with no alternative adds
        // nothing.
        for (const Alternative& a : alternativen)
            if (feldVorhandenAn(k, a.feld, zeile))
                summe += static_cast<double>(feldWertGanzzahlAn(k, zeilenBetrag, zeile)) * a.gewicht;
    }
    const double wert = static_cast<double>(feldWertGanzzahl(k, gewichteteSumme));
    constexpr double toleranz = 5.0;
    // The margin of 5 belongs to bisFuenf alone and includes its ends: against a sum of 500, 495
    // and 505 pass and 506 is reported.
    const bool falsch = vergleich == Vergleich::ungefaehrGleich ? !ungefaehrGleich(wert, summe)
                                                                : wert > summe + toleranz || wert < summe - toleranz;
    if (!falsch) return;
    k.setzeFehler();
    meldeFehler(k, gewichteteSumme, fehler);
}

void GewichteteSumme::beschreibe(Beschreibung& b) const {
    b.meldet = {gewichteteSumme};
    b.liest.dazu(inZeilen(zeilenBetrag, 1, letzteGruppenzeile));
    for (const Alternative& a : alternativen) b.liest.dazu(inZeilen(a.feld, 1, letzteGruppenzeile));
}

void BetraegeOhneZeitraum::pruefe(RegelKontext& k, int fehler) const {
    if (!einFeldVorhanden(k, betragsTabelle, instanz)) return;
    // The final false asks for absence. If one period field is present and another missing,
    // Fehlen::eines fires and Fehlen::alle does not.
    const bool feuert = fehlen == Fehlen::alle ? alleFelderVorhandenGleich(k, zeitraumfelder, 1, 1, false)
                                               : irgendeinFeldVorhandenGleich(k, zeitraumfelder, 1, 1, false);
    if (!feuert) return;
    k.setzeFehler();
    // The reports land on the amounts that are there, not on the missing period fields.
    meldeAnVorhandenenZeilen(k, betragsTabelle, instanz, fehler);
}

void BetraegeOhneZeitraum::beschreibe(Beschreibung& b) const {
    // Every table entry takes one of the 24 places a Beschreibung has for report positions.
    for (const Tabellenfeld& t : betragsTabelle) b.meldet.dazu(wennVorhanden(inZeilen(t.feld, 1, t.zeilen)));
    for (std::string_view feld : zeitraumfelder) b.liest.dazu(feld);
}

// The reverse case: the field is given, but no amount of the table is.
void OhneBetraege::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(k, feld)) return;
    if (!keinFeldVorhanden(k, betragsTabelle, instanz)) return;
    k.setzeFehler();
    meldeWennVorhanden(k, feld, "01", instanz, fehler);
}

void OhneBetraege::beschreibe(Beschreibung& b) const {
    b.meldet = {wennVorhanden(feld)};
    for (const Tabellenfeld& t : betragsTabelle) b.liest.dazu(inZeilen(t.feld, 1, t.zeilen));
}

}  // namespace pluvik
