/*
 * Feeds JSON case documents to the reader and checks either the filled case or the message of the
 * refusal. The tests go through lies, which names the document "f.json", so that name starts the
 * expected messages; fehlerVon turns a refusal into its text and an accepted document into "".
 * mitFall and mitFeldern wrap a fragment in an otherwise valid document, so that a refusal comes
 * from the fragment. Accepted documents are compared through the getters and felderVon, refused
 * ones mostly through tables run by pruefeFehler. One test hands cases back for reuse and
 * therefore depends on the order of its own reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/eingabe_fehler.h"
#include "io/fall_leser.h"

namespace pluvik::io {
namespace {

using quor::data::QuorErklSteuerFall;

// The result owns the case. Tests that keep a reference to *g.fall must hold the result in a local
// variable for as long as they use the reference.
GelesenerFall lies(const std::string& dokument) { return leseFall(dokument, "f.json"); }

// The message of the input error, or "" when the document is read.
std::string fehlerVon(const std::string& dokument) {
    // EingabeFehler is the one exception type caught here. Anything else the reader throws passes
    // through and fails the test, which the damage test at the end relies on.
    try {
        lies(dokument);
    } catch (const EingabeFehler& e) {
        return e.what();
    }
    return "";
}

// The fragment is a member list without its braces and is pasted in unescaped: "angabeF": 1
// becomes {"unterfallart": 20, "zeitraum": 2008, "fall": {"angabeF": 1}}. It must bring its own
// quotes and escapes, and it can carry broken bytes on purpose.
std::string mitFall(const std::string& fall) {
    return R"({"unterfallart": 20, "zeitraum": 2008, "fall": {)" + fall + "}}";
}

// Works like mitFall, but the fragment lands in "felder", so its member names are field keys such
// as "4003701/3".
std::string mitFeldern(const std::string& felder) {
    return R"({"unterfallart": 20, "zeitraum": 2008, "felder": {)" + felder + "}}";
}

// Keys and values of the case in its iteration order, as "Kennung/Zeile/Instanz=Wert".
std::vector<std::string> felderVon(const QuorErklSteuerFall& fall) {
    // Key and value at the same position belong together, and the position is part of what callers
    // compare: a list with the right fields in another order fails.
    std::vector<std::string> felder;
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i) {
        const auto& s = fall.schluesselAn(i);
        felder.push_back(s.feldkennung + "/" + std::to_string(s.zeile) + "/" + std::to_string(s.instanz) + "=" +
                         fall.wertAn(i));
    }
    return felder;
}

// The values of Angabe A to M differ from one another, so two members stored in each other's place
// would show up. Angabe H is left out because the document has no member for it.
TEST(FallLeser, LiestDasVollstaendigeBeispiel) {
    const GelesenerFall g = lies(R"({"unterfallart": 20, "zeitraum": 2008, "zeitraumFormat": "YYYY",
      "fall": {"vorsatzCode": "1", "finanzamtsnummer": 2701, "ordnungsbegriffArt": "S",
               "teil1": "2701012345678", "teil2": "t2", "teil3": "t3",
               "angabeA": "a", "angabeB": "200", "angabeC": "c", "angabeD": "d", "angabeE": "e", "angabeF": 1,
               "angabeG": "2", "angabeI": "i", "angabeJ": "j", "angabeK": "k", "angabeL": "ja", "angabeM": "m",
               "ersterZeitpunkt": "2009-05-04T10:20:30", "zweiterZeitpunkt": "2009-05-05T08:00:00",
               "datenLieferant": ["Name", "Straße", "PLZ", "Ort"], "vordrucke": ["ESt1A", "GewSt1A"]},
      "felder": {"4000101": "Holzbau GmbH", "4003701/3": "100", "0200003/12/2": "abc"}})");
    const QuorErklSteuerFall& f = *g.fall;
    // The Unterfallart and the year are held by the result, by the Fallkennung and, for the
    // Unterfallart, by the case itself. The checks down to the case's own getter make sure these
    // places agree.
    EXPECT_EQ(g.unterfallart.getCode(), 20);
    EXPECT_EQ(g.zeitraum.getJahr(), 2008);
    EXPECT_EQ(g.zeitraum.getText(), "2008");
    EXPECT_EQ(f.getFallkennung().getUnterfallart().getCode(), 20);
    EXPECT_EQ(f.getFallkennung().getVeranlagungszeitraum().getJahr(), 2008);
    EXPECT_EQ(f.getUnterfallart().getCode(), 20);
    const auto& teile = f.getFallkennung().getOrdnungsbegriffTeile();
    EXPECT_EQ(teile.teil1, "2701012345678");
    EXPECT_EQ(teile.teil2, "t2");
    EXPECT_EQ(teile.teil3, "t3");
    EXPECT_EQ(f.getVorsatzCode(), "1");
    EXPECT_EQ(f.getFinanzamtsnummer(), 2701);
    EXPECT_EQ(f.getOrdnungsbegriffArt(), "S");
    EXPECT_EQ(f.getAngabeA(), "a");
    EXPECT_EQ(f.getAngabeB(), "200");
    EXPECT_EQ(f.getAngabeC(), "c");
    EXPECT_EQ(f.getAngabeD(), "d");
    EXPECT_EQ(f.getAngabeE(), "e");
    EXPECT_EQ(f.getAngabeF(), 1);
    EXPECT_EQ(f.getAngabeG(), "2");
    EXPECT_EQ(f.getAngabeI(), "i");
    EXPECT_EQ(f.getAngabeJ(), "j");
    EXPECT_EQ(f.getAngabeK(), "k");
    EXPECT_EQ(f.getAngabeL(), "ja");
    EXPECT_EQ(f.getAngabeM(), "m");
    quor::common::QuorDate* erster = nullptr;
    // The date comes back through the pointer as an object the caller owns, hence the delete after
    // use. ASSERT ends the test before a missing date would be dereferenced.
    ASSERT_TRUE(f.getErsterZeitpunkt(&erster));
    EXPECT_EQ(erster->getFormatted("%Y-%m-%d %H:%M:%S"), "2009-05-04 10:20:30");
    delete erster;
    quor::common::QuorDate* zweiter = nullptr;
    ASSERT_TRUE(f.getZweiterZeitpunkt(&zweiter));
    EXPECT_EQ(zweiter->getFormatted("%Y-%m-%d %H:%M:%S"), "2009-05-05 08:00:00");
    delete zweiter;
    const quor::data::DatenLieferant lieferant = f.getDatenLieferant();
    EXPECT_EQ(lieferant.name, "Name");
    // The document is UTF-8 but the case holds Latin-1, where ß is the single byte DF. The literal
    // is split because "e" is a hexadecimal digit: "\xDFe" would be read as one escape sequence.
    EXPECT_EQ(lieferant.strasse, "Stra\xDF"
                                 "e");
    EXPECT_EQ(lieferant.plz, "PLZ");
    EXPECT_EQ(lieferant.ort, "Ort");
    EXPECT_TRUE(f.hatVordruck(quor::data::VordruckId("ESt1A"), 0));
    EXPECT_TRUE(f.hatVordruck(quor::data::VordruckId("GewSt1A"), 0));
    // A form that is not in the list must be denied; without this line an answer of true for
    // everything would pass.
    EXPECT_FALSE(f.hatVordruck(quor::data::VordruckId("ESt1B"), 0));
    // A key without row or instance gets 1 for the part left out: "4000101" becomes 4000101/1/1
    // and "4003701/3" becomes 4003701/3/1.
    EXPECT_EQ(felderVon(f),
              (std::vector<std::string>{"4000101/1/1=Holzbau GmbH", "4003701/3/1=100", "0200003/12/2=abc"}));
    // getWert takes the instance before the row, the reverse of the written key: "0200003/12/2" is
    // row 12, instance 2, and is asked for with 2, 12.
    EXPECT_EQ(f.getWert(nullptr, "0200003", 2, 12), "abc");
}

// Holds just the two mandatory members. Texts left out read as "", numbers as 0, and a missing
// date is reported by the return value.
TEST(FallLeser, FehlendeAngabenHabenIhreVorgaben) {
    const GelesenerFall g = lies(R"({"unterfallart": 20, "zeitraum": 2008})");
    const QuorErklSteuerFall& f = *g.fall;
    EXPECT_EQ(f.getVorsatzCode(), "");
    EXPECT_EQ(f.getFinanzamtsnummer(), 0);
    EXPECT_EQ(f.getAngabeF(), 0);
    EXPECT_EQ(f.getAngabeG(), "");
    EXPECT_EQ(f.getAngabeL(), "");
    EXPECT_EQ(f.getFallkennung().getOrdnungsbegriffTeile().teil1, "");
    // Starts from an address that is not null, so the null check below proves that the getter
    // itself clears the pointer when there is no date. The address is never dereferenced.
    quor::common::QuorDate* zeitpunkt = reinterpret_cast<quor::common::QuorDate*>(1);
    EXPECT_FALSE(f.getErsterZeitpunkt(&zeitpunkt));
    EXPECT_EQ(zeitpunkt, nullptr);
    EXPECT_FALSE(f.getZweiterZeitpunkt(&zeitpunkt));
    EXPECT_EQ(f.getDatenLieferant().name, "");
    EXPECT_EQ(f.anzahlFelder(), 0u);
    // No document can set Angabe H, since the reader refuses "angabeH" as an unknown member, so it
    // is empty after a read.
    EXPECT_EQ(f.getAngabeH(), "");
}

// A case handed back is filled again by the thread's next read, which leaves nothing of the case
// before in it: header, fields, the run's writes and Angabe H.
TEST(FallLeser, EinZurueckgegebenerFallWirdWieNeuGelesen) {
    // Fills the parts that could survive a reuse: header texts and numbers, a form, a date, the
    // supplier and several fields.
    GelesenerFall erster = lies(R"({"unterfallart": 20, "zeitraum": 2008,
      "fall": {"vorsatzCode": "1", "angabeF": 3, "angabeL": "ja", "vordrucke": ["GewSt1A"],
               "ersterZeitpunkt": "2009-05-04T10:20:30", "datenLieferant": ["N", "S", "P", "O"]},
      "felder": {"4000101": "Holzbau GmbH", "4003701/3": "100", "4003701/4": "200", "0200003/12/2": "abc"}})");
    // Stands in for what a run writes after reading: a field that was not in the document, and
    // Angabe H. Both must be gone after the next read.
    erster.fall->setWert(quor::data::FeldSchluessel("4003702", 1, 1), "300", true);
    erster.fall->setAngabeH("04");
    // Keeps the bare address for comparison later. The case itself is handed over in the next
    // line, after which erster.fall must not be used.
    const QuorErklSteuerFall* frueher = erster.fall.get();
    gibFallZurueck(std::move(erster.fall));

    // Shares 4003701/4 with the first document, with another value, and adds a key that is new.
    // This covers both a key the store has seen before and one it has not.
    const GelesenerFall zweiter = lies(mitFeldern(R"("4003701/4": "7", "4000201": "Hauptstr. 1")"));
    // Proves that the same object was filled again. With a new object the checks below would pass
    // without testing anything about reuse, so the test stops here if the addresses differ.
    ASSERT_EQ(zweiter.fall.get(), frueher);
    const QuorErklSteuerFall& f = *zweiter.fall;
    // The order follows the second document, not the positions the keys had in the first, where
    // 4003701/4 came third.
    EXPECT_EQ(felderVon(f), (std::vector<std::string>{"4003701/4/1=7", "4000201/1/1=Hauptstr. 1"}));
    for (const char* weg : {"4000101", "4003702", "0200003"}) EXPECT_FALSE(f.istFeldVorhanden(0, weg, 0, 0)) << weg;
    // Row 3 of 4003701 must be gone although row 4 of the same field lives on, so clearing has to
    // work by full key and not by field number.
    EXPECT_FALSE(f.istFeldVorhanden(0, "4003701", 1, 3));
    // The run has written into this case before, but a field that was just read must count as
    // input again.
    EXPECT_EQ(f.herkunftAn(0), quor::data::QuorSteuerFallBase::Herkunft::eingabe);
    EXPECT_EQ(f.getAngabeH(), "");
    EXPECT_EQ(f.getVorsatzCode(), "");
    EXPECT_EQ(f.getAngabeF(), 0);
    EXPECT_EQ(f.getAngabeL(), "");
    EXPECT_FALSE(f.hatVordruck(quor::data::VordruckId("GewSt1A"), 0));
    EXPECT_EQ(f.getDatenLieferant().name, "");
    quor::common::QuorDate* zeitpunkt = nullptr;
    EXPECT_FALSE(f.getErsterZeitpunkt(&zeitpunkt));

    // The store of the case handed back finds a repeated key as a new one does.
    gibFallZurueck(lies(mitFeldern(R"("4003701/4": "7")")).fall);
    // Both spellings mean 4003701/4/1, because the missing instance is 1. The message gives the
    // key as written, then the complete key, then the spelling that came first. The key was also
    // used before the reuse, and that earlier use must not be taken for the first of the two.
    EXPECT_EQ(fehlerVon(mitFeldern(R"("4003701/4": "1", "4003701/4/1": "2")")),
              "f.json: felder.\"4003701/4/1\": Feld 4003701/4/1 doppelt (zuerst als \"4003701/4\")");
}

// A number and a text of digits give the same code and name. A text that is no number keeps its
// name and gets the code -99, so GewSt and KapEStA share a code and can be told apart by name
// alone.
TEST(FallLeser, UnterfallartAlsZahlOderText) {
    struct Fall {
        const char* wert;
        int code;
        const char* name;
    };
    const Fall faelle[] = {{"20", 20, "20"},
                           {"\"20\"", 20, "20"},
                           {"\"GewSt\"", -99, "GewSt"},
                           {"-5", -5, "-5"},
                           {"\"KapEStA\"", -99, "KapEStA"}};
    for (const Fall& fall : faelle) {
        // Puts "unterfallart" after "zeitraum", so the test also shows that the order of members
        // does not matter.
        const GelesenerFall g = lies(std::string(R"({"zeitraum": 2008, "unterfallart": )") + fall.wert + "}");
        EXPECT_EQ(g.unterfallart.getCode(), fall.code) << fall.wert;
        EXPECT_EQ(g.unterfallart.getName(), fall.name) << fall.wert;
        EXPECT_EQ(g.fall->getFallkennung().getUnterfallart().getName(), fall.name) << fall.wert;
    }
}

// The text keeps the digits as written while the year is worked out from the format: 99 with "YY"
// is 1999 and 5 is 2005, with "5" left unpadded. With "YYYYZZ" the last two digits are the code
// itself, so 200841 gives 41. With "YYYYMM" they are a month, and 200807 gives 42. Without such a
// part the code is -1.
TEST(FallLeser, ZeitraumMitFormat) {
    struct Fall {
        const char* dokument;
        int jahr;
        const char* text;
        int zeitraumCode;
    };
    // The format stands after the year in some rows and before it in the last, so the reader can
    // convert the year only once it has seen both members.
    const Fall faelle[] = {
        {R"({"unterfallart": 20, "zeitraum": 1999})", 1999, "1999", -1},
        {R"({"unterfallart": 20, "zeitraum": 2010, "zeitraumFormat": "YYYY"})", 2010, "2010", -1},
        {R"({"unterfallart": 20, "zeitraum": 99, "zeitraumFormat": "YY"})", 1999, "99", -1},
        {R"({"unterfallart": 20, "zeitraum": 5, "zeitraumFormat": "YY"})", 2005, "5", -1},
        {R"({"unterfallart": 20, "zeitraum": 200841, "zeitraumFormat": "YYYYZZ"})", 2008, "200841", 41},
        {R"({"zeitraumFormat": "YYYYMM", "zeitraum": 200807, "unterfallart": 20})", 2008, "200807", 42},
    };
    for (const Fall& fall : faelle) {
        const GelesenerFall g = lies(fall.dokument);
        EXPECT_EQ(g.zeitraum.getJahr(), fall.jahr) << fall.dokument;
        EXPECT_EQ(g.zeitraum.getText(), fall.text) << fall.dokument;
        EXPECT_EQ(g.zeitraum.getZeitraumCode(), fall.zeitraumCode) << fall.dokument;
        EXPECT_EQ(g.fall->getFallkennung().getVeranlagungszeitraum().getText(), fall.text) << fall.dokument;
    }
}

// Row and instance are read as numbers, so "03/00002" becomes 3/2. The field number stays text,
// which makes "04003701/3" a different field from "4003701/3" and no duplicate. A written 0 stays
// 0 and is not replaced by the default 1. Integer values are stored as their digits, up to the
// largest unsigned 64-bit number in this table.
TEST(FallLeser, FeldschluesselUndWerte) {
    const GelesenerFall g = lies(
        mitFeldern(R"("4003701/3": "a", "0200003/12/2": "b", "4000101/0/0": "c", "4003701/03/00002": "d",)"
                   R"("04003701/3": "e", "4000102": "", "4000103": 42, "4000104": -7, "4000105": 18446744073709551615,)"
                   R"("4000106": 0, "0100076/00/0": "f")"));
    EXPECT_EQ(felderVon(*g.fall),
              (std::vector<std::string>{"4003701/3/1=a", "0200003/12/2=b", "4000101/0/0=c", "4003701/3/2=d",
                                        "04003701/3/1=e", "4000102/1/1=", "4000103/1/1=42", "4000104/1/1=-7",
                                        "4000105/1/1=18446744073709551615", "4000106/1/1=0", "0100076/0/0=f"}));
    // An empty value still makes the field present; absent and empty are different states.
    EXPECT_TRUE(g.fall->hatFeld("4000102", 1, 1));
}

// The keys are neither sorted nor grouped: row 2 of 4000101 comes last, as in the document,
// although row 1 stands earlier.
TEST(FallLeser, FelderInDokumentReihenfolge) {
    const GelesenerFall g = lies(mitFeldern(R"("4000501": "1", "4000101": "2", "4000401": "3", "4000101/2": "4")"));
    EXPECT_EQ(felderVon(*g.fall),
              (std::vector<std::string>{"4000501/1/1=1", "4000101/1/1=2", "4000401/1/1=3", "4000101/2/1=4"}));
}

TEST(FallLeser, TextWirdLatin1) {
    const GelesenerFall g = lies(R"({"unterfallart": 20, "zeitraum": 2008,
        "fall": {"angabeA": "Müller", "angabeI": "\u00e4\u00ff\u0041", "angabeM": "a\u0000b"},
        "felder": {"4000101": "Gärtnerei Öß"}})");
    EXPECT_EQ(g.fall->getAngabeA(), "M\xFCller");
    // Split for the same reason as the street name above: "A" is a hexadecimal digit and would be
    // drawn into the escape.
    EXPECT_EQ(g.fall->getAngabeI(), "\xE4\xFF"
                                    "A");
    // The length is given because a zero byte is part of the text; without it the expected string
    // would end after "a".
    EXPECT_EQ(g.fall->getAngabeM(), std::string("a\0b", 3));
    EXPECT_EQ(g.fall->wertAn(0), "G\xE4rtnerei \xD6\xDF");
}

struct Fehlerfall {
    std::string dokument;
    std::string meldung;  // the exact message, or its start when it ends in "..."
};

// An expected message that ends in "..." is compared by its beginning, which leaves open wording
// such as a list of permitted names. An accepted document yields "" and fails either way, since
// the expected start is not empty.
void pruefeFehler(const Fehlerfall& fall) {
    const std::string meldung = fehlerVon(fall.dokument);
    const std::string erwartet = fall.meldung;
    // The size is tested first because it is unsigned: size() - 3 would wrap around for a shorter
    // text. A bare "..." is compared exactly, as its empty start would match everything.
    if (erwartet.size() > 3 && erwartet.compare(erwartet.size() - 3, 3, "...") == 0)
        EXPECT_EQ(meldung.substr(0, erwartet.size() - 3), erwartet.substr(0, erwartet.size() - 3)) << fall.dokument;
    else
        EXPECT_EQ(meldung, erwartet) << fall.dokument;
}

// Field names and values written with escapes are read like plain ones, and a duplicate is
// found among thousands of fields, named by the way it was first given.
TEST(FallLeser, MaskierteUndVieleFelder) {
    const GelesenerFall g =
        lies(mitFeldern(R"("\u0034000101": "a\"b\\c", "4000102": "\u00e4", "4000103/2": "x\u0000y")"));
    // The last expected text has 15 characters: 12 for "4000103/2/1=" and 3 for x, the zero byte
    // and y.
    EXPECT_EQ(felderVon(*g.fall), (std::vector<std::string>{"4000101/1/1=a\"b\\c", "4000102/1/1=\xE4",
                                                            std::string("4000103/2/1=x\0y", 15)}));

    std::string viele;
    // Each entry ends with a comma, so viele is not valid on its own: a further member has to
    // follow it, as it does in both uses below.
    for (int zeile = 1; zeile <= 5000; ++zeile) viele += "\"4000101/" + std::to_string(zeile) + "\": \"1\", ";
    // 5000 rows of one field plus one other field make 5001 entries, with no duplicate reported by
    // mistake.
    EXPECT_EQ(lies(mitFeldern(viele + R"("4000102": "2")")).fall->anzahlFelder(), 5001u);
    // "4711/01" is row 4711, instance 1, which was first given without an instance. The first
    // spelling has to be found far back among the 5000 entries.
    EXPECT_EQ(fehlerVon(mitFeldern(viele + R"("4000101/4711/01": "2")")),
              "f.json: felder.\"4000101/4711/01\": Feld 4000101/4711/1 doppelt (zuerst als \"4000101/4711\")");
}

// Whatever a field's value holds, the next member is a field again; only the first "felder" counts.
TEST(FallLeser, VerschachtelteWerteUndZweiteFelder) {
    // The error must name the outer field, not a key nested in its value, and the earlier of two
    // faults wins: 4000102 is reported before the 1.5 of 4000104. A second "felder" is refused as
    // a member, so its 4000101 is not called a duplicate field, and this comes even before the
    // wrong type of the first "felder". Inside "fall" the name "felder" has no special meaning.
    const Fehlerfall faelle[] = {
        {mitFeldern(R"("4000101": "1", "4000102": ["a", {"4000103": "x", "b": {"c": []}}], "4000104": 1.5)"),
         "f.json: felder.\"4000102\": muss ein Text oder eine ganze Zahl sein, ist aber eine Liste"},
        {mitFeldern(R"("4000101": {"felder": {"4000105": "1"}}, "4000102": "2")"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber ein Objekt"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "1"}, "felder": {"4000101": "2"}})",
         "f.json: felder: Mitglied doppelt"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": [], "felder": {"4000101": "2"}})",
         "f.json: felder: Mitglied doppelt"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"felder": {"4000101": "1"}}})",
         "f.json: fall.felder: unbekanntes Mitglied..."},
    };
    for (const Fehlerfall& fall : faelle) pruefeFehler(fall);
}

TEST(FallLeser, SyntaxfehlerNennenZeileUndSpalte) {
    // Lines and columns count from 1. A document that breaks off is reported just behind its last
    // character, so "{" gives 1:2. Columns count characters and not bytes: in the row with Müller
    // the second text starts in column 31, whereas counting the two bytes of ü would give 32.
    // Content after the closing brace is an error at its own place, column 39 directly behind the
    // brace and 40 after a blank.
    const Fehlerfall faelle[] = {
        {"", "f.json:1:1: kein gültiges JSON: ..."},
        {"{", "f.json:1:2: kein gültiges JSON: ..."},
        {"{\"unterfallart\": 20,\n \"zeitraum\": 2008x}", "f.json:2:18: kein gültiges JSON: ..."},
        {"{\"unterfallart\": 20,\n\n   \"zeitraum\" 2008}", "f.json:3:15: kein gültiges JSON: ..."},
        {"{\"fall\": {\"angabeA\": \"Müller\" \"x\"}}", "f.json:1:31: kein gültiges JSON: ..."},
        {"{\"unterfallart\": 20, \"zeitraum\": 2008} x", "f.json:1:40: kein gültiges JSON: ..."},
        {"{\"unterfallart\": 20, \"zeitraum\": 2008}{}", "f.json:1:39: kein gültiges JSON: ..."},
        {std::string(200, '['), "f.json:1:...: kein gültiges JSON: ..."},
        {"{\"a\": \"\\uD800\"}", "f.json:1:..."},
    };
    for (const Fehlerfall& fall : faelle) {
        // Rows with ":..." leave the column open and check the line number and the phrase. The
        // other rows contain ": ..." with a blank, so this search does not match them and they go
        // through pruefeFehler.
        if (fall.meldung.find(":...") != std::string::npos) {
            const std::string meldung = fehlerVon(fall.dokument);
            EXPECT_EQ(meldung.rfind("f.json:1:", 0), 0u) << meldung;
            EXPECT_NE(meldung.find("kein gültiges JSON"), std::string::npos) << meldung;
        } else {
            pruefeFehler(fall);
        }
    }
}

// The place of a fault is a path: members joined by dots, list elements by an index from 0, as in
// fall.datenLieferant[3], and names such as "a b" or field keys in quotes. An unknown member gets
// a suggestion when a known name is close, as zeitraum is to zeitram; otherwise the message lists
// the permitted names. Wrong types are named by what was found, wrong numbers by their digits.
TEST(FallLeser, FehlerNennenDasMitglied) {
    // Whether a number is an integer is decided by its spelling: 2e1, 2008.0 and 10e-1 are refused
    // although their values are whole. Integers outside the 32-bit range are shown with their
    // digits, even thirty of them. Byte positions count from 1, so in a, FF, b the broken byte is
    // number 2. February 29 is refused for 2009, which is no leap year. Duplicates are found by
    // the complete key: "4000101/0" and "4000101/00/001" are both 4000101/0/1, while row 0 and the
    // default row 1 stay different.
    const Fehlerfall faelle[] = {
        {"[]", "f.json: das Dokument muss ein Objekt sein, ist aber eine Liste"},
        {"20", "f.json: das Dokument muss ein Objekt sein, ist aber eine ganze Zahl"},
        {R"({"zeitraum": 2008})", "f.json: unterfallart: Pflichtmitglied fehlt"},
        {R"({"unterfallart": 20})", "f.json: zeitraum: Pflichtmitglied fehlt"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "extra": 1})",
         "f.json: extra: unbekanntes Mitglied (erlaubt: unterfallart, zeitraum, zeitraumFormat, fall, felder, id)"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "a b": 1})", "f.json: \"a b\": unbekanntes Mitglied (erlaubt..."},
        {R"({"unterfallart": 20, "zeitraum": 2008, "zeitraum": 2009})", "f.json: zeitraum: Mitglied doppelt"},
        {R"({"unterfallart": true, "zeitraum": 2008})",
         "f.json: unterfallart: muss eine ganze Zahl oder ein Text sein, ist aber ein Wahrheitswert"},
        {R"({"unterfallart": 20.5, "zeitraum": 2008})",
         "f.json: unterfallart: muss eine ganze Zahl sein, ist aber 20.5"},
        {R"({"unterfallart": 2e1, "zeitraum": 2008})", "f.json: unterfallart: muss eine ganze Zahl sein, ist aber 2e1"},
        {R"({"unterfallart": 3000000000, "zeitraum": 2008})",
         "f.json: unterfallart: die Zahl 3000000000 liegt außerhalb von -2147483648 bis 2147483647"},
        {R"({"unterfallart": "€", "zeitraum": 2008})",
         "f.json: unterfallart: das Zeichen U+20AC liegt außerhalb von Latin-1"},
        {R"({"unterfallart": 20, "zeitraum": "2008"})",
         "f.json: zeitraum: muss eine ganze Zahl sein, ist aber ein Text"},
        {R"({"unterfallart": 20, "zeitraum": 2008.0})", "f.json: zeitraum: muss eine ganze Zahl sein, ist aber 2008.0"},
        {R"({"unterfallart": 20, "zeitraum": 18446744073709551615})",
         "f.json: zeitraum: die Zahl 18446744073709551615 liegt außerhalb..."},
        {R"({"unterfallart": 20, "zeitraum": 123456789012345678901234567890})",
         "f.json: zeitraum: die Zahl 123456789012345678901234567890 liegt außerhalb..."},
        {R"({"unterfallart": 20, "zeitraum": 20080})", "f.json: zeitraum: 20080 passt nicht zum Format \"YYYY\""},
        {R"({"unterfallart": 20, "zeitraum": -1})", "f.json: zeitraum: -1 passt nicht zum Format \"YYYY\""},
        {R"({"unterfallart": 20, "zeitraum": 2008, "zeitraumFormat": "YYYQ"})",
         "f.json: zeitraum: 2008 passt nicht zum Format \"YYYQ\""},
        {R"({"unterfallart": 20, "zeitraum": 2008, "zeitraumFormat": ""})",
         "f.json: zeitraum: 2008 passt nicht zum Format \"\""},
        {R"({"unterfallart": 20, "zeitraum": 2008, "zeitraumFormat": 4})",
         "f.json: zeitraumFormat: muss ein Text sein, ist aber eine ganze Zahl"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "fall": []})",
         "f.json: fall: muss ein Objekt sein, ist aber eine Liste"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": null})",
         "f.json: felder: muss ein Objekt sein, ist aber null"},
        {mitFall(R"("angabeF": "1")"), "f.json: fall.angabeF: muss eine ganze Zahl sein, ist aber ein Text"},
        {mitFall(R"("finanzamtsnummer": 27.01)"),
         "f.json: fall.finanzamtsnummer: muss eine ganze Zahl sein, ist aber 27.01"},
        {mitFall(R"("finanzamtsnummer": -2147483649)"),
         "f.json: fall.finanzamtsnummer: die Zahl -2147483649 liegt außerhalb..."},
        {mitFall(R"("teil1": 2701012345678)"), "f.json: fall.teil1: muss ein Text sein, ist aber eine ganze Zahl"},
        {mitFall(R"("vorsatzCode": null)"), "f.json: fall.vorsatzCode: muss ein Text sein, ist aber null"},
        {mitFall(R"("vorsatzCode": 1)"), "f.json: fall.vorsatzCode: muss ein Text sein, ist aber eine ganze Zahl"},
        {mitFall(R"("angabeL": {"x": 1})"), "f.json: fall.angabeL: muss ein Text sein, ist aber ein Objekt"},
        {mitFall(R"("angabeH": "04")"), "f.json: fall.angabeH: unbekanntes Mitglied; meinten Sie angabeA?"},
        {mitFall(R"("teil1": "a", "teil1": "b")"), "f.json: fall.teil1: Mitglied doppelt"},
        {mitFall(R"("angabeA": "\u20ac")"), "f.json: fall.angabeA: das Zeichen U+20AC liegt außerhalb von Latin-1"},
        {mitFall("\"angabeA\": \"a\xFF"
                 "b\""),
         "f.json: fall.angabeA: kein gültiges UTF-8 an Byte 2 des Textes; die Datei ist nicht in UTF-8 gespeichert "
         "(als UTF-8 speichern)"},
        {mitFall(R"("ersterZeitpunkt": "2009-02-29T10:00:00")"),
         "f.json: fall.ersterZeitpunkt: kein gültiger Zeitpunkt \"2009-02-29T10:00:00\" (erwartet: "
         "YYYY-MM-DDTHH:MM:SS)"},
        {mitFall(R"("zweiterZeitpunkt": "2009-05-05 08:00:00")"),
         "f.json: fall.zweiterZeitpunkt: kein gültiger Zeitpunkt..."},
        {mitFall(R"("zweiterZeitpunkt": 20090505)"),
         "f.json: fall.zweiterZeitpunkt: muss ein Text sein, ist aber eine ganze Zahl"},
        {mitFall(R"("datenLieferant": ["a", "b", "c"])"),
         "f.json: fall.datenLieferant: muss eine Liste von genau 4 Texten sein (Name, Straße, Postleitzahl, Ort)"},
        {mitFall(R"("datenLieferant": ["a", "b", "c", "d", "e"])"),
         "f.json: fall.datenLieferant: muss eine Liste von genau 4 Texten sein..."},
        {mitFall(R"("datenLieferant": "a")"),
         "f.json: fall.datenLieferant: muss eine Liste von genau 4 Texten sein..."},
        {mitFall(R"("datenLieferant": ["a", "b", "c", 4])"),
         "f.json: fall.datenLieferant[3]: muss ein Text sein, ist aber eine ganze Zahl"},
        {mitFall(R"("datenLieferant": ["a", "Ω", "c", "d"])"),
         "f.json: fall.datenLieferant[1]: das Zeichen U+03A9 liegt außerhalb von Latin-1"},
        {mitFall(R"("vordrucke": "ESt1A")"), "f.json: fall.vordrucke: muss eine Liste sein, ist aber ein Text"},
        {mitFall(R"("vordrucke": ["ESt1A", 1])"),
         "f.json: fall.vordrucke[1]: muss ein Text sein, ist aber eine ganze Zahl"},
        {mitFeldern(R"("4000101": true)"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber ein Wahrheitswert"},
        {mitFeldern(R"("4000101": 1.5)"), "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist "
                                          "aber eine Zahl mit Nachkommastellen oder Exponent"},
        // A number with an exponent is no integer, even one that names a whole number.
        {mitFeldern(R"("4000101": 1e3)"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber eine Zahl mit Nachkommastellen "
         "oder Exponent"},
        {mitFeldern(R"("4000101": 1E3)"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber..."},
        {mitFeldern(R"("4000101": 10e-1)"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber..."},
        {R"({"unterfallart": 20, "zeitram": 2008})", "f.json: zeitram: unbekanntes Mitglied; meinten Sie zeitraum?"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "id": 1.5})",
         "f.json: id: muss ein Text oder eine ganze Zahl sein, ist aber eine Zahl mit Nachkommastellen oder Exponent"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "id": null})",
         "f.json: id: muss ein Text oder eine ganze Zahl sein, ist aber null"},
        {"{\"unterfallart\": 20, \"zeitraum\": 2008, \"id\": \"a\xFF\"}",
         "f.json: id: kein gültiges UTF-8; die Datei ist nicht in UTF-8 gespeichert (als UTF-8 speichern)"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "id": 1, "id": 2})", "f.json: id: Mitglied doppelt"},
        {mitFeldern(R"("4000101": null)"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber null"},
        {mitFeldern(R"("4000101": ["a"])"),
         "f.json: felder.\"4000101\": muss ein Text oder eine ganze Zahl sein, ist aber eine Liste"},
        {mitFeldern(R"("4000101": "€")"), "f.json: felder.\"4000101\": das Zeichen U+20AC liegt außerhalb von Latin-1"},
        {mitFeldern(R"("4003701/3": "1", "4003701/03/1": "2")"),
         "f.json: felder.\"4003701/03/1\": Feld 4003701/3/1 doppelt (zuerst als \"4003701/3\")"},
        {mitFeldern(R"("4000101": "1", "4000101/1/1": "2")"),
         "f.json: felder.\"4000101/1/1\": Feld 4000101/1/1 doppelt (zuerst als \"4000101\")"},
        {mitFeldern(R"("4000101": "1", "4000101": "2")"),
         "f.json: felder.\"4000101\": Feld 4000101/1/1 doppelt (zuerst als \"4000101\")"},
        {mitFeldern(R"("4000101/0": "1", "4000101/00/001": "2")"),
         "f.json: felder.\"4000101/00/001\": Feld 4000101/0/1 doppelt (zuerst als \"4000101/0\")"},
    };
    for (const Fehlerfall& fall : faelle) pruefeFehler(fall);
}

TEST(FallLeser, FehlerhafteFeldschluessel) {
    // A key is one to three parts of decimal digits, separated by single slashes. Signs, letters,
    // blanks, dots, empty parts and a fourth part are refused, and nothing is trimmed. 2147483648
    // is one above the highest row; 99999999999 tests an instance far beyond it. Zero is not in
    // this list because it is permitted.
    const char* schluessel[] = {"x",
                                "40x1",
                                "1/2/3/4",
                                "",
                                "/1",
                                "4000101/",
                                "4000101//",
                                "4000101//1",
                                "4000101/-1",
                                "4000101/+1",
                                "4000101/a",
                                "4000101/1/",
                                " 4000101",
                                "4000101 ",
                                "4000101/2147483648",
                                "4000101/1/99999999999",
                                "4000101.1",
                                "-4000101",
                                "4000101/1/1/"};
    for (const char* s : schluessel) {
        // The key is pasted between quotes, so an entry added to the list must not contain a quote
        // or a backslash; that would test the JSON syntax instead of the key.
        const std::string meldung = fehlerVon(mitFeldern("\"" + std::string(s) + "\": \"1\""));
        EXPECT_EQ(meldung,
                  "f.json: felder.\"" + std::string(s) +
                      "\": kein gültiger Feldschlüssel (erwartet: Feldkennung[/Zeile[/Instanz]] aus Dezimalziffern, "
                      "Zahlen bis 2147483647)")
            << s;
    }
}

// The optional "id" is echoed as written: a text of any UTF-8 (also beyond Latin-1, since the
// plug-in never sees it) or an integer literal of any length.
TEST(FallLeser, IdAlsTextOderZahl) {
    // A missing "id" leaves the optional empty, which differs from an id that is given. For that
    // reason the tests below assert that it is set before they read it.
    EXPECT_FALSE(lies(R"({"unterfallart": 20, "zeitraum": 2008})").id);
    const GelesenerFall text = lies(R"({"id": "Akte €-17", "unterfallart": 20, "zeitraum": 2008})");
    ASSERT_TRUE(text.id);
    // The text stays UTF-8 and is not converted, so the € that is refused in a field value is
    // accepted here.
    EXPECT_EQ(text.id->text, "Akte €-17");
    EXPECT_FALSE(text.id->istZahl);
    // The last number has thirty digits and fits no 64-bit integer, so the digits themselves have
    // to be kept. istZahl tells the number 4711 from the text "4711", which have the same digits.
    for (const char* zahl : {"0", "-42", "4711", "123456789012345678901234567890"}) {
        const GelesenerFall g = lies(std::string(R"({"unterfallart": 20, "zeitraum": 2008, "id": )") + zahl + "}");
        ASSERT_TRUE(g.id) << zahl;
        EXPECT_EQ(g.id->text, zahl);
        EXPECT_TRUE(g.id->istZahl);
    }
}

// Editors on some systems begin UTF-8 files with a byte order mark; it is not part of the JSON.
TEST(FallLeser, ByteOrderMarkAmAnfang) {
    // The value behind the mark must still be converted to Latin-1, which shows that skipping the
    // three bytes does not affect the rest of the document.
    const GelesenerFall g = lies("\xEF\xBB\xBF"
                                 R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "ä"}})");
    EXPECT_EQ(g.fall->wertAn(0), "\xE4");
    // The reader for single lines skips the mark as well; it takes the line number in addition to
    // the file name.
    const GelesenerFall zeile = leseFallZeile("\xEF\xBB\xBF{\"unterfallart\": 20, \"zeitraum\": 2008}", "f.jsonl", 1);
    EXPECT_EQ(zeile.zeitraum.getJahr(), 2008);
    // Only at the start, and only the whole mark.
    EXPECT_EQ(fehlerVon(" \xEF\xBB\xBF{}").rfind("f.json:1:2: kein gültiges JSON", 0), 0u);
    // Two of the three bytes are no mark, so they are treated as content and refused in column 1.
    // rfind with position 0 matches nowhere but at the start, which makes it a test for the
    // beginning of the message.
    EXPECT_EQ(fehlerVon("\xEF\xBB{}").rfind("f.json:1:1: kein gültiges JSON", 0), 0u);
}

// The report does not follow the order in the document: "felder" with its bad key "x" stands
// before "fall", yet the fault in "fall" is the one named.
TEST(FallLeser, DerErsteFehlerZaehlt) {
    // A bad field after a bad header member: the header is read first.
    EXPECT_EQ(fehlerVon(R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"x": 1}, "fall": {"angabeF": "1"}})"),
              "f.json: fall.angabeF: muss eine ganze Zahl sein, ist aber ein Text");
}

// Every cut and every single-byte damage of a good document is read or refused, never more.
TEST(FallLeser, BeschaedigteDokumenteWerdenSauberAbgelehnt) {
    const std::string gut = R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"teil1": "2801012345678",
        "ersterZeitpunkt": "2009-05-04T10:20:30", "datenLieferant": ["N", "Straße", "P", "O"],
        "vordrucke": ["ESt1A"], "angabeF": 1}, "felder": {"4000101": "Holz", "4003701/3/2": 100}})";
    // The undamaged document has to be accepted first; otherwise the refusals counted below would
    // say nothing about the cuts.
    ASSERT_EQ(fehlerVon(gut), "");
    std::size_t abgelehnt = 0;
    // Runs from the empty text to the document without its last byte. That byte is the closing
    // brace, so every cut is incomplete and has to be refused, and the count must equal the size.
    // Some cuts split the two bytes of ß.
    for (std::size_t laenge = 0; laenge < gut.size(); ++laenge)
        if (!fehlerVon(gut.substr(0, laenge)).empty()) ++abgelehnt;
    EXPECT_EQ(abgelehnt, gut.size());
    // Covers characters that change the JSON structure, a letter and a digit, a byte that is
    // invalid in UTF-8, a zero byte, and the slash and minus that matter in keys and numbers.
    const char ersatz[] = {'"', '}', ']', ',', ':', 'x', '0', '\xFF', '\0', '/', '-'};
    for (std::size_t i = 0; i < gut.size(); ++i)
        for (const char c : ersatz) {
            std::string kaputt = gut;
            kaputt[i] = c;
            // A changed byte can leave a valid document, such as another digit in teil1, so an
            // empty message is accepted here. A refusal must begin with the file name, and an
            // exception of another type would escape fehlerVon and fail the test.
            const std::string meldung = fehlerVon(kaputt);
            if (!meldung.empty()) {
                EXPECT_EQ(meldung.rfind("f.json", 0), 0u) << meldung;
            }
        }
}

}  // namespace
}  // namespace pluvik::io
