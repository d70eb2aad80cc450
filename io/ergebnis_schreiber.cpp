#include "io/ergebnis_schreiber.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "io/anzeige.h"
#include "io/bericht_woerter.h"
#include "io/ergebnis_band.h"
#include "io/fehlertexte.h"
#include "io/feld_text.h"
#include "io/json_text.h"
#include "io/latin1.h"

namespace pluvik::io {

namespace {

using quor::data::MeldungsArt;

const char* artText(MeldungsArt art) {
    switch (art) {
        case MeldungsArt::fall: return "fall";
        case MeldungsArt::feld: return "feld";
        case MeldungsArt::feldliste: return "feldliste";
    }
    return "";
}

// The writing of a result goes to a JsonZeile (the line) or to an ErgebnisBand (its pieces, for
// front ends that build their own objects): both take the same calls.

// One line of JSON written straight into one buffer, escaped as io/json_text.h says.
// Each piece first makes room for its longest form, so the bytes go in without further checks.
class JsonZeile {
public:
    // Writes from position ab on; aus beyond it is room.
    explicit JsonZeile(std::string& aus, std::size_t ab = 0) : aus_(aus), laenge_(ab) {}
    ~JsonZeile() { aus_.resize(laenge_); }
    JsonZeile(const JsonZeile&) = delete;
    JsonZeile& operator=(const JsonZeile&) = delete;

    // A text already in UTF-8.
    void text(std::string_view utf8) {
        platzFuer(2 + maskiertHoechstens * utf8.size());
        setze('"');
        std::size_t frei = 0;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b >= 0x20 && b != '"' && b != '\\') continue;
            setze(utf8.substr(frei, i - frei));
            maskiere(b);
            frei = i + 1;
        }
        setze(utf8.substr(frei));
        setze('"');
    }

    // A Latin-1 text, turned into UTF-8 on the way; ASCII runs are copied in one piece.
    void latin1Text(std::string_view latin1) {
        platzFuer(2 + maskiertHoechstens * latin1.size());
        setze('"');
        std::size_t frei = 0;
        for (std::size_t i = 0; i < latin1.size(); ++i) {
            const auto b = static_cast<unsigned char>(latin1[i]);
            if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') continue;
            setze(latin1.substr(frei, i - frei));
            if (b >= 0x80) {
                setze(static_cast<char>(0xC0 | (b >> 6)));
                setze(static_cast<char>(0x80 | (b & 0x3F)));
            } else {
                maskiere(b);
            }
            frei = i + 1;
        }
        setze(latin1.substr(frei));
        setze('"');
    }

    // "Feldkennung/Zeile/Instanz" as a text.
    void feldAdresse(std::string_view feldkennung, int zeile, int instanz) {
        // The key is Latin-1 like every text; digits need no more work.
        if (!nurDruckbaresAscii(feldkennung)) {
            latin1Text(feldAdresseText(feldkennung, zeile, instanz));
            return;
        }
        platzFuer(feldkennung.size() + 2 * zahlHoechstens + 4);
        setze('"');
        setze(feldkennung);
        setze('/');
        setzeZahl(zeile);
        setze('/');
        setzeZahl(instanz);
        setze('"');
    }

    void zahl(long long wert) {
        platzFuer(zahlHoechstens);
        setzeZahl(wert);
    }

    // A member name without anything to escape, with its colon.
    void name(std::string_view name) {
        platzFuer(name.size() + 3);
        setze('"');
        setze(name);
        setze('"');
        setze(':');
    }

    void zeichen(char c) {
        platzFuer(1);
        setze(c);
    }
    // JSON written as it is: a literal or a number's text.
    void roh(std::string_view json) {
        platzFuer(json.size());
        setze(json);
    }
    // A member after the first: the comma, then its name.
    void naechstes(std::string_view glied) {
        zeichen(',');
        name(glied);
    }

private:
    static constexpr std::size_t maskiertHoechstens = 6;  // \u00xx
    static constexpr std::size_t zahlHoechstens = 20;     // -9223372036854775808

