#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quor/common/text.h"
#include "quor/data/feld_schluessel_liste.h"
#include "rules/primitive.h"
#include "rules/regelbausteine.h"
#include "rules/regelgruppen.h"

namespace pluvik {

namespace {

// The getAngabeB value that allows the fields 4001616 and 4001617.
constexpr int angabeBMitSonderfeldern = 200;

// Codes allowed in 4000501 (40070): sets A and B together with 11 to 16 and 19.
constexpr std::array<std::int64_t, 39> gewerbeCodes{11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25,
                                                    26, 27, 28, 29, 31, 32, 34, 35, 41, 42, 43, 44, 49,
                                                    51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 92, 99};

// getAngabeB is asked only when one of the fields is present.
void pruefeSonderfelderAngabeB(RegelKontext& k) {
    for (std::string_view feld : {"4001616", "4001617"}) {
        if (!feldVorhanden(feld)) continue;
        if (quor::common::string2Int(angabeBAmFall()) == angabeBMitSonderfeldern) continue;
        k.setzeFehler();
        meldeFehler(feld, 190030);
    }
}

void pruefeGruppe4000902(RegelKontext& k) {
    const bool mit902 = feldVorhanden("4000902");
    const bool mit903 = feldVorhanden("4000903");
    const bool mit904 = feldVorhanden("4000904");
    if (k.jahrZwischen(2005, 2007) && mit902 && !mit903 && !mit904) {
        k.setzeFehler();
        meldeFehler("4000902", 190031);
    }
    pruefeAusschluss(k, {190032, "4000903", "4000904"});
    if (k.jahrZwischen(2005, 2007) && (mit903 || mit904) && !mit902) {
        k.setzeFehler();
        meldeVorhandene({"4000903", "4000904"}, 190033);
    }
}

void pruefePflichtfeld(RegelKontext& k, std::string_view feld, int fehler) {
    if (feldVorhanden(feld)) return;
    k.setzeFehler();
    meldeGesamtFehler(fehler);
}

void pruefeFuenfZiffern(RegelKontext& k, std::string_view feld, int fehler) {
    if (!feldVorhanden(feld)) return;
    const std::string text = feldWert(feld);
    if (text.size() == 5 && std::all_of(text.begin(), text.end(), istZiffer)) return;
    k.setzeFehler();
    meldeFehler(feld, fehler);
}

// The value is read only when the text has two characters.
void pruefeGewerbeCode(RegelKontext& k) {
    if (!feldVorhanden("4000501")) return;
    if (feldWert("4000501").size() == 2) {
        const std::int64_t code = feldWertGanzzahl("4000501");
        if (std::find(gewerbeCodes.begin(), gewerbeCodes.end(), code) != gewerbeCodes.end()) return;
    }
    k.setzeFehler();
    meldeFehler("4000501", 40070);
}

void pruefePflichtangaben(RegelKontext& k) {
    if (!feldVorhanden("4001703") && !feldVorhanden("4004202")) {
        k.setzeFehler();
        meldeGesamtFehler(40000);
    }
    pruefePflichtfeld(k, "4000101", 40090);
    pruefePflichtfeld(k, "4000201", 40100);
    pruefeFuenfZiffern(k, "4000302", 40108);
    pruefeFuenfZiffern(k, "4000401", 40109);
    pruefePflichtfeld(k, "4000401", 40110);
    pruefePflichtfeld(k, "4000402", 40120);
    pruefeGewerbeCode(k);  // 40070
    pruefePflichtfeld(k, "4000501", 40080);
    pruefeAlleOderKeines(k, {"4000601", "4000602"}, 40081);
}

void pruefePaar4000905(RegelKontext& k) {
    const bool mit905 = hatFeldAmFall("4000905");
    const bool mit906 = hatFeldAmFall("4000906");
    if (mit905 && !mit906) {
        k.setzeFehler();
        meldeFeldlistenFehlerAmFall("4000905", 40092);
    }
    // Names the field that is missing.
    if (mit906 && !mit905) {
        k.setzeFehler();
        meldeFeldFehlerAmFall("4000905", 40093);
    }
}

void pruefePaar4000701(RegelKontext& k) { pruefeAusschluss(k, {40086, "4000701", "4000702"}); }

void pruefeGruppe4001107(RegelKontext& k) {
    pruefeAusschlussAmFall(k, {40094, "4001106", "4001107"});
    const quor::data::FeldSchluesselListe gruppe("4001107;4000703;4001108;4001109");
    if (teilweiseVorhanden(*aktuellerSteuerfall, gruppe, 1, 1)) {
        k.setzeFehler();
        for (std::string_view feld : {"4001107", "4000703", "4001108", "4001109"}) meldeFeldFehlerAmFall(feld, 40095);
    }
}

}  // namespace

void pruefeGrunddaten(RegelKontext& k) {
    if (k.jahrZwischen(2004, 2008)) pruefeSonderfelderAngabeB(k);
    k.zeilenGruppeOk = true;
    if (k.jahr >= 2005) pruefeGruppe4000902(k);
    pruefePflichtangaben(k);
    if (k.jahr >= 2009) pruefePaar4000905(k);
    if (k.jahrZwischen(2001, 2008)) pruefePaar4000701(k);
    if (k.jahr >= 2009) pruefeGruppe4001107(k);
}

}  // namespace pluvik
