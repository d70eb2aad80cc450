/*
 * Explains an error number, as one JSON object or as lines of German text, from the catalogue's
 * rows and the finding texts. frageNummer turns what was typed into a number the catalogue knows
 * or an error message; erklaerungAlsJson and erklaerungAlsText then fetch the number's rows with
 * findeRegeln and settle whether its finding texts belong to single rows or to the number as a
 * whole. Each row goes through zeileJson or zeileText, which both draw on beschreibe, so the two
 * forms rest on the same data. What stays between calls are two static lists of the catalogue's
 * numbers, built on first use.
 */
#include "io/erklaerung.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>

#include "io/anzeige.h"
#include "io/codeliste_text.h"
#include "io/fehlertexte.h"
#include "io/latin1.h"
#include "io/naechster_name.h"
#include "rules/katalog.h"

namespace pluvik::io {

namespace {

namespace json = boost::json;

// Header members carry this prefix in their names; it is cut off before kopfName is asked, so
// "fall.vorsatzCode" is looked up as "vorsatzCode".
constexpr std::string_view kopfVorsilbe = "fall.";

const char* artName(quor::data::MeldungsArt art) {
    switch (art) {
        case quor::data::MeldungsArt::fall: return "fall";
        case quor::data::MeldungsArt::feld: return "feld";
        case quor::data::MeldungsArt::feldliste: return "feldliste";
    }
    // Reached for a value that no case names. The switch has no default label, so a compiler that
    // checks enum switches can point out a new enumerator.
    return "";
}

const char* anlassName(CodeAnlass anlass) { return anlass == CodeAnlass::ausserhalb ? "ausserhalb" : "innerhalb"; }

std::string zweistellig(int zeile) { return (zeile < 10 ? "0" : "") + std::to_string(zeile); }

// Finds the row's section by address, not by content: regel must refer into the catalogue's own
// storage, as the rows from findeRegeln are expected to; a copied Regel would match no section.
const Strecke& streckeDer(const Regel& regel) {
    for (const Strecke& s : katalog())
        if (&regel >= s.regeln.data() && &regel < s.regeln.data() + s.regeln.size()) return s;
    // The fallback for a row that lies in no section; front() needs a catalogue with at least one.
    return katalog().front();
}

// The case types a header step or the form test is for; empty for the catalogue's rows.
std::vector<int> unterfallartenDer(const Regel& regel) {
    std::vector<int> arten;
    // form holds one alternative at a time, so at most one of the two tests assigns; for any other
    // form both get_if calls give null and the list stays empty.
    if (const auto* schritt = std::get_if<Vorsatzschritt>(&regel.form))
        arten.assign(schritt->unterfallarten.begin(), schritt->unterfallarten.end());
    if (const auto* test = std::get_if<Formulartest>(&regel.form))
        arten.assign(test->unterfallarten.begin(), test->unterfallarten.end());
    return arten;
}

// A finding text as explain shows it, without a case: "{feld}" the fields the rows report at
// (but those the text names), any other placeholder "…".
std::string befundOhneFall(std::string_view vorlage, const Regeln& regeln) {
    // Filled in the order the rows first name a field, each name once; a field reported by several
    // rows is therefore listed a single time.
    std::vector<std::string_view> felder;
    for (const Regel& r : regeln)
        for (const Meldeort& ort : beschreibe(r).meldet)
            // A field the text names itself is not the one reported at.
            if (!ort.gesamteErklaerung() && vorlage.find(ort.stelle.name) == std::string_view::npos &&
                std::find(felder.begin(), felder.end(), ort.stelle.name) == felder.end())
                felder.push_back(ort.stelle.name);
    std::string alleFelder;
    // The last of several names is joined by " oder ", the ones between by a comma: three fields
    // A, B, C become "A, B oder C", two become "A oder B".
    for (std::size_t i = 0; i < felder.size(); ++i)
        alleFelder += (i == 0 ? "" : i + 1 == felder.size() ? " oder " : ", ") + std::string(felder[i]);
    std::string text;
    // Start of the part of the template not copied yet. With "Feld {feld} fehlt" the loop copies
    // "Feld ", puts the names in for the placeholder and moves frei behind the "}"; " fehlt"
    // follows after the loop.
    std::size_t frei = 0;
    for (std::size_t auf = vorlage.find('{'); auf != std::string_view::npos; auf = vorlage.find('{', frei)) {
        const std::size_t zu = vorlage.find('}', auf);
        // An opening brace without a closing one ends the replacing; the rest, brace included, is
        // copied unchanged below.
        if (zu == std::string_view::npos) break;
        text += vorlage.substr(frei, auf - frei);
        // "{feld}" becomes "…" as well when no name was collected, as when the rows report the
        // whole declaration or the template already names their fields.
        text += vorlage.substr(auf + 1, zu - auf - 1) == "feld" && !alleFelder.empty() ? alleFelder : "…";
        frei = zu + 1;
    }
    text += vorlage.substr(frei);
    return text;
}

// The number's finding texts as explain shows them.
std::vector<std::string> befundeOhneFall(int fehlernummer, const Regeln& regeln) {
    std::vector<std::string> texte;
    for (const std::string_view vorlage : ursachenDer(fehlernummer)) texte.push_back(befundOhneFall(vorlage, regeln));
    return texte;
}

// A finding text for each row, where the number has several rows and one finding text each, in
// their order (40020 by the years, 40162 by the direction); "{feld}" the row's own fields.
std::vector<std::string> ursachenJeZeile(int fehlernummer, const Regeln& regeln) {
    const std::vector<std::string_view> vorlagen = ursachenDer(fehlernummer);
    std::vector<std::string> ursachen;
    // Texts and rows are paired by position, so their counts must agree. The empty result tells
    // the callers to fall back on befundeOhneFall for the number as a whole.
    if (regeln.size() < 2 || vorlagen.size() != regeln.size()) return ursachen;
    for (std::size_t i = 0; i < regeln.size(); ++i)
        ursachen.push_back(befundOhneFall(vorlagen[i], regeln.subspan(i, 1)));
    return ursachen;
}

// "4001302", "4002801 Zeile 03", "4003701 Zeilen 01 bis 99", "4009201 in jeder Zeile und Instanz",
// "Vorsatzkennung (fall.vorsatzCode)".
std::string stelleText(const Feldstelle& s) {
    if (s.istKopfangabe()) return kopfName(s.name.substr(kopfVorsilbe.size())) + " (" + std::string(s.name) + ")";
    std::string text(s.name);
    // Zeile 0 to 0 stands for any Zeile, so this test has to come before the one for equal bounds,
    // which would otherwise print "Zeile 00".
    if (s.zeileVon == 0 && s.zeileBis == 0) return text + " in jeder Zeile und Instanz";
    // A lone first Zeile goes unmentioned: 1 to 1 gives just the number, 3 to 3 gives "Zeile 03",
    // 1 to 99 gives "Zeilen 01 bis 99".
    if (s.zeileVon == s.zeileBis) return s.zeileVon == 1 ? text : text + " Zeile " + zweistellig(s.zeileVon);
    return text + " Zeilen " + zweistellig(s.zeileVon) + " bis " + zweistellig(s.zeileBis);
}

std::string ortText(const Meldeort& ort) {
    if (ort.gesamteErklaerung()) return "die Erklärung als Ganzes";
    return stelleText(ort.stelle) + (ort.nurWennVorhanden ? " (wo vorhanden)" : "");
}

// "Schlüssel in 4000501", "Werte der Vorsatzkennung"; in the dative "Schlüsseln", "Werten".
std::string codesVon(std::string_view codefeld, bool dativ) {
    if (codefeld.starts_with(kopfVorsilbe))
        return (dativ ? "Werten der " : "Werte der ") + kopfName(codefeld.substr(kopfVorsilbe.size()));
    return (dativ ? "Schlüsseln in " : "Schlüssel in ") + std::string(codefeld);
}

json::object stelleJson(const Feldstelle& s) {
    json::object o;
    o["feld"] = s.name;
    // A header member has no Zeilen, so both keys are left out rather than written as 0, which
    // would read as "any Zeile".
    if (!s.istKopfangabe()) {
        o["zeileVon"] = s.zeileVon;
        o["zeileBis"] = s.zeileBis;
    }
    return o;
}

// Builds one entry of "regeln". An empty ursache means the number's texts do not belong to single
// rows, and the member is then left out.
json::object zeileJson(const Regel& regel, std::string_view ursache) {
    const Beschreibung b = beschreibe(regel);
    json::object o;
    o["jahre"] = jahreText(regel.jahre);
    // An open bound is held as a marker value in Jahre; it is written as null so that the marker
    // does not reach a reader as a year.
    o["von"] = regel.jahre.von == Jahre::offenUnten ? json::value(nullptr) : json::value(regel.jahre.von);
    o["bis"] = regel.jahre.bis == Jahre::offenOben ? json::value(nullptr) : json::value(regel.jahre.bis);
    json::array ausser;
    // anzahlAusnahmen says how many entries of ausnahmen count; what lies behind them is not to be
    // read.
    for (std::size_t i = 0; i < regel.jahre.anzahlAusnahmen; ++i) ausser.push_back(regel.jahre.ausnahmen[i]);
    o["ausser"] = std::move(ausser);
    o["art"] = artName(b.art);
    json::array meldet;
    for (const Meldeort& ort : b.meldet) {
        json::object m;
        if (ort.gesamteErklaerung()) {
            m["feld"] = nullptr;
        } else {
            m = stelleJson(ort.stelle);
        }
        // Set after the branches because the result of stelleJson replaces the whole object m; a
        // value set earlier would be lost.
        m["nurWennVorhanden"] = ort.nurWennVorhanden;
        meldet.push_back(std::move(m));
    }
    o["meldet"] = std::move(meldet);
    json::array liest;
    for (const Feldstelle& s : b.liest) liest.push_back(stelleJson(s));
    o["liest"] = std::move(liest);
    // A null liste means the row has no code list, and "schluessel" is then missing from the
    // object.
    if (b.code.liste != nullptr) {
        json::object code;
        code["feld"] = b.code.codefeld;
        code["anlass"] = anlassName(b.code.anlass);
        json::array codes;
        for (const std::int64_t c : b.code.liste->codes()) codes.push_back(c);
        code["codes"] = std::move(codes);
        code["text"] = codelisteText(*b.code.liste);
        o["schluessel"] = std::move(code);
    }
    if (const std::vector<int> arten = unterfallartenDer(regel); !arten.empty())
        o["unterfallarten"] = json::value_from(arten);
    if (!ursache.empty()) o["ursache"] = ursache;
    return o;
}

// Appends one row's lines to text, each starting with einzug; the caller picks the indent by
// whether a "Regel i von n" heading stands above.
void zeileText(std::string& text, const Regel& regel, const std::string& einzug) {
    const Beschreibung b = beschreibe(regel);
    text += einzug + "Jahre: " + jahreText(regel.jahre) + '\n';
    if (const std::vector<int> arten = unterfallartenDer(regel); !arten.empty()) {
        text += einzug + "Unterfallarten: ";
        for (std::size_t i = 0; i < arten.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(arten[i]);
        text += '\n';
    }
    if (b.meldet.empty()) {
        text += einzug + "Meldet: den Fall als Ganzes, ohne Feld\n";
    } else {
        text += einzug + "Meldet an: ";
        for (std::size_t i = 0; i < b.meldet.size(); ++i) text += (i > 0 ? ", " : "") + ortText(b.meldet[i]);
        text += '\n';
    }
    text += einzug + "Liest: ";
    for (std::size_t i = 0; i < b.liest.size(); ++i) text += (i > 0 ? ", " : "") + stelleText(b.liest[i]);
    text += '\n';
    if (b.code.liste != nullptr) {
        const std::string codes = codelisteText(*b.code.liste);
        // The same list reads in opposite ways: with ausserhalb it holds the permitted codes and
        // the rule reports the others, with innerhalb it holds the codes the rule applies to.
        if (b.code.anlass == CodeAnlass::ausserhalb)
            text += einzug + "Zulässige " + codesVon(b.code.codefeld, false) + ": " + codes +
                    "; bei jedem anderen meldet die Regel\n";
        else
            text += einzug + "Die Regel greift bei den " + codesVon(b.code.codefeld, true) + ": " + codes + '\n';
    }
}

}  // namespace

// The open bounds are tested before the two years are compared or printed, since they are markers
// and not years.
std::string jahreText(const Jahre& j) {
    std::string text;
    if (j.von == Jahre::offenUnten && j.bis == Jahre::offenOben)
        text = "alle Jahre";
    else if (j.von == Jahre::offenUnten)
        text = "bis " + std::to_string(j.bis);
    else if (j.bis == Jahre::offenOben)
        text = "ab " + std::to_string(j.von);
    else if (j.von == j.bis)
        text = "nur " + std::to_string(j.von);
    else
        text = std::to_string(j.von) + " bis " + std::to_string(j.bis);
    // The first exception takes " außer ", the last of several " und ", the rest a comma: 2005,
    // 2007 and 2009 give " außer 2005, 2007 und 2009", a single 2005 gives " außer 2005".
    for (std::size_t i = 0; i < j.anzahlAusnahmen; ++i)
        text += (i == 0 ? " außer " : i + 1 == j.anzahlAusnahmen ? " und " : ", ") + std::to_string(j.ausnahmen[i]);
    return text;
}

const std::vector<int>& alleFehlernummern() {
    static const std::vector<int> nummern = [] {
        std::vector<int> alle;
        for (const Strecke& s : katalog())
            for (const Regel& r : s.regeln) alle.push_back(r.fehler);
        // A number with several rows occurs once per row; std::unique drops only neighbouring
        // duplicates, hence the sort before it.
        std::sort(alle.begin(), alle.end());
        alle.erase(std::unique(alle.begin(), alle.end()), alle.end());
        return alle;
    }();
    return nummern;
}

// Has four outcomes: a known number with an empty fehler, digits too large for int, text that is
// no number, and a number the catalogue lacks. In the last three nummer ends as 0.
GefragteNummer frageNummer(std::string_view text) {
    static const std::vector<std::string> texte = [] {
        std::vector<std::string> t;
        for (const int n : alleFehlernummern()) t.push_back(std::to_string(n));
        return t;
    }();
    // These views point into the static texte, which is not changed after it is built, so they
    // stay valid for the search.
    const std::vector<std::string_view> namen(texte.begin(), texte.end());
    // A text without a digit is no slip of a number.
    const bool mitZiffer = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::optional<std::string> naechster = mitZiffer ? naechsterName(text, namen) : std::nullopt;
    const std::string vorschlag = naechster ? "; meinten Sie " + *naechster + "?" : "";
    GefragteNummer gefragt;
    const bool nurZiffern =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // from_chars stops at the first character that does not fit and also takes a minus sign:
    // "40191x" leaves 40191 in nummer and "-5" leaves -5. That is why the branches below test
    // nurZiffern and ende, and reset nummer.
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), gefragt.nummer);
    // Digits beyond the range of int are still a number, just an unknown one. The text holds
    // nothing but digits here, so it goes into the message as typed.
    if (nurZiffern && fehler == std::errc::result_out_of_range) {
        gefragt.nummer = 0;
        gefragt.fehler = "unbekannte Fehlernummer " + std::string(text);
    } else if (!nurZiffern || fehler != std::errc{} || ende != text.data() + text.size()) {
        gefragt.nummer = 0;
        gefragt.fehler = "\"" + gueltigesUtf8(text) + "\" ist keine Fehlernummer" +
                         (naechster ? vorschlag : " (eine ganze Zahl wie 40191)");
    } else if (findeRegeln(gefragt.nummer).empty()) {
        // The message is put together before the reset, as it prints the number; leading zeros are
        // gone by then.
        gefragt.fehler = "unbekannte Fehlernummer " + std::to_string(gefragt.nummer) + vorschlag;
        gefragt.nummer = 0;
    }
    return gefragt;
}

