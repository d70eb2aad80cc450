#include "io/ergebnis_schreiber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "io/acht_bytes.h"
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

// The empty string after the switch covers a value outside the named constants, so the JSON member
// "art" is still written.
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

// Copies n bytes the way short texts (most values of a case) want it: a few loads and stores
// instead of a call.
inline void kopiere(char* ziel, const char* quelle, std::size_t n) {
    if (n > 16) {
        std::memcpy(ziel, quelle, n);
    } else if (n >= 8) {
        const std::uint64_t vorne = acht_bytes::lade(quelle);
        const std::uint64_t hinten = acht_bytes::lade(quelle + n - 8);
        std::memcpy(ziel, &vorne, 8);
        std::memcpy(ziel + n - 8, &hinten, 8);
    } else if (n >= 4) {
        std::uint32_t vorne = 0;
        std::uint32_t hinten = 0;
        std::memcpy(&vorne, quelle, 4);
        std::memcpy(&hinten, quelle + n - 4, 4);
        std::memcpy(ziel, &vorne, 4);
        std::memcpy(ziel + n - 4, &hinten, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) ziel[i] = quelle[i];
    }
}

// A Feldkennung of seven decimal digits, the key nearly every field has.
inline bool siebenZiffern(std::string_view text) {
    if (text.size() != 7) return false;
    std::uint32_t vorne = 0;
    std::uint32_t hinten = 0;
    std::memcpy(&vorne, text.data(), 4);
    std::memcpy(&hinten, text.data() + 3, 4);
    const auto ziffern = [](std::uint32_t v) {
        return (v & 0xF0F0F0F0u) == 0x30303030u && ((v + 0x06060606u) & 0xF0F0F0F0u) == 0x30303030u;
    };
    return ziffern(vorne) && ziffern(hinten);
}

// One line of JSON written straight into one buffer (a std::string, or a Textpuffer whose room is
// not written before it is filled), escaped as io/json_text.h says. Each piece first makes room
// for its longest form, so the bytes go in without further checks.
template <typename Puffer>
class JsonZeile {
public:
    // Appends to aus; erwartet: the room to make at once.
    JsonZeile(Puffer& aus, std::size_t erwartet) : aus_(aus) {
        if constexpr (std::is_same_v<Puffer, std::string>) {
            const std::size_t ab = aus_.size();
            aus_.resize(ab + erwartet);
            z_ = aus_.data() + ab;
            ende_ = aus_.data() + aus_.size();
        } else {
            nimmRaum(erwartet);
        }
    }
    ~JsonZeile() {
        if constexpr (std::is_same_v<Puffer, std::string>)
            aus_.resize(static_cast<std::size_t>(z_ - aus_.data()));
        else
            aus_.uebernimm(static_cast<std::size_t>(z_ - anfang_));
    }
    JsonZeile(const JsonZeile&) = delete;
    JsonZeile& operator=(const JsonZeile&) = delete;

    // A text already in UTF-8.
    void text(std::string_view utf8) { maskiert<false>(utf8); }

    // A Latin-1 text, turned into UTF-8 on the way; ASCII runs are copied in one piece.
    void latin1Text(std::string_view latin1) { maskiert<true>(latin1); }

    // "Feldkennung/Zeile/Instanz" as a text.
    void feldAdresse(std::string_view feldkennung, int zeile, int instanz) {
        // The key is Latin-1 like every text; digits need no more work.
        if (!siebenZiffern(feldkennung) && acht_bytes::ersterBesonderer<true>(feldkennung) != feldkennung.size()) {
            latin1Text(feldAdresseText(feldkennung, zeile, instanz));
            return;
        }
        platzFuer(feldkennung.size() + 2 * zahlHoechstens + 4);
        setze('"');
        setze(feldkennung);
        setze('/');
        setzeKleineZahl(zeile);
        setze('/');
        setzeKleineZahl(instanz);
        setze('"');
    }

    // Reserves and then writes, as the other public methods do. The private setze and setzeZahl do
    // not reserve, so they must follow a platzFuer that covers them.
    void zahl(long long wert) {
        platzFuer(zahlHoechstens);
        setzeZahl(wert);
    }

    // A member name without anything to escape, with its colon.
    void name(std::string_view name) {
        // Two quotes and the colon make the 3. The name is copied unescaped, so it must be free of
        // quotes, backslashes and control characters.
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
        platzFuer(glied.size() + 4);
        setze(',');
        setze('"');
        setze(glied);
        setze('"');
        setze(':');
    }

private:
    static constexpr std::size_t maskiertHoechstens = 6;  // \u00xx
    static constexpr std::size_t zahlHoechstens = 20;     // -9223372036854775808