    static bool nurDruckbaresAscii(std::string_view text) {
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') return false;
        }
        return true;
    }

    void platzFuer(std::size_t bytes) {
        if (aus_.size() - laenge_ < bytes) aus_.resize(std::max(2 * aus_.size(), laenge_ + bytes));
    }
    void setze(char c) { aus_[laenge_++] = c; }
    void setze(std::string_view text) {
        text.copy(aus_.data() + laenge_, text.size());
        laenge_ += text.size();
    }
    void setzeZahl(long long wert) {
        char* const anfang = aus_.data() + laenge_;
        laenge_ += static_cast<std::size_t>(std::to_chars(anfang, anfang + zahlHoechstens, wert).ptr - anfang);
    }

    void maskiere(unsigned char b) { setze(jsonMaske(b)); }

    std::string& aus_;
    // Bytes written; aus_ beyond them is room.
    std::size_t laenge_ = 0;
};

const std::vector<MeldungsWert>* werteVon(const FallZusatz* zusatz, std::size_t meldung) {
    if (!zusatz || meldung >= zusatz->werte.size() || zusatz->werte[meldung].empty()) return nullptr;
    return &zusatz->werte[meldung];
}

// "name" after a field the user's table names.
template <typename Zeile>
void schreibeName(Zeile& z, std::string_view feldkennung, const Feldnamen* namen) {
    if (!namen) return;
    if (const std::string* name = namen->name(feldkennung)) {
        z.naechstes("name");
        z.text(*name);
    }
}

template <typename Zeile>
void schreibeWerte(Zeile& z, const std::vector<MeldungsWert>& werte, const Feldnamen* namen) {
    z.zeichen('[');
    for (std::size_t i = 0; i < werte.size(); ++i) {
        if (i > 0) z.zeichen(',');
        z.zeichen('{');
        z.name("feld");
        z.latin1Text(werte[i].feld);
        schreibeName(z, kennungVon(werte[i].feld), namen);
        z.naechstes("wert");
        if (werte[i].wert)
            z.latin1Text(*werte[i].wert);
        else
            z.roh("null");
        z.naechstes("herkunft");
        z.text(herkunftName(werte[i].herkunft));
        if (werte[i].gelesen) {
            z.naechstes("gelesen");
            z.latin1Text(*werte[i].gelesen);
        }
        if (werte[i].herkunft == Herkunft::erwartet) {
            z.naechstes("vergleich");
            z.text(vergleichName(werte[i].vergleich));
        }
        z.zeichen('}');
    }
    z.zeichen(']');
}

template <typename Zeile>
void schreibeHinweise(Zeile& z, const std::vector<Hinweis>& hinweise, const Feldnamen* namen) {
    z.zeichen('[');
    for (std::size_t i = 0; i < hinweise.size(); ++i) {
        const Hinweis& h = hinweise[i];
        if (i > 0) z.zeichen(',');
        z.zeichen('{');
        z.name("feld");
        z.latin1Text(h.feld);
        schreibeName(z, kennungVon(h.feld), namen);
        z.naechstes("wert");
        z.latin1Text(h.wert);
        z.naechstes("format");
        z.latin1Text(std::string_view(&h.format, 1));
        if (h.art != Hinweisart::format) {
            z.naechstes("art");
            z.text(h.art == Hinweisart::datum ? "datum" : "zeitraum");
        }
        z.naechstes("text");
        z.text(hinweisText(h));
        z.zeichen('}');
    }
    z.zeichen(']');
}

