/*
 * Writes derived values back into the case: texts the case itself answers go into fields of their
 * own, tax numbers are reformatted for display, and the cases of one Land get a header text.
 * setzeNachpruefungsWerte reads lauf.schluessel, so the key must have been formed before it is
 * called; the other two take their input from the case alone.
 */
#include "service/interne_werte.h"

#include <cstring>
#include <string_view>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "quor/data/bundesland.h"
#include "quor/data/steuernummer.h"

namespace pluvik {

namespace {

constexpr std::size_t stueckLaenge = 999;
// The Land whose cases carry the header text "04".
constexpr int landMitKopfText = 7;

// The host's display form of the first 13 characters.
std::string formatiereSteuernummer(std::string_view text) {
    // Zero-filled and one byte longer than the copy can be, so the C string stays terminated for
    // shorter texts too.
    char eingabe[14] = {};
    text.substr(0, 13).copy(eingabe, 13);
    char ausgabe[16] = {};
    quor::data::Format_StNr(eingabe, ausgabe);
    return std::string(ausgabe, strnlen(ausgabe, sizeof ausgabe));
}

bool istQualifizierteSteuernummer(const std::string& wert) {
    // The length test comes first, so index 4 lies inside the text; 1234012345678 qualifies,
    // 1234512345678 does not.
    return wert.size() == 13 && quor::common::isOnlyDigits(wert) && wert[4] == '0';
}

}  // namespace

std::string setzeInterneWerte(const Validierungslauf& lauf) {
    quor::data::QuorSteuerFallBase& fall = lauf.fall;
    std::string angabeM = fall.getAngabeM();
    setzeFeldWert(lauf, "0100070", angabeM);

    // A case of another class makes this reference cast throw std::bad_cast, by then with 0100070
    // already written.
    auto& erklaerung = dynamic_cast<quor::data::QuorErklSteuerFall&>(fall);

    const std::string angabeJ = erklaerung.getAngabeJ();
    if (!angabeJ.empty()) setzeFeldWert(lauf, "0100071", angabeJ);
    const std::string angabeK = erklaerung.getAngabeK();
    if (!angabeK.empty()) setzeFeldWert(lauf, "0100072", angabeK);

    // The long text is spread over three fields: 999, 999 and the rest.
    const std::string angabeI = erklaerung.getAngabeI();
    const std::size_t laenge = angabeI.size();
    // 2500 bytes give 999, 999 and 502; exactly 999 fill 0100073 alone, and an empty text writes
    // none of the three.
    if (laenge > 0) setzeFeldWert(lauf, "0100073", angabeI.substr(0, stueckLaenge));
    if (laenge > stueckLaenge) setzeFeldWert(lauf, "0100074", angabeI.substr(stueckLaenge, stueckLaenge));
    if (laenge > 2 * stueckLaenge) setzeFeldWert(lauf, "0100075", angabeI.substr(2 * stueckLaenge));

    if (erklaerung.getAngabeF() == 1 && erklaerung.getAngabeG() == "2") {
        const std::string& angabeL = erklaerung.getAngabeL();
        const char* wert = angabeL == "ja" ? "1" : angabeL == "nein" ? "2" : nullptr;
        // This one field lives at coordinates 0 and 0.
        if (wert != nullptr) erklaerung.setWert(quor::data::FeldSchluessel("0100076", 0, 0), wert, true);
    }
    return angabeM;
}

void setzeNachpruefungsWerte(const Validierungslauf& lauf, std::string_view kennungsArt) {
    if (kennungsArt == "S") setzeFeldWert(lauf, "4000002", formatiereSteuernummer(lauf.schluessel.teil1()));
    if (lauf.jahrDesTexts > 2003 && feldVorhanden(lauf, "4001504")) {
        const std::string wert = feldWert(lauf, "4001504");
        if (istQualifizierteSteuernummer(wert)) setzeFeldWert(lauf, "4001505", formatiereSteuernummer(wert));
    }
}

void setzeLandeseinstellung(const Validierungslauf& lauf) {
    int nummer = lauf.fall.getFinanzamtsnummer();
    // A four-digit tax office number begins with its Land number.
    if (nummer > 99) nummer /= 100;
    // By now 2817 has become 28, while a number up to 99 was taken as the Land number itself.
    const quor::data::Bundesland* land = quor::data::Bundesland::getByLandesNr(nummer);
    if (land != nullptr && land->equals(landMitKopfText)) lauf.fall.setAngabeH("04");
}

}  // namespace pluvik
