#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/zeilen.h"
#include "rules/primitive.h"
#include "rules/regelbausteine.h"
#include "rules/regelgruppen.h"
#include "rules/voraussetzung.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";
constexpr int letzteZeile = 99;

// Sums of 64-bit amounts are formed exactly: amounts near the limits must neither overflow nor wrap
// into a false match.
using Summe = __int128;

// The weight of a row of 4002801..4002806 by which of the alternatives it gives.
struct Gewicht {
    std::string_view feld;
    double faktor;
};
constexpr std::array<Gewicht, 5> gewichte{{
    {"4002802", 1.0}, {"4002803", 1.4}, {"4002804", 2.5}, {"4002805", 4.0}, {"4002806", 6.0}}};
constexpr std::string_view gewichteteSumme = "4002807";
constexpr std::string_view zeilenBetrag = "4002801";
constexpr double toleranzAb2002 = 5.0;

double berechneGewichteteSumme() {
    double summe = 0.0;
    for (int zeile = 1; zeile <= 5; ++zeile) {
        if (!feldVorhandenAn(zeilenBetrag, zeile)) continue;
        for (const Gewicht& g : gewichte)
            if (feldVorhandenAn(g.feld, zeile))
                summe += static_cast<double>(feldWertGanzzahlAn(zeilenBetrag, zeile)) * g.faktor;
    }
    return summe;
}

// Not checked once a rule of the row group has fired: the rows themselves are not to be trusted.
void pruefeGewichteteSumme(RegelKontext& k) {
    if (k.jahr < 1999 || !feldVorhanden(gewichteteSumme) || !k.zeilenGruppeOk) return;
    const double summe = berechneGewichteteSumme();
    const double wert = static_cast<double>(feldWertGanzzahl(gewichteteSumme));
    const bool falsch = k.jahr <= 2001 ? !ungefaehrGleich(wert, summe)
                                       : wert > summe + toleranzAb2002 || wert < summe - toleranzAb2002;
    if (!falsch) return;
    k.setzeFehler();
    meldeFehler(gewichteteSumme, 40020);
}

// A total field that must equal the sum of its row field over the rows 01..99.
struct Zeilensumme {
    int fehler;
    std::string_view summenfeld;
    std::string_view zeilenfeld;
};

void pruefeZeilensumme(RegelKontext& k, const Zeilensumme& regel) {
    if (!feldVorhanden(regel.summenfeld)) return;
    Summe summe = 0;
    for (int zeile = 1; zeile <= letzteZeile; ++zeile) summe += feldWertGanzzahlAn(regel.zeilenfeld, zeile);
    if (feldWertGanzzahl(regel.summenfeld) == summe) return;
    k.setzeFehler();
    meldeFehler(regel.summenfeld, regel.fehler);
}

// A row field that needs another one: reported at every present row.
void pruefeZeilenVoraussetzung(RegelKontext& k, const Voraussetzung& regel) {
    if (feldVorhanden(regel.benoetigt)) return;
    const FeldZeilenTabelle zeilen{{std::string(regel.feld), letzteZeile}};
    if (keinFeldVorhanden(zeilen, instanz)) return;
    k.setzeFehler();
    meldeAnVorhandenenZeilen(zeilen, instanz, regel.fehler);
}

// An amount below its minimum, in the years of the rule; for a row field each row fires on its own.
struct Mindestbetrag {
    int fehler;
    int von;
    int bis;
    std::string_view feld;
    int zeilen;
    std::string_view auchNoetig;  // empty: no second field is asked
    std::int64_t minimum;
};

constexpr std::int64_t minimumBis2001 = 50000;
constexpr std::int64_t minimumAb2002 = 25565;

constexpr Mindestbetrag mindestbetraege[] = {
    {40175, 1999, 2001, "4003501", 1, "4003601", minimumBis2001},
    {40176, 2002, 2008, "4003501", 1, "4003601", minimumAb2002},
    {40180, 1999, 2001, "4003601", 1, "", minimumBis2001},
    {40181, 2002, 2008, "4003601", 1, "", minimumAb2002},
    {40190, 1999, 2001, "4003701", letzteZeile, "", minimumBis2001},
    {40191, 2002, 2008, "4003701", letzteZeile, "", minimumAb2002},
    {40200, 1999, 2001, "4003702", 1, "", minimumBis2001},
    {40201, 2002, 2008, "4003702", 1, "", minimumAb2002},
    {40210, 2000, 2001, "4004312", 1, "", minimumBis2001},
};

void pruefeMindestbetrag(RegelKontext& k, const Mindestbetrag& regel) {
    if (!k.jahrZwischen(regel.von, regel.bis)) return;
    for (int zeile = 1; zeile <= regel.zeilen; ++zeile) {
        if (!feldVorhandenAn(regel.feld, zeile)) continue;
        if (!regel.auchNoetig.empty() && !feldVorhanden(regel.auchNoetig)) continue;
        if (feldWertGanzzahlAn(regel.feld, zeile) >= regel.minimum) continue;
        k.setzeFehler();
        meldeFehler(regel.feld, zeilenText(zeile), instanz, regel.fehler);
    }
}