template <typename Zeile>
void schreibeMeldungen(Zeile& z, const FallErgebnis& e) {
    z.zeichen('[');
    const auto& meldungen = e.pruefErgebnis.meldungen();
    for (std::size_t i = 0; i < meldungen.size(); ++i) {
        const quor::data::Meldung& m = meldungen[i];
        if (i > 0) z.zeichen(',');
        z.zeichen('{');
        z.name("art");
        z.text(artText(m.art));
        z.naechstes("fehlerart");
        z.zahl(m.fehlerart.code);
        z.naechstes("fehlernummer");
        z.zahl(m.fehlernummer.nummer);
        z.naechstes("text");
        if (e.feldnamen)
            z.text(mitFeldnamen(meldungsText(e, i), e.feldnamen));
        else
            z.text(meldungsText(e, i));
        z.naechstes("felder");
        z.zeichen('[');
        bool erstesFeld = true;
        for (const quor::data::GemeldetesFeld& f : m.felder) {
            if (!erstesFeld) z.zeichen(',');
            erstesFeld = false;
            z.zeichen('{');
            z.name("feldkennung");
            z.latin1Text(f.feldkennung);
            z.naechstes("zeile");
            z.zahl(f.zeile);
            z.naechstes("instanz");
            z.zahl(f.instanz);
            schreibeName(z, f.feldkennung, e.feldnamen);
            z.zeichen('}');
        }
        z.zeichen(']');
        if (const std::vector<MeldungsWert>* werte = werteVon(e.zusatz, i)) {
            z.naechstes("werte");
            schreibeWerte(z, *werte, e.feldnamen);
        }
        z.zeichen('}');
    }
    z.zeichen(']');
}

// The case store holds every (Feldkennung, Zeile, Instanz) once, so the keys are distinct.
template <typename Zeile>
void schreibeFelder(Zeile& z, const quor::data::QuorSteuerFallBase& fall, FelderAuswahl auswahl) {
    using Herkunft = quor::data::QuorSteuerFallBase::Herkunft;
    z.zeichen('{');
    const std::size_t anzahl = auswahl == FelderAuswahl::keine ? 0 : fall.anzahlFelder();
    bool erstes = true;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (auswahl == FelderAuswahl::geaendert && fall.herkunftAn(i) == Herkunft::eingabe) continue;
        if (!erstes) z.zeichen(',');
        erstes = false;
        const quor::data::FeldSchluessel& s = fall.schluesselAn(i);
        z.feldAdresse(s.feldkennung, s.zeile, s.instanz);
        z.zeichen(':');
        z.latin1Text(fall.wertAn(i));
    }
    z.zeichen('}');
}

template <typename Zeile>
void schreibeErgebnis(Zeile& z, const FallErgebnis& e) {
    const quor::data::OrdnungsbegriffTeile& teile = e.fall.getFallkennung().getOrdnungsbegriffTeile();
    z.zeichen('{');
    z.text(e.schluessel);
    z.zeichen(':');
    z.text(gueltigesUtf8(e.datei));
    if (e.zusatz && e.zusatz->id) {
        z.naechstes("id");
        if (e.zusatz->id->istZahl)
            z.roh(e.zusatz->id->text);
        else
            z.text(e.zusatz->id->text);
    }
    z.naechstes("ergebnis");
    z.zahl(e.ergebnis);
    if (nurWegenHinweisen(e)) {
        z.naechstes("bestanden");
        z.roh("false");
    }
    if (e.zusatz && !e.zusatz->nichtRegistriert.empty()) {
        z.naechstes("registriert");
        z.roh("false");
    }
    z.naechstes("meldungen");
    schreibeMeldungen(z, e);
    if (e.zusatz && !e.zusatz->hinweise.empty()) {
        z.naechstes("hinweise");
        schreibeHinweise(z, e.zusatz->hinweise, e.feldnamen);
    }
    z.naechstes("felder");
    schreibeFelder(z, e.fall, e.felder);
    z.naechstes("fall");
    z.zeichen('{');
    z.name("teil1");
    z.latin1Text(teile.teil1);
    z.naechstes("teil2");
    z.latin1Text(teile.teil2);
    z.naechstes("teil3");
    z.latin1Text(teile.teil3);
    z.naechstes("angabeH");
    z.latin1Text(e.fall.getAngabeH());
    z.zeichen('}');
    z.zeichen('}');
}

}  // namespace

bool bestanden(const FallErgebnis& e) { return e.ergebnis == 0 && !nurWegenHinweisen(e); }

bool nurWegenHinweisen(const FallErgebnis& e) {
    return e.ergebnis == 0 && e.zusatz && e.zusatz->streng && !e.zusatz->hinweise.empty();
}

std::string_view meldungsText(const FallErgebnis& e, std::size_t i) {
    if (e.zusatz && i < e.zusatz->texte.size() && !e.zusatz->texte[i].empty()) return e.zusatz->texte[i];
    const auto& meldungen = e.pruefErgebnis.meldungen();
    return i < meldungen.size() ? fehlerText(meldungen[i].fehlernummer.nummer) : std::string_view();
}

