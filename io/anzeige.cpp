/*
 * Words values, field addresses, notices and enumerators in German UTF-8 text. The free functions
 * share constant tables and hold no state. For a report, textMitWerten first asks werteNurImText
 * whether brackets are needed; werteKlammer then joins a label from wertName and a value from
 * wertText for each entry. hinweisText takes a notice by its kind to the date, period or number
 * wording. Values arrive in Latin-1: parsing and number conversion work on the raw text, and only
 * the displayed copy is converted. anzeigeWoerterJson hands the same words to a front end.
 */
#include "io/anzeige.h"

#include <boost/json.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "gemeinsam/zeichen.h"
#include "io/datumsform.h"
#include "io/feld_text.h"
#include "io/hinweise.h"
#include "io/katalog_werte.h"
#include "io/latin1.h"
#include "quor/common/text.h"

namespace pluvik::io {

namespace {

// Marks a value's feld as a header member; wertName cuts it off, so "fall.angabeB" is looked up as
// "angabeB" and shown as "Angabe B".
constexpr std::string_view kopfVorsilbe = "fall.";

// Expects UTF-8: the callers here convert Latin-1 values before quoting them, and a second
// conversion would garble umlauts.
std::string zitiert(std::string_view text) {
    std::string aus;
    aus.reserve(text.size() + 2);
    aus += '"';
    aus += text;
    aus += '"';
    return aus;
}

// The header members a clerk knows by a name of their own.
struct KopfWort {
    std::string_view mitglied;
    std::string_view name;
};
// Read by kopfName for texts and by anzeigeWoerterJson for the front end, so one entry changes
// both. The first column must match the member name behind "fall." exactly.
constexpr KopfWort kopfWoerter[] = {
    {"vorsatzCode", "Vorsatzkennung"}, {"vordrucke", "Vordrucke"},
    {"angabeA", "Angabe A"},           {"angabeB", "Angabe B"},
    {"angabeC", "Angabe C"},           {"angabeD", "Angabe D"},
    {"angabeE", "Angabe E"},           {"angabeF", "Angabe F"},
    {"angabeG", "Angabe G"},           {"angabeH", "Angabe H"},
    {"angabeI", "Angabe I"},           {"angabeJ", "Angabe J"},
    {"angabeK", "Angabe K"},           {"angabeL", "Angabe L"},
    {"angabeM", "Angabe M"},           {"ordnungsbegriffArt", "Art des Ordnungsbegriffs"},
};

// Must list every enumerator of Vergleich: anzeigeWoerterJson walks this array, and one left out
// would have no word in the JSON.
constexpr Vergleich alleVergleiche[] = {Vergleich::gleich, Vergleich::mindestens, Vergleich::hoechstens,
                                        Vergleich::endetAuf};

// The example of a valid value in every notice of a number letter.
constexpr std::string_view beispielGanzzahl = "30000";
constexpr std::string_view beispielDezimalzahl = "1234,56";

std::string jahrText(int jahr) { return std::to_string(jahr); }

// "der Februar 2006 hat 28 Tage", "einen Monat 13 gibt es nicht": what is impossible in a date.
std::string unmoeglich(const Tagesangabe& t, int jahr) {
    static constexpr const char* monate[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                             "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // The month is tested first because it indexes monate and goes into tageImMonat below; both
    // rely on 1 to 12.
    if (t.monat < 1 || t.monat > 12) return "einen Monat " + std::to_string(t.monat) + " gibt es nicht";
    if (t.tag < 1) return "einen Tag 0 gibt es nicht";
    // What is left is taken to be a day past the month's end, so callers pass only dates that do
    // not exist: 29.02. in 2006 gives "der Februar 2006 hat 28 Tage".
    return std::string("der ") + monate[t.monat - 1] + " " + jahrText(jahr) + " hat " +
           std::to_string(tageImMonat(t.monat, jahr)) + " Tage";
}

std::string datumsHinweis(const Hinweis& h) {
    const std::string wert = zitiert(latin1NachUtf8(h.wert));
    const std::string beispiel = "z. B. 31.12." + jahrText(h.jahr);
    // Tells two faults apart: no result means the form is wrong, a result means the form was read
    // but the day does not exist. The day count then uses the year in the date itself, while the
    // example shows the year of the notice.
    const std::optional<Datum> datum = leseDatum(h.wert);
    if (!datum) return wert + " ist kein Datum der Form Tag.Monat.Jahr (" + beispiel + ")";
    return wert + " ist kein gültiges Datum: " + unmoeglich(datum->tag, datum->jahr) + " (" + beispiel + ")";
}

std::string zeitraumHinweis(const Hinweis& h) {
    const std::string wert = zitiert(latin1NachUtf8(h.wert));
    constexpr std::string_view beispiel = "z. B. 01.01-30.06";
    const std::optional<Zeitraum> zeitraum = leseZeitraum(h.wert);
    if (!zeitraum) return wert + " ist kein Zeitraum der Form Tag.Monat-Tag.Monat (" + std::string(beispiel) + ")";
    // Names the first end that does not exist. If the start exists, the end must be the wrong one:
    // "01.01-31.06" is explained by the 30 days of June.
    const Tagesangabe& falsch = gibtEs(zeitraum->von, h.jahr) ? zeitraum->bis : zeitraum->von;
    return wert + " ist kein gültiger Zeitraum: " + unmoeglich(falsch, h.jahr) + " (" + std::string(beispiel) + ")";
}

// What the number letters accept, in the words of the notices and of the page's hints.
constexpr std::string_view ganzzahlName = "ganze Zahl";
constexpr std::string_view ganzzahlRegel = "nur Ziffern, ohne Punkt, Komma und Leerzeichen";
constexpr std::string_view dezimalName = "Dezimalzahl";
constexpr std::string_view dezimalRegel = "Ziffern mit höchstens einem Komma oder Punkt";

}  // namespace

// Works on the characters and never converts, so numbers beyond 64 bits are grouped as well.
std::optional<std::string> deutscheGanzzahl(std::string_view text) {
    const bool negativ = !text.empty() && text[0] == '-';
    const std::string_view ziffern = negativ ? text.substr(1) : text;
    // Refuses "", "-", "007" and "-0"; a single "0" without a sign passes.
    if (ziffern.empty() || (ziffern[0] == '0' && (ziffern.size() > 1 || negativ))) return std::nullopt;
    for (const char c : ziffern)
        if (!gemeinsam::istZiffer(c)) return std::nullopt;
    std::string aus = negativ ? "-" : "";
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        // A point goes where the digits still to come are a multiple of three: in "25565" that is
        // i = 2 with three left, giving "25.565". The test i > 0 keeps "100" from starting with a
        // point.
        if (i > 0 && (ziffern.size() - i) % 3 == 0) aus += '.';
        aus += ziffern[i];
    }
    return aus;
}

// The dereference holds because std::to_string yields the canonical form for every 64-bit number,
// with neither leading zeros nor "-0".
std::string deutscheZahl(std::int64_t zahl) { return *deutscheGanzzahl(std::to_string(zahl)); }

bool istEigeneZahlform(std::string_view text) {
    // Once a minus is stripped the two views differ, so the comparison with text below detects the
    // sign: "-0" is refused while "0" is accepted.
    const std::string_view ziffern = text.starts_with('-') ? text.substr(1) : text;
    // Up to 18 digits every such text is a 64-bit number; longer ones are asked of the conversion.
    if (ziffern.empty() || ziffern.size() > 18 || (ziffern[0] == '0' && (ziffern.size() > 1 || ziffern != text)))
        return false;
    for (const char c : ziffern)
        if (!gemeinsam::istZiffer(c)) return false;
    return true;
}

std::string deutscheDezimalzahl(double zahl) {
    // Rounding comes first so that the tests below see the number as it will be shown: 1399.9996
    // becomes 1400 and takes the whole-number path to "1.400".
    const double gerundet = std::round(zahl * 1000.0) / 1000.0;
    // Also catches small negative numbers: -0.0004 rounds to -0.0, which compares equal to 0.0 and
    // is shown without a sign.
    if (gerundet == 0.0) return "0";
    // The bound keeps the cast within the range of std::int64_t; converting a larger double than
    // that type holds would be undefined.
    if (std::fabs(gerundet) < 1e15 && gerundet == std::trunc(gerundet))
        return deutscheZahl(static_cast<std::int64_t>(gerundet));
    char puffer[64];
    // Printed without its sign, which is put back below, so the part before the point is plain
    // digits for grouping: -12.125 is split into "12" and "125" and becomes "-12,125".
    std::snprintf(puffer, sizeof puffer, "%.3f", std::fabs(gerundet));
    std::string_view ziffern(puffer);
    while (ziffern.ends_with('0')) ziffern.remove_suffix(1);
    // The zeros are stripped only as far as the point, so those of the whole part stay; the bare
    // point is removed here.
    if (ziffern.ends_with('.')) ziffern.remove_suffix(1);
    const std::size_t punkt = ziffern.find('.');
    const std::string_view ganz = ziffern.substr(0, punkt);
    std::string text = gerundet < 0 ? "-" : "";
    // The fallback keeps texts that are no digits, such as the "inf" printed for an infinite
    // value.
    text += deutscheGanzzahl(ganz).value_or(std::string(ganz));
    if (punkt != std::string_view::npos) {
        text += ',';
        text += ziffern.substr(punkt + 1);
    }
    return text;
}

std::string kopfName(std::string_view mitglied) {
    for (const KopfWort& k : kopfWoerter)
        if (k.mitglied == mitglied) return std::string(k.name);
    return std::string(mitglied);
}

bool istErklaerung(std::string_view feldkennung) { return feldkennung == "???????"; }

// The word, one blank, then the number: zeilenMitWerten in io/befund_texte.cpp cuts off the word's
// length plus one to get the bare number, so this layout must stay. 3 gives "Zeile 03", 12 gives
// "Zeile 12".
std::string zeileText(int zeile) {
    return std::string(wort::zeile) + (zeile >= 0 && zeile < 10 ? " 0" : " ") + std::to_string(zeile);
}

std::string feldAnzeige(std::string_view feldkennung, int zeile, int instanz) {
    // Decided before anything else, so a report on the whole declaration shows neither row nor
    // Instanz.
    if (istErklaerung(feldkennung)) return std::string(wort::erklaerung);
    std::string text = latin1NachUtf8(feldkennung);
    // A negative row means any row. Row 1 is left unsaid unless istZeilenfeld holds for the field,
    // so row 3 and Instanz 2 of 4003701 read "4003701 Zeile 03 Instanz 2".
    if (zeile < 0)
        text += ' ' + std::string(wort::jedeZeile);
    else if (zeile != 1 || istZeilenfeld(feldkennung))
        text += ' ' + zeileText(zeile);
    if (instanz < 0)
        text += ' ' + std::string(wort::jedeInstanz);
    else if (instanz != 1)
        text += ' ' + std::string(wort::instanz) + ' ' + std::to_string(instanz);
    return text;
}

std::string adressAnzeige(std::string_view adresse) {
    const std::optional<FeldAdresse> a = leseFeldAdresse(adresse);
    return a ? feldAnzeige(a->feldkennung, a->zeile, a->instanz) : latin1NachUtf8(adresse);
}

std::string feldAnzeige(const quor::data::GemeldetesFeld& feld) {
    return feldAnzeige(feld.feldkennung, feld.zeile, feld.instanz);
}

std::string wertAnzeige(std::string_view latin1, char format) {
    // Only canonical numbers get here: "20000" is shown as "20.000" under a number letter and as
    // "20000" under a text letter, while "007" is quoted under either.
    if (std::optional<std::string> zahl = deutscheGanzzahl(latin1)) {
        if (formatart(format) != Formatart::text) return *zahl;
        return std::string(latin1);
    }
    return zitiert(latin1NachUtf8(latin1));
}

std::string_view herkunftText(Herkunft herkunft) {
    // Without a default, a compiler can warn when an enumerator has no case; the return below
    // covers values outside the enumeration.
    switch (herkunft) {
        case Herkunft::eingabe: return "eingegeben";
        case Herkunft::geaendert: return "geändert";
        case Herkunft::berechnet: return "berechnet";
        case Herkunft::fehlt: return wort::fehlt;
        case Herkunft::erwartet: return "erwartet";
    }
    return "";
}

std::string_view vergleichText(Vergleich vergleich) {
    switch (vergleich) {
        // Empty on purpose: wertAnzeige takes an empty word as the sign to write the expected
        // value alone, without a leading blank.
        case Vergleich::gleich: return "";
        case Vergleich::mindestens: return "mindestens";
        case Vergleich::hoechstens: return "höchstens";
        case Vergleich::endetAuf: return "endet auf";
    }
    return "";
}

std::string wertName(std::string_view feld, std::string_view eigeneKennung) {
    // Header members have no Zeile or Instanz, so they are taken out before the address is parsed.
    if (feld.starts_with(kopfVorsilbe)) return kopfName(feld.substr(kopfVorsilbe.size()));
    const std::optional<FeldAdresse> adresse = leseFeldAdresse(feld);
    if (!adresse) return latin1NachUtf8(feld);
    std::string name = adressAnzeige(feld);
    // The report's own field in a row: the row says enough.
    const std::string eigene = latin1NachUtf8(adresse->feldkennung) + ' ';
    // The Feldkennung is dropped only when a row number follows it; "4003701 Zeile 03" becomes
    // "Zeile 03". A name without a row, or with "jede Zeile", stays whole, since nothing clear
    // would be left.
    if (adresse->feldkennung == eigeneKennung && name.starts_with(eigene + std::string(wort::zeile)))
        return name.substr(eigene.size());
    return name;
}

std::string wertAnzeige(const MeldungsWert& w) {
    if (!w.wert) return std::string(wort::fehlt);
    // Expected values are worded apart because they may carry a comparison word and may have
    // decimals, which reported values are not parsed for.
    if (w.herkunft == Herkunft::erwartet) {
        const std::string_view vergleich = vergleichText(w.vergleich);
        // A year the text ends on is no amount.
        const std::optional<std::string> zahl =
            w.vergleich == Vergleich::endetAuf ? std::optional(*w.wert) : deutscheGanzzahl(*w.wert);
        // Text that is no canonical whole number is converted as a decimal: "1234.5" becomes
        // "1.234,5". With endetAuf the text is kept, so a year reads "2006" and not "2.006".
        const std::string wert = zahl ? *zahl : deutscheDezimalzahl(quor::common::string2Double(*w.wert));
        return vergleich.empty() ? wert : std::string(vergleich) + ' ' + wert;
    }
    if (!w.gelesen) return wertAnzeige(*w.wert, w.format);
    const std::optional<std::string> zahl = deutscheGanzzahl(*w.gelesen);
    // Shows both the text and the number the rules took from it. "eingetragen" is said only of
    // values left as given, since a changed or computed value was not entered that way.
    return (w.herkunft == Herkunft::eingabe ? std::string(wort::eingetragen) + ' ' : std::string()) +
           zitiert(latin1NachUtf8(*w.wert)) + ", " + std::string(wort::gelesenAls) + ' ' + zahl.value_or(*w.gelesen);
}

std::string wertText(const MeldungsWert& w) {
    // These three need no mark: an absent value already reads "fehlt", werteKlammer puts
    // "erwartet" into the label, and a value as given is the normal case.
    if (!w.wert || w.herkunft == Herkunft::erwartet || w.herkunft == Herkunft::eingabe) return wertAnzeige(w);
    const std::string marke = " (" + std::string(herkunftText(w.herkunft)) + ")";
    if (!w.gelesen) return wertAnzeige(*w.wert, w.format) + marke;
    const std::optional<std::string> zahl = deutscheGanzzahl(*w.gelesen);
    // The mark stands directly behind the quoted text, before the number read from it, because the
    // origin belongs to the stored text: "12.50" (geändert), gelesen als 12.
    return zitiert(latin1NachUtf8(*w.wert)) + marke + ", " + std::string(wort::gelesenAls) + ' ' +
           zahl.value_or(*w.gelesen);
}

std::string werteKlammer(const std::vector<MeldungsWert>& werte, std::string_view eigeneKennung) {
    std::vector<std::string> teile;
    // Consecutive absent fields are named together: "4002802, 4002803 und 4002804 fehlen".
    std::vector<std::string> fehlende;
    // Turns the absent names collected so far into one part and empties the list. Three names get
    // ", " before the second and " und " before the third, then "fehlen"; a single one gets
    // "fehlt".
    const auto fehlendeDazu = [&]() {
        if (fehlende.empty()) return;
        std::string teil = fehlende.front();
        for (std::size_t i = 1; i < fehlende.size(); ++i)
            teil += (i + 1 == fehlende.size() ? " und " : ", ") + fehlende[i];
        teile.push_back(teil + ' ' + std::string(fehlende.size() == 1 ? wort::fehlt : wort::fehlen));
        fehlende.clear();
    };
    for (const MeldungsWert& w : werte) {
        // Skipped without closing the current group, so absent fields on both sides of a value the
        // text states are still named together.
        if (w.imText) continue;
        if (!w.wert) {
            fehlende.push_back(wertName(w.feld, eigeneKennung));
            continue;
        }
        // Closes the group before a present value is added, which keeps the parts in the order of
        // the values.
        fehlendeDazu();
        const std::string name = w.herkunft == Herkunft::erwartet
                                     ? wertName(w.feld, eigeneKennung) + ' ' + std::string(herkunftText(w.herkunft))
                                     : wertName(w.feld, eigeneKennung);
        teile.push_back(name + ": " + wertText(w));
    }
    // A group at the end of the list has no present value after it to close it and would otherwise
    // be lost.
    fehlendeDazu();
    // Reached when the text states every value; returning here avoids an empty "()".
    if (teile.empty()) return {};
    std::string text = "(";
    for (std::size_t i = 0; i < teile.size(); ++i) text += (i > 0 ? ", " : "") + teile[i];
    return text + ")";
}

bool werteNurImText(const std::vector<MeldungsWert>& werte, std::string_view text) {
    if (werte.empty()) return false;
    bool alleImText = true;
    for (const MeldungsWert& w : werte) alleImText = alleImText && w.imText;
    if (alleImText) return true;
    // From here on the text can only cover absent fields, and it must say so itself; naming a
    // field alone is not enough.
    if (text.find(wort::fehlt) == std::string_view::npos) return false;
    for (const MeldungsWert& w : werte) {
        if (w.imText) continue;
        if (w.wert) return false;
        // The Feldkennung is the part before the first slash, "4000402" in "4000402/1/1"; a feld
        // without a slash is searched for whole.
        const std::string_view kennung = std::string_view(w.feld).substr(0, w.feld.find('/'));
        if (text.find(kennung) == std::string_view::npos) return false;
    }
    return true;
}

std::string textMitWerten(std::string_view text, const std::vector<MeldungsWert>* werte,
                          std::string_view eigeneKennung) {
    std::string aus(text);
    // A null pointer stands for a report without values; the text is then returned unchanged.
    if (werte == nullptr || werteNurImText(*werte, text)) return aus;
    const std::string klammer = werteKlammer(*werte, eigeneKennung);
    // The blank separates two parts that both exist, so neither an empty text nor empty brackets
    // leave a stray one.
    if (!aus.empty() && !klammer.empty()) aus += ' ';
    return aus + klammer;
}

std::string hinweisText(const Hinweis& hinweis) {
    // The kind is asked before the format letter, which matters only for the number notices below.
    if (hinweis.art == Hinweisart::datum) return datumsHinweis(hinweis);
    if (hinweis.art == Hinweisart::zeitraum) return zeitraumHinweis(hinweis);
    const std::string wert = zitiert(latin1NachUtf8(hinweis.wert));
    // The number read is worked out from the raw value, not from the quoted copy. Any letter that
    // is not decimal falls through to the whole-number wording.
    if (formatart(hinweis.format) == Formatart::dezimal)
        return wert + " ist keine " + std::string(dezimalName) + " (" + std::string(dezimalRegel) + ", z. B. " +
               std::string(beispielDezimalzahl) + "); " + std::string(wort::gelesenAls) + ' ' +
               deutscheDezimalzahl(quor::common::string2Double(hinweis.wert));
    return wert + " ist keine " + std::string(ganzzahlName) + " (" + std::string(ganzzahlRegel) + ", z. B. " +
           std::string(beispielGanzzahl) + "); " + std::string(wort::gelesenAls) + ' ' +
           deutscheZahl(quor::common::string2Int64(hinweis.wert));
}

std::string formatInWorten(char buchstabe) {
    // Shares its rule texts and examples with hinweisText, so a page's hint and the later notice
    // agree.
    switch (formatart(buchstabe)) {
        case Formatart::ganzzahl:
            return std::string(ganzzahlName) + ": " + std::string(ganzzahlRegel) + ", z. B. " +
                   std::string(beispielGanzzahl);
        case Formatart::dezimal:
            return std::string(dezimalName) + ": " + std::string(dezimalRegel) + ", z. B. " +
                   std::string(beispielDezimalzahl);
        case Formatart::text: break;
    }
    return "Text";
}

std::string_view strengGrund() { return "mit --streng zählt ein Fall mit Hinweisen als nicht bestanden"; }

std::string anzeigeWoerterJson() {
    namespace json = boost::json;
    json::object woerter;
    json::object herkunft;
    // The keys are the fixed names from herkunftName, the values the German words, so a front end
    // can look up a result's origin directly: "geaendert" leads to "geändert".
    for (const Herkunft h : alleHerkuenfte) herkunft[herkunftName(h)] = herkunftText(h);
    woerter["herkunft"] = std::move(herkunft);
    json::object vergleich;
    // "gleich" is entered with an empty word rather than left out, so a lookup finds each
    // comparison.
    for (const Vergleich v : alleVergleiche) vergleich[vergleichName(v)] = vergleichText(v);
    woerter["vergleich"] = std::move(vergleich);
    json::object kopf;
    for (const KopfWort& k : kopfWoerter) kopf[k.mitglied] = k.name;
    woerter["kopf"] = std::move(kopf);
    // From here the keys are spelled out by hand and form the contract with the front end; a word
    // may change its text, but a renamed key is no longer found.
    woerter["erklaerung"] = wort::erklaerung;
    woerter["zeile"] = wort::zeile;
    woerter["instanz"] = wort::instanz;
    woerter["jedeZeile"] = wort::jedeZeile;
    woerter["jedeInstanz"] = wort::jedeInstanz;
    woerter["eingetragen"] = wort::eingetragen;
    woerter["gelesenAls"] = wort::gelesenAls;
    woerter["fehlt"] = wort::fehlt;
    woerter["fehlen"] = wort::fehlen;
    woerter["hinweis"] = wort::hinweis;
    woerter["hinweise"] = wort::hinweise;
    woerter["meldung"] = wort::meldung;
    woerter["meldungen"] = wort::meldungen;
    woerter["bestanden"] = wort::bestanden;
    woerter["nichtBestanden"] = wort::nichtBestanden;
    woerter["eingabefehler"] = wort::eingabefehler;
    woerter["streng"] = strengGrund();
    return json::serialize(woerter);
}

}  // namespace pluvik::io
