#include "io/befund_texte.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "io/anzeige.h"
#include "io/fehlertexte.h"
#include "io/feld_text.h"
#include "io/katalog_werte.h"
#include "io/latin1.h"
#include "quor/common/text.h"
#include "quor/data/steuernummer.h"
#include "rules/betragsregeln.h"
#include "rules/folgeberechnung.h"
#include "rules/zeilengruppe_felder.h"

namespace pluvik::io {

namespace {

using Summe = __int128;

constexpr std::size_t steuernummerLaenge = 13;
// With this Angabe B the rule checks the tax number's form itself instead of asking the host.
constexpr int angabeBOhneHostpruefung = 200;

std::string summenText(Summe summe) {
    if (summe >= INT64_MIN && summe <= INT64_MAX) return std::to_string(static_cast<std::int64_t>(summe));
    const bool negativ = summe < 0;
    std::string ziffern;
    for (Summe rest = summe; rest != 0; rest /= 10)
        ziffern.insert(ziffern.begin(), static_cast<char>('0' + std::abs(static_cast<int>(rest % 10))));
    return (negativ ? "-" : "") + ziffern;
}

// A Latin-1 text in quotes, UTF-8.
std::string zitiert(std::string_view latin1) {
    std::string text = "\"";
    text += latin1NachUtf8(latin1);
    text += '"';
    return text;
}

std::string deutscheSumme(Summe summe) {
    const std::string text = summenText(summe);
    return deutscheGanzzahl(text).value_or(text);
}

// A number for the JSON value of an expected entry: digits, or a point and at most three
// decimals.
std::string zahlText(double zahl) {
    const double gerundet = std::round(zahl * 1000.0) / 1000.0;
    if (std::fabs(gerundet) < 1e15 && gerundet == std::trunc(gerundet))
        return std::to_string(static_cast<std::int64_t>(gerundet));
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.3f", gerundet);
    std::string text = puffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// One report being explained: its values, the placeholders worked out and the finding text chosen.
class Befund {
public:
    Befund(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall,
           std::vector<MeldungsWert>& werte)
        : meldung_(meldung), werte_(werte), jahr_(fall.getFallkennung().getVeranlagungszeitraum().getJahr()) {
        if (!meldung.felder.empty() && !istErklaerung(meldung.felder.front().feldkennung)) {
            const quor::data::GemeldetesFeld& f = meldung.felder.front();
            gemeldet_ = finde(f.feldkennung, f.zeile, f.instanz);
        }
        platzhalter_.reserve(4);
    }

    std::string text(const Regel& regel) {
        if (!erklaere(regel)) return {};
        std::string text;
        const std::string* vorlage =
            variante_.empty() ? nullptr : befundVorlage(meldung_.fehlernummer.nummer, variante_);
        if (vorlage != nullptr) text = fuelle(*vorlage);
        if (!text.empty()) genannteFehlendeImText(text);
        // Only now: the values above point into werte_.
        for (MeldungsWert& e : erwartete_) werte_.push_back(std::move(e));
        return text;
    }

private:
    // Zeile and Instanz of a value of the Feldkennung ("K/Z/I"), read in place; false for a value
    // of another field.
    static bool stelleVon(const std::string& feld, std::string_view feldkennung, int& zeile, int& instanz) {
        if (feld.size() <= feldkennung.size() + 1 || feld.compare(0, feldkennung.size(), feldkennung) != 0 ||
            feld[feldkennung.size()] != '/')
            return false;
        const char* z = feld.data() + feldkennung.size() + 1;
        const char* const ende = feld.data() + feld.size();
        const auto [nachZeile, f1] = std::from_chars(z, ende, zeile);
        if (f1 != std::errc{} || nachZeile == ende || *nachZeile != '/') return false;
        const auto [nachInstanz, f2] = std::from_chars(nachZeile + 1, ende, instanz);
        return f2 == std::errc{} && nachInstanz == ende;
    }
    // Calls tue(zeile, wert) for every value of the Feldkennung at Instanz 1.
    template <typename Tue>
    void fuerJedeZeile(std::string_view feldkennung, Tue&& tue) {
        for (MeldungsWert& w : werte_) {
            int zeile = 0;
            int instanz = 0;
            if (w.herkunft != Herkunft::erwartet && stelleVon(w.feld, feldkennung, zeile, instanz) && instanz == 1)
                tue(zeile, w);
        }
    }
    // The value at the address, or none among the report's values.
    MeldungsWert* finde(std::string_view feldkennung, int zeile = 1, int instanz = 1) {
        for (MeldungsWert& w : werte_) {
            int z = 0;
            int i = 0;
            if (w.herkunft != Herkunft::erwartet && stelleVon(w.feld, feldkennung, z, i) && z == zeile && i == instanz)
                return &w;
        }
        return nullptr;
    }
    MeldungsWert* kopf(std::string_view mitglied) {
        for (MeldungsWert& w : werte_)
            if (w.feld.size() == mitglied.size() + 5 && w.feld.starts_with("fall.") && w.feld.ends_with(mitglied))
                return &w;
        return nullptr;
    }
    bool da(std::string_view feldkennung, int zeile = 1) {
        const MeldungsWert* w = finde(feldkennung, zeile);
        return w != nullptr && w->wert.has_value();
    }

    // The value as the rules read a whole number (feldWertGanzzahl: 0 when absent or empty);
    // marks a text that is not that number's own form.
    static std::int64_t zahl(MeldungsWert* w) {
        if (w == nullptr || !w->wert) return 0;
        const std::int64_t z = w->wert->empty() ? 0 : quor::common::string2Int64(*w->wert);
        if (istEigeneZahlform(*w->wert)) return z;
        std::string eigen = std::to_string(z);
        if (eigen != *w->wert) w->gelesen = std::move(eigen);
        return z;
    }
    // The same for a header member, read with string2Int.
    static int kopfZahl(MeldungsWert* w) {
        if (w == nullptr || !w->wert) return 0;
        const int z = quor::common::string2Int(*w->wert);
        std::string eigen = std::to_string(z);
        if (eigen != *w->wert) w->gelesen = std::move(eigen);
        return z;
    }

    // A finding text names the fields it finds absent: the brackets need not repeat them.
    void genannteFehlendeImText(std::string_view text) {
        for (MeldungsWert& w : werte_) {
            if (w.wert || w.imText || w.herkunft == Herkunft::erwartet) continue;
            const std::string_view kennung = std::string_view(w.feld).substr(0, w.feld.find('/'));
            if (!kennung.starts_with("fall.") && text.find(kennung) != std::string_view::npos) w.imText = true;
        }
    }
    // Every absent value: the texts on the amount table state the missing ones as a whole.
    void fehlendeImText() {
        for (MeldungsWert& w : werte_)
            if (!w.wert) w.imText = true;
    }
    // Every value of the Feldkennungen absent, or (alle) every value of them, as stated by the text.
    void imText(std::string_view feldkennung, bool alle = false) {
        for (MeldungsWert& w : werte_)
            if (w.herkunft != Herkunft::erwartet && (alle || !w.wert) && w.feld.starts_with(feldkennung) &&
                w.feld.size() > feldkennung.size() && w.feld[feldkennung.size()] == '/')
                w.imText = true;
    }

    void setze(std::string_view name, std::string wert) { platzhalter_.emplace_back(name, std::move(wert)); }
    // {wert} as the rule read it, a number; the value is then stated by the text unless it was read
    // from another form, which the brackets still show.
    void wertAlsZahl(MeldungsWert* w) {
        const std::int64_t z = zahl(w);
        setze("wert", deutscheZahl(z));
        if (w != nullptr && !w->gelesen) w->imText = true;
    }
    // {wert} as the text reads (digits without thousands points: a code, a tax number).
    void wertAlsText(MeldungsWert* w) {
        setze("wert", wertAnzeige(w->wert.value_or(""), ' '));
        w->imText = true;
    }
    void erwartet(const MeldungsWert& zu, std::string wert, Vergleich vergleich) {
        MeldungsWert e{zu.feld, std::move(wert), Herkunft::erwartet, zu.format};
        e.vergleich = vergleich;
        e.imText = true;
        erwartete_.push_back(std::move(e));
    }

    bool berechnet() const { return gemeldet_ != nullptr && gemeldet_->herkunft == Herkunft::berechnet; }
    // The finding text for a computed reported field where the number has one.
    void waehle(std::string_view name) {
        variante_ = berechnet() && befundVorlage(meldung_.fehlernummer.nummer, "berechnet") ? "berechnet" : name;
    }

    // What the row's shape compared; false when the report is not as its row describes.
    bool erklaere(const Regel& regel) {
        return std::visit([&](const auto& form) { return erklaereForm(form, regel); }, regel.form);
    }

    template <typename Form>
    bool erklaereForm(const Form&, const Regel&) {
        return true;
    }
    bool erklaereForm(const Mindestbetrag& m, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        waehle("befund");
        wertAlsZahl(gemeldet_);
        setze("erwartet", deutscheZahl(m.minimum));
        erwartet(*gemeldet_, std::to_string(m.minimum), Vergleich::mindestens);
        return true;
    }
    bool erklaereForm(const Zeilensumme& z, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        Summe summe = 0;
        fuerJedeZeile(z.zeilenfeld, [&](int zeile, MeldungsWert& w) {
            if (zeile >= 1 && zeile <= letzteZeile) summe += zahl(&w);
        });
        variante_ = "befund";
        wertAlsZahl(gemeldet_);
        setze("erwartet", deutscheSumme(summe));
        erwartet(*gemeldet_, summenText(summe), Vergleich::gleich);
        return true;
    }
    bool erklaereForm(const GewichteteSumme& g, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        // The amount of each row 01 to 05 where given, and the weights of the fields present there.
        std::array<std::optional<std::int64_t>, letzteGruppenzeile + 1> betraege{};
        std::array<double, letzteGruppenzeile + 1> gewichte{};
        fuerJedeZeile(zeilenBetrag, [&](int zeile, MeldungsWert& w) {
            if (zeile >= 1 && zeile <= letzteGruppenzeile && w.wert)
                betraege[static_cast<std::size_t>(zeile)] = zahl(&w);
        });
        for (const Alternative& a : alternativen)
            fuerJedeZeile(a.feld, [&](int zeile, const MeldungsWert& w) {
                if (zeile >= 1 && zeile <= letzteGruppenzeile && w.wert)
                    gewichte[static_cast<std::size_t>(zeile)] += a.gewicht;
            });
        double summe = 0.0;
        for (std::size_t zeile = 1; zeile <= letzteGruppenzeile; ++zeile)
            if (betraege[zeile]) summe += static_cast<double>(*betraege[zeile]) * gewichte[zeile];
        const auto wert = static_cast<double>(zahl(gemeldet_));
        variante_ = g.vergleich == GewichteteSumme::Vergleich::ungefaehrGleich ? "bis2001" : "ab2002";
        wertAlsZahl(gemeldet_);
        setze("abweichung", deutscheDezimalzahl(std::fabs(wert - summe)));
        setze("erwartet", deutscheDezimalzahl(summe));
        erwartet(*gemeldet_, zahlText(summe), Vergleich::gleich);
        // The sum stands in the text; of its rows the present values say how it came about.
        fehlendeImText();
        return true;
    }
    bool erklaereForm(const Prozentsatz&, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        variante_ = "befund";
        wertAlsZahl(gemeldet_);
        erwartet(*gemeldet_, "0", Vergleich::mindestens);
        erwartet(*gemeldet_, "100", Vergleich::hoechstens);
        return true;
    }
    bool erklaereForm(const VolleHunderter&, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        variante_ = "befund";
        wertAlsZahl(gemeldet_);
        return true;
    }
    bool erklaereForm(const BetragMitAlternative& b, const Regel&) {
        const bool mitBetrag = da(zeilenBetrag, b.zeile);
        variante_ = mitBetrag ? "ohneAlternative" : "ohneBetrag";
        // Either way only the fields present tell more than the text.
        for (const Alternative& a : alternativen) imText(a.feld);
        return gemeldet_ != nullptr;
    }
    bool erklaereForm(const EineAlternative& e, const Regel&) {
        std::vector<std::string> vorhandene;
        for (const Alternative& a : alternativen) {
            if (da(a.feld, e.zeile)) vorhandene.emplace_back(a.feld);
            imText(a.feld, true);
        }
        setze("vorhandene", aufzaehlung(vorhandene, " und "));
        variante_ = "befund";
        return true;
    }
    bool erklaereForm(const FuenfZiffern&, const Regel&) { return zeichenweise(5); }
    bool erklaereForm(const ZweistelligerCode&, const Regel&) {
        if (gemeldet_ == nullptr || !gemeldet_->wert) return false;
        setze("laenge", std::to_string(gemeldet_->wert->size()));
        if (gemeldet_->wert->size() != 2) {
            variante_ = "laenge";
            wertAlsText(gemeldet_);
            return true;
        }
        variante_ = "code";
        wertAlsZahl(gemeldet_);
        return true;
    }
    bool erklaereForm(const NurBeiAngabeB& n, const Regel&) {
        MeldungsWert* angabeB = kopf("angabeB");
        if (angabeB == nullptr) return false;
        variante_ = "befund";
        setze("angabeB", std::to_string(kopfZahl(angabeB)));
        if (!angabeB->gelesen) angabeB->imText = true;
        erwartet(*angabeB, std::to_string(n.angabeB), Vergleich::gleich);
        return true;
    }
    bool erklaereForm(const Voraussetzung&, const Regel&) {
        if (gemeldet_ == nullptr || !berechnet()) return true;
        waehle("");
        setze("wert", wertAnzeige(gemeldet_->wert.value_or(""), gemeldet_->format));
        gemeldet_->imText = true;
        return true;
    }
    bool erklaereForm(const ZeilenVoraussetzung&, const Regel&) {
        variante_ = "befund";
        return gemeldet_ != nullptr;
    }
    bool erklaereForm(const BetraegeOhneZeitraum& b, const Regel&) {
        if (gemeldet_ == nullptr) return false;
        std::vector<std::string> fehlende;
        for (std::string_view feld : b.zeitraumfelder)
            if (!da(feld)) fehlende.emplace_back(feld);
        setze("fehlt", (fehlende.size() == 1 ? "fehlt " : "fehlen ") + aufzaehlung(fehlende, " und "));
        setze("betragsfeld", betragsfeld());
        // The text names the reported amount and the missing period fields; the amounts present stay
        // shown.
        fehlendeImText();
        variante_ = "befund";
        return true;
    }
    bool erklaereForm(const OhneBetraege&, const Regel&) {
        fehlendeImText();
        variante_ = "befund";
        return true;
    }
    bool erklaereForm(const Vorsatzschritt&, const Regel&) {
        MeldungsWert* code = kopf("vorsatzCode");
        if (code == nullptr) return false;
        variante_ = "befund";
        setze("vorsatzCode", std::to_string(kopfZahl(code)));
        if (!code->gelesen) code->imText = true;
        return true;
    }
    bool erklaereForm(const Formulartest&, const Regel&) {
        MeldungsWert* vordrucke = kopf("vordrucke");
        if (vordrucke == nullptr) return false;
        if (!vordrucke->wert) {
            variante_ = "ohneVordrucke";
        } else {
            variante_ = "befund";
            setze("vordrucke", latin1NachUtf8(*vordrucke->wert));
        }
        vordrucke->imText = true;
        return true;
    }
    bool erklaereForm(const Verfahren&, const Regel& regel) { return erklaereVerfahren(regel.fehler); }

    // The rows that are named functions, by their number.
    bool erklaereVerfahren(int fehler) {
        switch (fehler) {
            case 40085: return jahrAmEnde();
            case 40091: return steuernummer();
            case 40162:
                variante_ = gemeldet_ != nullptr && meldung_.felder.front().feldkennung == "4001703" ? "nur4001703"
                                                                                                     : "ohne4001703";
                return true;
            case 40163: return hoechstens({"4001801"});
            case 40220: return hoechstens({"4004410"});
            case 40221: return hoechstens({"4004410", "4004412"});
            case 40019: return zeilenMitWerten();
            case 190033:
            case 40169:
            case 40167: variante_ = "befund"; return gemeldet_ != nullptr;
            default: return true;
        }
    }

    bool jahrAmEnde() {
        if (gemeldet_ == nullptr || !gemeldet_->wert) return false;
        variante_ = "befund";
        setze("jahr", std::to_string(jahr_));
        wertAlsText(gemeldet_);
        erwartet(*gemeldet_, std::to_string(jahr_), Vergleich::endetAuf);
        return true;
    }

    // The reported value must not exceed the sum of the fields; the text states it, and a single
    // field's value with it.
    bool hoechstens(std::initializer_list<std::string_view> grenze) {
        if (gemeldet_ == nullptr) return false;
        Summe summe = 0;
        for (std::string_view feld : grenze) {
            MeldungsWert* w = finde(feld);
            summe += zahl(w);
            if (grenze.size() == 1 && w != nullptr && w->wert && !w->gelesen) w->imText = true;
        }
        variante_ = "befund";
        wertAlsZahl(gemeldet_);
        setze("erwartet", deutscheSumme(summe));
        erwartet(*gemeldet_, summenText(summe), Vergleich::hoechstens);
        return true;
    }

    // The causes the check finds, in its order: the length, then with Angabe B 200 the rule's own
    // test, otherwise the host's answer.
    bool steuernummer() {
        if (gemeldet_ == nullptr || !gemeldet_->wert) return false;
        const std::string& nummer = *gemeldet_->wert;
        if (nummer.size() != steuernummerLaenge) {
            variante_ = "laenge";
            setze("laenge", std::to_string(nummer.size()));
            wertAlsText(gemeldet_);
            return true;
        }
        const std::size_t keineZiffer = nummer.find_first_not_of("0123456789");
        MeldungsWert* angabeB = kopf("angabeB");
        const bool ohneHost = kopfZahl(angabeB) == angabeBOhneHostpruefung;
        // The text names Angabe B 200 where it decides.
        if (ohneHost && !angabeB->gelesen) angabeB->imText = true;
        int ursache = quor::data::stnrGueltig;
        if (ohneHost)
            ursache = keineZiffer != std::string::npos ? quor::data::stnrNichtNumerisch
                      : nummer[4] != '0'               ? quor::data::stnrFuenfteStelleNichtNull
                                                       : quor::data::stnrGueltig;
        else
            ursache = quor::data::Pruefe_Steuernummer(nummer.c_str(), nullptr, nullptr);
        switch (ursache) {
            case quor::data::stnrNichtNumerisch:
                variante_ = "zeichen";
                setze("stelle", std::to_string(keineZiffer + 1));
                setze("zeichen", zitiert(nummer.substr(keineZiffer, 1)));
                return true;
            case quor::data::stnrUnbekanntesLand:
                variante_ = "land";
                setze("land", nummer.substr(0, 2));
                return true;
            case quor::data::stnrFuenfteStelleNichtNull:
                variante_ = ohneHost ? "fuenfteAngabeB" : "fuenfte";
                setze("zeichen", nummer.substr(4, 1));
                return true;
            default: return true;
        }
    }

    // 40019: the rows 01 to 05 that hold one of the six fields.
    bool zeilenMitWerten() {
        std::array<bool, letzteGruppenzeile + 1> belegt{};
        const auto merke = [&](int zeile, const MeldungsWert& w) {
            if (zeile >= 1 && zeile <= letzteGruppenzeile && w.wert) belegt[static_cast<std::size_t>(zeile)] = true;
        };
        fuerJedeZeile(zeilenBetrag, merke);
        for (const Alternative& a : alternativen) fuerJedeZeile(a.feld, merke);
        std::vector<int> zeilen;
        for (int zeile = 1; zeile <= letzteGruppenzeile; ++zeile)
            if (belegt[static_cast<std::size_t>(zeile)]) zeilen.push_back(zeile);
        if (zeilen.empty()) return false;
        std::vector<std::string> nummern;
        nummern.reserve(zeilen.size());
        for (const int z : zeilen) nummern.push_back(zeileText(z).substr(wort::zeile.size() + 1));
        setze("zeilen", (zeilen.size() == 1 ? "Zeile " : "den Zeilen ") + aufzaehlung(nummern, " und "));
        imText(zeilenBetrag);
        for (const Alternative& a : alternativen) imText(a.feld);
        variante_ = "befund";
        return true;
    }

    // {betragsfeld}: the reported field of the amount table, and where it was computed, from what.
    std::string betragsfeld() const {
        const std::string_view kennung = meldung_.felder.front().feldkennung;
        if (berechnet())
            for (const Summenziel& s : summenziele)
                if (s.ziel == kennung)
                    return "Das aus " + std::string(s.quelle) + " berechnete Betragsfeld " + std::string(kennung);
        std::string text = "Betragsfeld " + latin1NachUtf8(kennung);
        if (istZeilenfeld(kennung)) text += " in " + zeileText(meldung_.felder.front().zeile);
        return text;
    }

    // "a, b und c" (or with "oder").
    static std::string aufzaehlung(const std::vector<std::string>& teile, std::string_view letztes) {
        std::string text;
        for (std::size_t i = 0; i < teile.size(); ++i)
            text += (i == 0 ? "" : i + 1 == teile.size() ? std::string(letztes) : std::string(", ")) + teile[i];
        return text;
    }

    // The finding text with its placeholders filled; empty when one has no value here.
    std::string fuelle(const std::string& vorlage) {
        std::string text;
        text.reserve(vorlage.size() + 32);
        std::size_t frei = 0;
        for (std::size_t auf = vorlage.find('{'); auf != std::string::npos; auf = vorlage.find('{', frei)) {
            const std::size_t zu = vorlage.find('}', auf);
            if (zu == std::string::npos) break;
            text.append(vorlage, frei, auf - frei);
            const std::string_view name(vorlage.data() + auf + 1, zu - auf - 1);
            const std::string* wert = platzhalter(name);
            if (wert == nullptr) return {};
            text += *wert;
            frei = zu + 1;
        }
        text.append(vorlage, frei);
        return text;
    }

    const std::string* platzhalter(std::string_view name) {
        for (const auto& [n, w] : platzhalter_)
            if (n == name) return &w;
        if (gemeldet_ == nullptr) return nullptr;
        // The reported field's own placeholders, when the shape set none.
        if (name == "feld") {
            setze("feld", latin1NachUtf8(meldung_.felder.front().feldkennung));
        } else if (name == "zeile") {
            setze("zeile", zeileText(meldung_.felder.front().zeile));
        } else if (name == "wert" && gemeldet_->wert) {
            setze("wert", wertAnzeige(*gemeldet_->wert, gemeldet_->format));
            gemeldet_->imText = true;
        } else {
            return nullptr;
        }
        return &platzhalter_.back().second;
    }

    bool zeichenweise(std::size_t laenge) {
        if (gemeldet_ == nullptr || !gemeldet_->wert) return false;
        const std::string& wert = *gemeldet_->wert;
        if (wert.size() != laenge) {
            variante_ = "laenge";
            setze("laenge", std::to_string(wert.size()));
            wertAlsText(gemeldet_);
            return true;
        }
        const std::size_t stelle = wert.find_first_not_of("0123456789");
        if (stelle == std::string::npos) return false;
        variante_ = "zeichen";
        setze("stelle", std::to_string(stelle + 1));
        setze("zeichen", zitiert(wert.substr(stelle, 1)));
        return true;
    }

    const quor::data::Meldung& meldung_;
    std::vector<MeldungsWert>& werte_;
    int jahr_;
    MeldungsWert* gemeldet_ = nullptr;
    std::string_view variante_;
    std::vector<std::pair<std::string_view, std::string>> platzhalter_;
    // Appended to werte_ at the end, so that the pointers into it stay valid.
    std::vector<MeldungsWert> erwartete_;
};

}  // namespace

std::string befundText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall,
                       std::vector<MeldungsWert>& werte) {
    const Regel* regel = ersteRegelDerMeldung(meldung, fall.getFallkennung().getVeranlagungszeitraum().getJahr());
    if (regel == nullptr) return {};
    Befund befund(meldung, fall, werte);
    return befund.text(*regel);
}

std::vector<std::string> befundTexte(const quor::data::PruefErgebnis& ergebnis,
                                     const quor::data::QuorSteuerFallBase& fall,
                                     std::vector<std::vector<MeldungsWert>>& werte) {
    std::vector<std::string> texte;
    const auto& meldungen = ergebnis.meldungen();
    const std::size_t anzahl = std::min(meldungen.size(), werte.size());
    texte.reserve(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i)
        texte.push_back(werte[i].empty() ? std::string() : befundText(meldungen[i], fall, werte[i]));
    return texte;
}

}  // namespace pluvik::io
