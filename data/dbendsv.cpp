/*
 * Fills the fixed-width header record from a case, field by field, and reads single fields back as
 * text. Two writers share the work: one cuts the text to a count and clears the rest of the field,
 * the other writes the text with one terminator and leaves the bytes behind it as they were. The
 * record is not cleared beforehand, so two records with equal texts can still differ in those
 * bytes; compare them through text, not byte by byte.
 */
#include "data/dbendsv.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "quor/common/quor_date.h"
#include "quor/common/text.h"

namespace pluvik {

namespace {

// Cuts the text to the given count and fills the rest of the field with NUL bytes.
void begrenzt(DBEndsV& satz, DBEndsV::Feld feld, const std::string& text, std::size_t zeichen) {
    char* ziel = satz.an(feld);
    // zeichen must not exceed feld.breite, or the copy could run into the next field. The calls
    // below pass one less than the width, which keeps a NUL at the end, with angabeE as the
    // exception.
    std::size_t n = std::min(text.size(), zeichen);
    std::copy_n(text.data(), n, ziel);
    std::fill(ziel + n, ziel + feld.breite, '\0');
}

// Writes the text and its terminator; never more than the field holds.
void einfach(DBEndsV& satz, DBEndsV::Feld feld, const std::string& text) {
    // One byte is kept for the terminator: satzKennung is 5 wide, so "0005" just fits and a longer
    // text would lose its tail.
    std::size_t n = std::min(text.size(), feld.breite - 1);
    std::memcpy(satz.an(feld), text.data(), n);
    satz.an(feld)[n] = '\0';
}

template <typename Abfrage>
void zeitpunkt(DBEndsV& satz, DBEndsV::Feld datum, DBEndsV::Feld zeit, Abfrage abfrage) {
    quor::common::QuorDate* wann = nullptr;
    if (abfrage(&wann) && wann != nullptr) {
        einfach(satz, datum, wann->getFormatted("%Y%m%d"));
        einfach(satz, zeit, wann->getFormatted("%H%M%S"));
    } else {
        // Without a point in time both fields still get zeros in their full length, 8 and 6
        // digits, so a reader finds the same layout either way.
        einfach(satz, datum, "00000000");
        einfach(satz, zeit, "000000");
    }
    // The object belongs to this function once the query has set it. Deleting after both branches
    // also frees one that came with a false result; a null pointer does nothing here.
    delete wann;
}

}  // namespace

void transformiereInDBEndsV(const quor::data::QuorSteuerFallBase& fall, DBEndsV& satz) {
    using D = DBEndsV;
    quor::data::DatenLieferant lieferant = fall.getDatenLieferant();
    begrenzt(satz, D::lieferant1, lieferant.name, 45);
    begrenzt(satz, D::lieferant4, lieferant.ort, 29);
    begrenzt(satz, D::lieferant3, lieferant.plz, 5);
    begrenzt(satz, D::lieferant2, lieferant.strasse, 30);
    begrenzt(satz, D::angabeK, fall.getAngabeK(), 290);
    begrenzt(satz, D::angabeJ, fall.getAngabeJ(), 10);
    begrenzt(satz, D::angabeC, fall.getAngabeC(), 50);
    zeitpunkt(satz, D::datum2, D::zeit2, [&](quor::common::QuorDate** z) { return fall.getZweiterZeitpunkt(z); });
    begrenzt(satz, D::finanzamt, quor::common::int2String(fall.getFinanzamtsnummer()), 4);
    begrenzt(satz, D::angabeB, fall.getAngabeB(), 5);
    begrenzt(satz, D::angabeI, fall.getAngabeI(), 3000);
    begrenzt(satz, D::ordnungsbegriffArt, fall.getOrdnungsbegriffArt(), 1);
    begrenzt(satz, D::angabeD, fall.getAngabeD(), 10);
    // Five characters fill the field without a terminator; readers stop after five bytes.
    begrenzt(satz, D::angabeE, fall.getAngabeE(), 5);
    const quor::data::OrdnungsbegriffTeile& teile = fall.getFallkennung().getOrdnungsbegriffTeile();
    begrenzt(satz, D::teil1, teile.teil1, 13);
    begrenzt(satz, D::teil2, teile.teil2, 11);
    begrenzt(satz, D::teil3, teile.teil3, 11);
    begrenzt(satz, D::angabeM, fall.getAngabeM(), 8);
    begrenzt(satz, D::angabeA, fall.getAngabeA(), 9);
    zeitpunkt(satz, D::datum1, D::zeit1, [&](quor::common::QuorDate** z) { return fall.getErsterZeitpunkt(z); });
    einfach(satz, D::unterfallart, fall.getUnterfallart().getName());
    einfach(satz, D::satzKennung, "0005");
    einfach(satz, D::vorsatzCode, fall.getVorsatzCode());
    einfach(satz, D::zeitraum, fall.getFallkennung().getVeranlagungszeitraum().getText());
}

std::string_view DBEndsV::text(Feld f) const {
    // A field filled to its last byte, such as a five-character angabeE, ends at its width and
    // does not run on into angabeD. The view points into the record and must not outlive it.
    const char* anfang = an(f);
    return {anfang, strnlen(anfang, f.breite)};
}

}  // namespace pluvik