    template <bool latin1>
    void maskiert(std::string_view text) {
        if (text.size() <= 8 && acht_bytes::besondere<latin1>(kurzesWort(text)) == 0) [[likely]] {
            // Most values of a case: a few bytes with nothing to escape, copied between the quotes.
            platzFuer(text.size() + 2);
            setze('"');
            setze(text);
            setze('"');
            return;
        }
        maskiertLang<latin1>(text);
    }
    template <bool latin1>
    [[gnu::noinline]] void maskiertLang(std::string_view text) {
        platzFuer(2 + maskiertHoechstens * text.size());
        setze('"');
        std::size_t frei = 0;
        while (true) {
            const std::size_t i = acht_bytes::ersterBesonderer<latin1>(text, frei);
            setze(text.substr(frei, i - frei));
            if (i == text.size()) break;
            const auto b = static_cast<unsigned char>(text[i]);
            if (latin1 && b >= 0x80) {
                setze(static_cast<char>(0xC0 | (b >> 6)));
                setze(static_cast<char>(0x80 | (b & 0x3F)));
            } else {
                setze(jsonMaske(b));
            }
            frei = i + 1;
        }
        setze('"');
    }

    // The bytes of a text of at most eight in one word, for one test of them all; where the text
    // is shorter, its first byte fills the rest. The empty text gives a word of spaces.
    static std::uint64_t kurzesWort(std::string_view text) {
        const char* const z = text.data();
        const std::size_t n = text.size();
        if (n == 8) return acht_bytes::lade(z);
        if (n >= 4) return acht_bytes::vierBisSieben(z, n);
        if (n == 0) return ' ' * acht_bytes::einsen;
        const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
        return (byte(z[0]) * acht_bytes::einsen << 24) | byte(z[0]) | byte(z[n / 2]) << 8 | byte(z[n - 1]) << 16;
    }

    void platzFuer(std::size_t bytes) {
        if (static_cast<std::size_t>(ende_ - z_) < bytes) [[unlikely]]
            wachse(bytes);
    }
    [[gnu::noinline]] void wachse(std::size_t bytes) {
        if constexpr (std::is_same_v<Puffer, std::string>) {
            const auto laenge = static_cast<std::size_t>(z_ - aus_.data());
            aus_.resize(std::max(2 * aus_.size(), laenge + bytes));
            z_ = aus_.data() + laenge;
            ende_ = aus_.data() + aus_.size();
        } else {
            aus_.uebernimm(static_cast<std::size_t>(z_ - anfang_));
            nimmRaum(std::max(bytes, aus_.capacity()));
        }
    }
    void nimmRaum(std::size_t bytes) {
        z_ = anfang_ = aus_.raumFuer(bytes);
        ende_ = z_ + (aus_.capacity() - aus_.size());
    }
    void setze(char c) { *z_++ = c; }
    void setze(std::string_view text) {
        kopiere(z_, text.data(), text.size());
        z_ += text.size();
    }
    void setzeZahl(long long wert) { z_ = std::to_chars(z_, z_ + zahlHoechstens, wert).ptr; }
    // Zeile and Instanz: nearly always one or two digits.
    void setzeKleineZahl(int wert) {
        if (static_cast<unsigned>(wert) < 10) {
            setze(static_cast<char>('0' + wert));
        } else if (static_cast<unsigned>(wert) < 100) {
            setze(static_cast<char>('0' + wert / 10));
            setze(static_cast<char>('0' + wert % 10));
        } else {
            setzeZahl(wert);
        }
    }

    Puffer& aus_;
    // Where the next byte goes, and the end of the room.
    char* z_ = nullptr;
    char* ende_ = nullptr;
    // A Textpuffer: where the bytes not yet taken into its text begin.
    char* anfang_ = nullptr;
};

// Values belong to reports by index: entry i is for report i. The list may be shorter than the
// reports; a missing entry and an empty one both give nullptr, so callers have one test to make.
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
        const quor::data::QuorSteuerFallBase::FeldAnStelle feld = fall.feldAn(i);
        if (auswahl == FelderAuswahl::geaendert && feld.herkunft == Herkunft::eingabe) continue;
        if (!erstes) z.zeichen(',');
        erstes = false;
        z.feldAdresse(feld.schluessel.feldkennung, feld.schluessel.zeile, feld.schluessel.instanz);
        z.zeichen(':');
        z.latin1Text(feld.wert);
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

namespace {
// Room for a result line at once: its members and 32 bytes a field.
std::size_t erwarteteLaenge(const FallErgebnis& e) { return 256 + 32 * e.fall.anzahlFelder(); }
}  // namespace

void haengeErgebnisAlsJsonAn(std::string& aus, const FallErgebnis& e) {
    JsonZeile<std::string> z(aus, erwarteteLaenge(e));
    schreibeErgebnis(z, e);
}

void haengeErgebnisAlsJsonAn(Textpuffer& aus, const FallErgebnis& e) {
    JsonZeile<Textpuffer> z(aus, erwarteteLaenge(e));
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