std::string erklaerungAlsJson(int fehlernummer) {
    const Regeln regeln = findeRegeln(fehlernummer);
    json::object o;
    o["fehlernummer"] = fehlernummer;
    o["text"] = fehlerText(fehlernummer);
    // front() may not be called on an empty list, so a number without rows gets an empty
    // "bereich".
    o["bereich"] = regeln.empty() ? std::string_view() : streckeDer(regeln.front()).name;
    const std::vector<std::string> ursachen = ursachenJeZeile(fehlernummer, regeln);
    // Where each row has its own text, the same texts appear twice: together in "befunde" and one
    // by one as the rows' "ursache".
    const std::vector<std::string> befunde = ursachen.empty() ? befundeOhneFall(fehlernummer, regeln) : ursachen;
    if (!befunde.empty()) o["befunde"] = json::value_from(befunde);
    json::array zeilen;
    for (std::size_t i = 0; i < regeln.size(); ++i)
        zeilen.push_back(zeileJson(regeln[i], ursachen.empty() ? std::string_view() : ursachen[i]));
    o["regeln"] = std::move(zeilen);
    return json::serialize(o);
}

std::string erklaerungAlsText(int fehlernummer) {
    const Regeln regeln = findeRegeln(fehlernummer);
    std::string text = std::to_string(fehlernummer) + ": " + std::string(fehlerText(fehlernummer)) + '\n';
    // A number without rows gets its heading line alone; this also guards the front() call below.
    if (regeln.empty()) return text;
    text += "  Prüfbereich: " + std::string(streckeDer(regeln.front()).name) + '\n';
    const std::vector<std::string> ursachen = ursachenJeZeile(fehlernummer, regeln);
    const std::vector<std::string> befunde = ursachen.empty() ? befundeOhneFall(fehlernummer, regeln) : ursachen;
    // Texts that belong to single rows are left out here because they stand in the "Regel i von n"
    // headings further down.
    if (ursachen.empty() && !befunde.empty()) {
        text += "  Im Befund (… steht für den Wert im Fall):\n";
        for (const std::string& b : befunde) text += "    " + b + '\n';
    }
    // A single row needs no numbered heading. No text is lost by that: ursachenJeZeile gives
    // nothing for fewer than two rows, so the texts were printed in the block above.
    if (regeln.size() == 1) {
        zeileText(text, regeln.front(), "  ");
        return text;
    }
    for (std::size_t i = 0; i < regeln.size(); ++i) {
        text += "  Regel " + std::to_string(i + 1) + " von " + std::to_string(regeln.size());
        if (!ursachen.empty()) text += ": " + std::string(ursachen[i]);
        text += '\n';
        zeileText(text, regeln[i], "    ");
    }
    return text;
}

}  // namespace pluvik::io
