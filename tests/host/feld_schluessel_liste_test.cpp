/*
 * Checks how a text of field ids is split into a list of keys, both through
 * parseFeldSchluesselListe and through the constructors. The parse function appends to a list that
 * the caller supplies and answers the number of new elements, while the constructors start from an
 * empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/data/feld_schluessel_liste.h"

namespace qd = quor::data;

namespace {

// Keeps the order and drops the coordinates, so a list can be compared with plain strings.
std::vector<std::string> kennungen(const qd::FeldSchluesselListe& liste) {
    std::vector<std::string> k;
    for (const qd::FeldSchluessel& s : liste) k.push_back(s.feldkennung);
    return k;
}

struct ListenFall {
    const char* text;
    std::vector<std::string> erwartet;
};

// Only the semicolon separates. Blanks, tabs and commas at the edges of an element are cut off, so
// "4002806," gives "4002806", and an element with nothing left is skipped. A blank inside stays,
// as in "40 01", and the ids need not be digits.
const ListenFall listenFaelle[] = {
    {"4001616", {"4001616"}},
    {"4002203;4002204", {"4002203", "4002204"}},
    {"4001107;4000703;4001108;4001109", {"4001107", "4000703", "4001108", "4001109"}},
    {"4002801;4002802;4002803;4002804;4002805;4002806,",
     {"4002801", "4002802", "4002803", "4002804", "4002805", "4002806"}},
    {" 4001107 ; 4000703;;4001108 ;  ; 4001109", {"4001107", "4000703", "4001108", "4001109"}},
    {",4001601,;, 4001602 ,", {"4001601", "4001602"}},
    {"\t4000101\t", {"4000101"}},
    {"???????", {"???????"}},
    {"???????;4000101", {"???????", "4000101"}},
    {"40 01", {"40 01"}},
    {"", {}},
    {";;;", {}},
    {" , ; ,, ;", {}},
};

TEST(HostFeldSchluesselListe, ZerlegtAnSemikolonOhneRandUndLeereElemente) {
    for (const auto& f : listenFaelle) {
        qd::FeldSchluesselListe liste;
        EXPECT_EQ(qd::parseFeldSchluesselListe(f.text, liste), static_cast<int>(f.erwartet.size())) << f.text;
        EXPECT_EQ(kennungen(liste), f.erwartet) << f.text;
        EXPECT_EQ(kennungen(qd::FeldSchluesselListe(std::string(f.text))), f.erwartet) << f.text;
        EXPECT_EQ(kennungen(qd::FeldSchluesselListe(f.text)), f.erwartet) << f.text;
    }
}

TEST(HostFeldSchluesselListe, ElementeHabenKeineKoordinaten) {
    const qd::FeldSchluesselListe liste("4002203;4002204");
    ASSERT_EQ(liste.size(), 2u);
    for (const qd::FeldSchluessel& s : liste) {
        // The text names only ids, so all three coordinates remain 0.
        EXPECT_EQ(s.zeile, 0) << s.feldkennung;
        EXPECT_EQ(s.instanz, 0) << s.feldkennung;
        EXPECT_EQ(s.zusatzNummer, 0) << s.feldkennung;
    }
}

TEST(HostFeldSchluesselListe, ParseHaengtAnUndZaehltNurDieNeuen) {
    qd::FeldSchluesselListe liste("4000101;4000201");
    // The list already holds two ids, and the blank element between the semicolons is not counted,
    // so the answer is 2 and not 3 or 4.
    EXPECT_EQ(qd::parseFeldSchluesselListe("4000401; ;4000402", liste), 2);
    EXPECT_EQ(kennungen(liste), (std::vector<std::string>{"4000101", "4000201", "4000401", "4000402"}));
    EXPECT_EQ(qd::parseFeldSchluesselListe("", liste), 0);
    EXPECT_EQ(liste.size(), 4u);
}

TEST(HostFeldSchluesselListe, NullZeigerErgibtLeereListe) {
    // The cast selects the constructor for const char*, which has to take a null pointer as an
    // empty list.
    const qd::FeldSchluesselListe liste(static_cast<const char*>(nullptr));
    EXPECT_EQ(liste.size(), 0u);
}

}  // namespace