void pruefeFelder4003501Bis4003702(RegelKontext& k) {
    pruefeZeilensumme(k, {40025, "4003702", "4003701"});
    pruefeVoraussetzung(k, {40026, "4003702", "4003601"});
    pruefeZeilenVoraussetzung(k, {40170, "4003701", "4003601"});
    pruefeVoraussetzung(k, {40027, "4003601", "4003501"});
}

void pruefeFelder4004302Bis4004312(RegelKontext& k) {
    pruefeMindestbetrag(k, {40212, 2002, 2008, "4004302", letzteZeile, "", minimumAb2002});
    pruefeMindestbetrag(k, {40211, 2002, 2008, "4004312", 1, "", minimumAb2002});
    pruefeZeilensumme(k, {40213, "4004312", "4004302"});
    pruefeZeilenVoraussetzung(k, {40214, "4004302", "4004311"});
    pruefeVoraussetzung(k, {40215, "4004312", "4004311"});
}

// The amount fields of the declaration; built once, on first use.
const FeldZeilenTabelle& betragsTabelle() {
    static const FeldZeilenTabelle tabelle{
        {"4003501", 1}, {"4003601", 1}, {"4003701", letzteZeile}, {"4003702", 1},
        {"4003801", 1}, {"4004011", 1}, {"4004111", 1},           {"4004211", 1},
        {"4004302", letzteZeile}, {"4004311", 1}, {"4004312", 1}, {"4004411", 1}};
    return tabelle;
}

void pruefeZusatzfelder4003402(RegelKontext& k) {
    if (k.jahr != 2007 || !feldVorhanden("4003402")) return;
    if (!feldVorhanden("4003403") && !feldVorhanden("4003406")) return;
    k.setzeFehler();
    meldeVorhandene({"4003402", "4003403", "4003406"}, 40216);
}

// Amounts need the period fields (2007: any of them; 2008: 4001601 and 4003402).
void pruefeBetraegeOhneZeitraum(RegelKontext& k) {
    const FeldZeilenTabelle& tabelle = betragsTabelle();
    if (!einFeldVorhanden(tabelle, instanz)) return;
    // Constant, so built once rather than at every run.
    static const FeldListe noetigBis2007{"4001601", "4001602", "4003402"};
    static const FeldListe noetigAb2008{"4001601", "4003402"};
    const FeldListe& noetig = k.jahr < 2008 ? noetigBis2007 : noetigAb2008;
    int fehler = 40219;
    if (k.jahr < 2008) fehler = 40217;
    const bool feuert = fehler == 40217 ? alleFelderVorhandenGleich(noetig, "01", instanz, false)
                                        : irgendeinFeldVorhandenGleich(noetig, "01", instanz, false);
    if (!feuert) return;
    k.setzeFehler();
    meldeAnVorhandenenZeilen(tabelle, instanz, fehler);
}

void pruefe4003402OhneBetraege(RegelKontext& k) {
    if (!feldVorhanden("4003402")) return;
    if (!keinFeldVorhanden(betragsTabelle(), instanz)) return;
    k.setzeFehler();
    meldeWennVorhanden("4003402", "01", instanz, 40218);
}

void pruefeFeld4003402(RegelKontext& k) {
    pruefeZusatzfelder4003402(k);  // 40216
    if (k.jahr == 2008) pruefeVoraussetzung(k, {400231, "4003402", "4001601"});
    pruefeBetraegeOhneZeitraum(k);  // 40217, 40219
    pruefe4003402OhneBetraege(k);   // 40218
}

void pruefeObergrenze4004411(RegelKontext& k) {
    if (!feldVorhanden("4004411")) return;
    const std::int64_t wert = feldWertGanzzahl("4004411");
    if (k.jahr == 2000 && wert > feldWertGanzzahl("4004410")) {
        k.setzeFehler();
        meldeFehler("4004411", 40220);
    }
    if (k.jahrZwischen(2001, 2008) && wert > Summe{feldWertGanzzahl("4004412")} + feldWertGanzzahl("4004410")) {
        k.setzeFehler();
        meldeFehler("4004411", 40221);
    }
}

}  // namespace

void pruefeBetraege(RegelKontext& k) {
    pruefeGewichteteSumme(k);  // 40020
    if (k.jahrZwischen(1999, 2008)) pruefeFelder4003501Bis4003702(k);
    for (const Mindestbetrag& regel : mindestbetraege) pruefeMindestbetrag(k, regel);
    if (k.jahrZwischen(2002, 2008)) pruefeFelder4004302Bis4004312(k);
    if (k.jahrZwischen(2007, 2008)) pruefeFeld4003402(k);
    pruefeObergrenze4004411(k);  // 40220, 40221
    pruefeVoraussetzung(k, {40030, "4001401", "4004301"});
}

}  // namespace pluvik