std::string ergebnisAlsJson(const FallErgebnis& e) {
    std::string aus;
    haengeErgebnisAlsJsonAn(aus, e);
    return aus;
}

void haengeErgebnisAlsJsonAn(std::string& aus, const FallErgebnis& e) {
    const std::size_t ab = aus.size();
    aus.resize(ab + 256 + 32 * e.fall.anzahlFelder());
    JsonZeile z(aus, ab);
    schreibeErgebnis(z, e);
}

void ErgebnisBand::feldAdresse(std::string_view feldkennung, int zeile, int instanz) {
    const std::size_t anfang = texte_.size();
    char zahl[16];
    texte_.append(feldkennung);
    texte_ += '/';
    texte_.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, zeile).ptr - zahl));
    texte_ += '/';
    texte_.append(zahl, static_cast<std::size_t>(std::to_chars(zahl, zahl + sizeof zahl, instanz).ptr - zahl));
    stuecke_.push_back(Stueck{Art::latin1Text, static_cast<std::uint32_t>(texte_.size() - anfang), anfang, 0});
}

void ErgebnisBand::zeichen(char c) {
    switch (c) {
        case '{': stuecke_.push_back(Stueck{Art::objektAnfang}); break;
        case '}': stuecke_.push_back(Stueck{Art::objektEnde}); break;
        case '[': stuecke_.push_back(Stueck{Art::listeAnfang}); break;
        case ']': stuecke_.push_back(Stueck{Art::listeEnde}); break;
        default: break;
    }
}

void schreibeErgebnisInBand(ErgebnisBand& band, const FallErgebnis& e) { schreibeErgebnis(band, e); }

std::string ergebnisAlsText(const FallErgebnis& e) {
    const auto& meldungen = e.pruefErgebnis.meldungen();
    const FallZusatz* zusatz = e.zusatz;
    const std::size_t hinweise = zusatz ? zusatz->hinweise.size() : 0;
    std::string text = e.datei;
    if (zusatz && zusatz->id)
        text += " (id " + (zusatz->id->istZahl ? zusatz->id->text : jsonZitat(zusatz->id->text)) + ")";
    text += ": ";
    text += ausgangText(bestanden(e) ? BerichtsAusgang::bestanden : BerichtsAusgang::nichtBestanden);
    std::string klammer = anzahlText(meldungen.size(), hinweise);
    if (zusatz && !zusatz->nichtRegistriert.empty())
        klammer += (klammer.empty() ? "nicht registriert: " : "; nicht registriert: ") + zusatz->nichtRegistriert;
    if (nurWegenHinweisen(e)) klammer += "; " + std::string(strengGrund());
    if (!klammer.empty()) text += " (" + klammer + ")";
    text += '\n';
    for (std::size_t i = 0; i < meldungen.size(); ++i) {
        const quor::data::Meldung& m = meldungen[i];
        text += "  " + std::to_string(m.fehlernummer.nummer);
        for (std::size_t f = 0; f < m.felder.size(); ++f)
            text += (f == 0 ? " " : ", ") + mitName(feldAnzeige(m.felder[f]), m.felder[f].feldkennung, e.feldnamen);
        const std::string_view beschreibung = meldungsText(e, i);
        std::string rest =
            textMitWerten(beschreibung, werteVon(zusatz, i),
                          m.felder.empty() ? std::string_view() : std::string_view(m.felder[0].feldkennung));
        if (!rest.empty()) rest.insert(0, beschreibung.empty() ? " " : ": ");
        // A key named in the description gets its label there, not again among the values.
        text += e.feldnamen ? mitFeldnamen(rest, e.feldnamen) : rest;
        text += '\n';
    }
    if (zusatz)
        for (const Hinweis& h : zusatz->hinweise)
            text += "  " + std::string(hinweisWort) + ' ' +
                    mitName(adressAnzeige(h.feld), kennungVon(h.feld), e.feldnamen) + ": " + hinweisText(h) + '\n';
    return text;
}

}  // namespace pluvik::io
