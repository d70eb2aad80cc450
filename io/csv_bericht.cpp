/*
 * Turns check results into semicolon-separated UTF-8 rows of eight columns. A checked case yields
 * a row for each finding, then one for each notice, or a single row when it has neither; an input
 * error yields one row of its own. Rows are filled as a Zeile and written by schreibe, which
 * passes every cell through csvZelle. csvKopf carries the byte order mark, so it belongs once, at
 * the very start of the output.
 */
#include "io/csv_bericht.h"

#include "gemeinsam/zeichen.h"
#include "io/anzeige.h"
#include "io/bericht_woerter.h"
#include "io/fehlertexte.h"
#include "io/latin1.h"

namespace pluvik::io {

namespace {

constexpr std::string_view zeilenEnde = "\r\n";

// A number in either German or plain form: "-5", "+5", "-1.234,5".
bool istZahl(std::string_view text) {
    // One leading sign is skipped, then only digits, dots and commas may follow, with at least one
    // digit: "-" alone and "+A1" are no numbers.
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool ziffer = false;
    for (; i < text.size(); ++i) {
        if (gemeinsam::istZiffer(text[i]))
            ziffer = true;
        else if (text[i] != '.' && text[i] != ',')
            return false;
    }
    return ziffer;
}

// quelle and ergebnis are views, so the text behind them must outlive the row; the callers keep
// the converted source name in a local for this.
struct Zeile {
    std::string_view quelle;
    std::string id;
    std::string_view ergebnis;
    std::string fehlernummer;
    std::string feld;
    std::string wert;
    std::string herkunft;
    std::string text;
};

void schreibe(std::string& aus, const Zeile& z) {
    // The order here must match the column names in csvKopf.
    const std::string_view zellen[] = {z.quelle, z.id, z.ergebnis, z.fehlernummer, z.feld, z.wert, z.herkunft, z.text};
    for (std::size_t i = 0; i < std::size(zellen); ++i) {
        if (i > 0) aus += ';';
        aus += csvZelle(zellen[i]);
    }
    aus += zeilenEnde;
}

}  // namespace

std::string csvZelle(std::string_view text) {
    std::string zelle;
    // Spreadsheets take a cell that starts with one of these characters for a formula. The
    // apostrophe makes "=1+1" plain text, while "-5" stays a number.
    const bool formel =
        !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@') && !istZahl(text);
    if (formel) zelle += '\'';
    zelle += text;
    // Separators, quotes and line breaks need a quoted cell, with inner quotes doubled: a"b
    // becomes "a""b".
    if (zelle.find_first_of(";\"\r\n") == std::string::npos) return zelle;
    std::string zitiert = "\"";
    for (const char c : zelle) {
        if (c == '"') zitiert += '"';
        zitiert += c;
    }
    return zitiert + "\"";
}

std::string csvKopf() {
    return std::string("\xEF\xBB\xBF") + "Quelle;Id;Ergebnis;Fehlernummer;Feld;Wert;Herkunft;Text" +
           std::string(zeilenEnde);
}

std::string csvZeilen(const FallErgebnis& e) {
    std::string aus;
    Zeile basis;
    const std::string quelle = gueltigesUtf8(e.datei);
    basis.quelle = quelle;
    if (e.zusatz && e.zusatz->id) basis.id = e.zusatz->id->text;
    basis.ergebnis = ausgangText(bestanden(e) ? BerichtsAusgang::bestanden : BerichtsAusgang::nichtBestanden);
    const auto& meldungen = e.pruefErgebnis.meldungen();
    for (std::size_t i = 0; i < meldungen.size(); ++i) {
        const quor::data::Meldung& m = meldungen[i];
        // Starting from a copy of basis repeats source, id and outcome, so each row can be read or
        // filtered alone.
        Zeile z = basis;
        z.fehlernummer = std::to_string(m.fehlernummer.nummer);
        // As the text output lists them: a field's name holds blanks ("4003701 Zeile 03").
        for (const quor::data::GemeldetesFeld& f : m.felder) {
            if (!z.feld.empty()) z.feld += ", ";
            z.feld += mitName(feldAnzeige(f), f.feldkennung, e.feldnamen);
        }
        const std::vector<MeldungsWert>* werte = nullptr;
        // Values belong to a finding by position; the list may be shorter than the findings, hence
        // the bounds check.
        if (e.zusatz && i < e.zusatz->werte.size() && !e.zusatz->werte[i].empty()) {
            werte = &e.zusatz->werte[i];
            // The cells hold the first value, the one of the reported field; the text what it does not
            // state of all of them, as the text output writes it.
            if ((*werte)[0].wert) z.wert = latin1NachUtf8(*(*werte)[0].wert);
            z.herkunft = herkunftText((*werte)[0].herkunft);
        }
        z.text = textMitWerten(meldungsText(e, i), werte,
                               m.felder.empty() ? std::string_view() : std::string_view(m.felder[0].feldkennung));
        if (e.feldnamen) z.text = mitFeldnamen(z.text, e.feldnamen);
        schreibe(aus, z);
    }
    if (e.zusatz)
        for (const Hinweis& h : e.zusatz->hinweise) {
            Zeile z = basis;
            z.fehlernummer = hinweisWort;
            z.feld = mitName(adressAnzeige(h.feld), kennungVon(h.feld), e.feldnamen);
            z.wert = latin1NachUtf8(h.wert);
            z.herkunft = herkunftText(Herkunft::eingabe);
            z.text = hinweisText(h);
            schreibe(aus, z);
        }
    // A case with neither findings nor notices still gets its row, so it shows up in the output
    // with its outcome.
    if (aus.empty()) {
        Zeile z = basis;
        if (e.zusatz && !e.zusatz->nichtRegistriert.empty())
            z.text = "nicht registriert: " + e.zusatz->nichtRegistriert;
        schreibe(aus, z);
    }
    return aus;
}

std::string csvEingabeFehler(std::string_view quelle, std::string_view fehler) {
    std::string aus;
    Zeile z;
    const std::string name = gueltigesUtf8(quelle);
    z.quelle = name;
    z.ergebnis = ausgangText(BerichtsAusgang::eingabeFehler);
    z.text = gueltigesUtf8(fehler);
    schreibe(aus, z);
    return aus;
}

}  // namespace pluvik::io
