/*
 * Turns the outcome of one case, or an input error, into output text: a line of JSON or a short
 * German summary. JsonZeile appends to a string its caller owns and doesn't check the structure,
 * so the functions using it place each bracket, comma and colon themselves. Field keys and values
 * are taken as Latin-1 and converted on output, while file names and error messages pass
 * gueltigesUtf8 before the JSON gets them. The JSON comes back without a newline; the text form
 * ends each of its lines with one.
 */
#include "cli/ergebnis_schreiber.h"

#include <charconv>
#include <string_view>

#include "cli/fehlertexte.h"
#include "cli/feld_text.h"
#include "cli/latin1.h"

namespace pluvik::cli {

namespace {

using quor::data::MeldungsArt;

// The switch has no default, so a value outside the three kinds yields an empty "art". A new kind
// needs its own case here.
const char* artText(MeldungsArt art) {
    switch (art) {
        case MeldungsArt::fall: return "fall";
        case MeldungsArt::feld: return "feld";
        case MeldungsArt::feldliste: return "feldliste";
    }
    return "";
}

// One line of JSON written straight into one buffer, escaped the way boost::json serializes:
// '"', '\\', \b \t \n \f \r, other control characters as \u00xx, everything else as it is.
class JsonZeile {
public:
    // Keeps only the reference: the string must outlive the writer, and whatever it already holds
    // stays in front.
    explicit JsonZeile(std::string& aus) : aus_(aus) {}

    // A text already in UTF-8.
    void text(std::string_view utf8) {
        aus_ += '"';
        // frei is the start of the bytes not yet copied. For a"b the quote at index 1 first
        // flushes the a, then writes \" and moves frei to 2; the b follows after the loop.
        std::size_t frei = 0;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b >= 0x20 && b != '"' && b != '\\') continue;
            aus_.append(utf8, frei, i - frei);
            maskiere(b);
            frei = i + 1;
        }
        aus_.append(utf8, frei, utf8.size() - frei);
        aus_ += '"';
    }

    // A Latin-1 text, turned into UTF-8 on the way; ASCII runs are copied in one piece.
    void latin1Text(std::string_view latin1) {
        aus_ += '"';
        std::size_t frei = 0;
        for (std::size_t i = 0; i < latin1.size(); ++i) {
            const auto b = static_cast<unsigned char>(latin1[i]);
            if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') continue;
            aus_.append(latin1, frei, i - frei);
            if (b >= 0x80) {
                // Each Latin-1 byte from 0x80 up becomes exactly two UTF-8 bytes: 0xE4 gives
                // 0xC0|3 = 0xC3 and 0x80|0x24 = 0xA4.
                aus_ += static_cast<char>(0xC0 | (b >> 6));
                aus_ += static_cast<char>(0x80 | (b & 0x3F));
            } else {
                maskiere(b);
            }
            frei = i + 1;
        }
        aus_.append(latin1, frei, latin1.size() - frei);
        aus_ += '"';
    }

    // "Feldkennung/Zeile/Instanz" as a text.
    void feldAdresse(std::string_view feldkennung, int zeile, int instanz) {
        // Writes the address optimistically without escaping and checks it afterwards, so that the
        // usual key of plain ASCII costs no temporary string.
        aus_ += '"';
        const std::size_t anfang = aus_.size();
        aus_ += feldkennung;
        aus_ += '/';
        zahl(zeile);
        aus_ += '/';
        zahl(instanz);
        aus_ += '"';
        // The key is Latin-1 like every text; digits need no more work.
        const std::string_view geschrieben(aus_.data() + anfang, aus_.size() - anfang - 1);
        if (!nurDruckbaresAscii(geschrieben)) {
            // The copy is needed because geschrieben points into aus_, which the next two lines
            // cut back and write over.
            const std::string adresse(geschrieben);
            // One less than anfang also drops the opening quote, since latin1Text writes both
            // quotes itself.
            aus_.resize(anfang - 1);
            latin1Text(adresse);
        }
    }

    void zahl(long long wert) {
        // Room enough for any 64-bit number: the longest, -9223372036854775808, has 20 characters.
        // to_chars writes no terminating zero, hence the append up to ptr.
        char puffer[24];
        const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, wert);
        aus_.append(puffer, ergebnis.ptr);
    }

    // A member name without anything to escape, with its colon.
    void name(std::string_view name) {
        // Nothing is escaped here, so pass only fixed names, never text from a case.
        aus_ += '"';
        aus_ += name;
        aus_ += "\":";
    }

    void zeichen(char c) { aus_ += c; }

private:
    // Must refuse every byte that latin1Text would convert or escape; a byte let through here
    // would reach the JSON raw.
    static bool nurDruckbaresAscii(std::string_view text) {
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') return false;
        }
        return true;
    }

    void maskiere(unsigned char b) {
        static constexpr char hex[] = "0123456789abcdef";
        aus_ += '\\';
        switch (b) {
            case '"': aus_ += '"'; return;
            case '\\': aus_ += '\\'; return;
            case '\b': aus_ += 'b'; return;
            case '\t': aus_ += 't'; return;
            case '\n': aus_ += 'n'; return;
            case '\f': aus_ += 'f'; return;
            case '\r': aus_ += 'r'; return;
            default:
                aus_ += "u00";
                aus_ += hex[b >> 4];
                aus_ += hex[b & 15];
        }
    }

    std::string& aus_;
};

// Writes the array of reports in their stored order; without reports it is []. The comma goes
// before each element but the first, so none trails, and the inner list of fields works the same
// way.
void schreibeMeldungen(JsonZeile& z, const quor::data::PruefErgebnis& pruefErgebnis) {
    z.zeichen('[');
    bool erste = true;
    for (const quor::data::Meldung& m : pruefErgebnis.meldungen()) {
        if (!erste) z.zeichen(',');
        erste = false;
        z.zeichen('{');
        z.name("art");
        z.text(artText(m.art));
        z.zeichen(',');
        z.name("fehlerart");
        z.zahl(m.fehlerart.code);
        z.zeichen(',');
        z.name("fehlernummer");
        z.zahl(m.fehlernummer.nummer);
        z.zeichen(',');
        z.name("text");
        // The description goes out as UTF-8 unchanged, unlike the field key below, which is
        // converted from Latin-1. A number without a description gives an empty text rather than a
        // missing member.
        z.text(fehlerText(m.fehlernummer.nummer));
        z.zeichen(',');
        z.name("felder");
        z.zeichen('[');
        bool erstesFeld = true;
        for (const quor::data::GemeldetesFeld& f : m.felder) {
            if (!erstesFeld) z.zeichen(',');
            erstesFeld = false;
            z.zeichen('{');
            z.name("feldkennung");
            z.latin1Text(f.feldkennung);
            z.zeichen(',');
            z.name("zeile");
            z.zahl(f.zeile);
            z.zeichen(',');
            z.name("instanz");
            z.zahl(f.instanz);
            z.zeichen('}');
        }
        z.zeichen(']');
        z.zeichen('}');
    }
    z.zeichen(']');
}

// The case store holds every (Feldkennung, Zeile, Instanz) once, so the keys are distinct.
void schreibeFelder(JsonZeile& z, const quor::data::QuorSteuerFallBase& fall) {
    // Key and value are read by the same index, in the order of the case store; a case without
    // fields gives {}.
    z.zeichen('{');
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i) {
        if (i > 0) z.zeichen(',');
        const quor::data::FeldSchluessel& s = fall.schluesselAn(i);
        z.feldAdresse(s.feldkennung, s.zeile, s.instanz);
        z.zeichen(':');
        z.latin1Text(fall.wertAn(i));
    }
    z.zeichen('}');
}

}  // namespace

std::string ergebnisAlsJson(const FallErgebnis& e) {
    const quor::data::OrdnungsbegriffTeile& teile = e.fall.getFallkennung().getOrdnungsbegriffTeile();
    std::string aus;
    // Only a starting size to save reallocations: 10 fields reserve 576 bytes, and longer values
    // still let the string grow.
    aus.reserve(256 + 32 * e.fall.anzahlFelder());
    JsonZeile z(aus);
    z.zeichen('{');
    z.text(e.schluessel);
    z.zeichen(':');
    // text copies bytes from 0x80 up unchecked, so a file name has to be made valid UTF-8 first.
    z.text(gueltigesUtf8(e.datei));
    z.zeichen(',');
    z.name("ergebnis");
    z.zahl(e.ergebnis);
    z.zeichen(',');
    z.name("meldungen");
    schreibeMeldungen(z, e.pruefErgebnis);
    z.zeichen(',');
    z.name("felder");
    schreibeFelder(z, e.fall);
    z.zeichen(',');
    z.name("fall");
    z.zeichen('{');
    z.name("teil1");
    z.latin1Text(teile.teil1);
    z.zeichen(',');
    z.name("teil2");
    z.latin1Text(teile.teil2);
    z.zeichen(',');
    z.name("teil3");
    z.latin1Text(teile.teil3);
    z.zeichen(',');
    z.name("angabeH");
    z.latin1Text(e.fall.getAngabeH());
    z.zeichen('}');
    z.zeichen('}');
    return aus;
}

// Both texts may carry arbitrary bytes from a path, so each is made valid UTF-8 before it is
// escaped.
std::string eingabeFehlerAlsJson(const std::string& quelle, const std::string& fehler) {
    std::string aus;
    JsonZeile z(aus);
    z.zeichen('{');
    z.name("quelle");
    z.text(gueltigesUtf8(quelle));
    z.zeichen(',');
    z.name("fehler");
    z.text(gueltigesUtf8(fehler));
    z.zeichen('}');
    return aus;
}

std::string ergebnisAlsText(const FallErgebnis& e) {
    const auto& meldungen = e.pruefErgebnis.meldungen();
    // The verdict depends on the result code alone, not on the reports: a case with code 0 and one
    // report reads "bestanden (1 Meldung)".
    std::string text = e.datei + ": " + (e.ergebnis == 0 ? "bestanden" : "nicht bestanden");
    if (!meldungen.empty())
        text += " (" + std::to_string(meldungen.size()) + (meldungen.size() == 1 ? " Meldung)" : " Meldungen)");
    text += '\n';
    for (const quor::data::Meldung& m : meldungen) {
        text += "  " + std::to_string(m.fehlernummer.nummer);
        for (const quor::data::GemeldetesFeld& f : m.felder)
            text += ' ' + latin1NachUtf8(feldAdresseText(f.feldkennung, f.zeile, f.instanz));
        const std::string_view beschreibung = fehlerText(m.fehlernummer.nummer);
        // A number without a description ends the line after its fields, with no dangling colon.
        if (!beschreibung.empty()) {
            text += ": ";
            text += beschreibung;
        }
        text += '\n';
    }
    return text;
}

}  // namespace pluvik::cli
