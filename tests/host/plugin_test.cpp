/*
 * Checks that plugin descriptors keep what is put into them. One helper builds a filled validation
 * extension and another compares any extension with that fixed picture. The tests send the
 * builder's result through klone(), the copy constructor and addErweiterung() and run the
 * comparison on what comes out, so a lost field shows up in the same way on each path. The
 * remaining tests cover the flag range, versions and use count, the sharing of extensions between
 * copied plugins, exception texts and the small value types.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "quor/common/plugin.h"

namespace qc = quor::common;
namespace qd = quor::data;

namespace {

// The comparison in erwarteBeispiel rests on exactly this map: one Unterfallart, 20, with 1999
// before 2000. A second entry here would break its size checks.
qc::UnterfallartZeitraumMap zweiJahre() {
    qc::UnterfallartZeitraumMap karte;
    karte[qd::Unterfallart(20)] = {qd::Veranlagungszeitraum(1999, "YYYY"), qd::Veranlagungszeitraum(2000, "YYYY")};
    return karte;
}

qc::QuorValidierungsServiceErweiterung beispiel() {
    qc::QuorValidierungsServiceErweiterung e(zweiJahre());
    e.setServiceFactoryName("pluvik.check");
    // The two conditions are added against the order of their type numbers, 3 before 1. The
    // expected {3, 1} therefore shows that the list keeps the order of insertion and does not
    // sort.
    e.addVorbedingung(qc::Bedingung(qc::BEDINGUNG_KENNZAHLEN_GELESEN));
    e.addVorbedingung(qc::Bedingung(qc::BEDINGUNG_STEUERFALL_GELESEN));
    return e;
}

std::vector<int> typenVon(const std::list<qc::Bedingung>& liste) {
    std::vector<int> typen;
    for (const qc::Bedingung& b : liste) typen.push_back(b.getTyp());
    return typen;
}

// A null list gives an empty vector, so a missing map entry ends in a failed comparison and not in
// a crash of the test program.
std::vector<int> jahreVon(const qc::ZeitraumListe* liste) {
    std::vector<int> jahre;
    if (liste != nullptr)
        for (const qd::Veranlagungszeitraum& z : *liste) jahre.push_back(z.getJahr());
    return jahre;
}

// Uses EXPECT throughout, so one run reports each field that differs and the caller goes on.
void erwarteBeispiel(const qc::QuorValidierungsServiceErweiterung& e) {
    EXPECT_EQ(e.getTyp(), qc::ERWEITERUNG_VALIDIERUNGSSERVICE);
    EXPECT_EQ(e.getServiceFactoryName(), "pluvik.check");
    EXPECT_EQ(typenVon(e.getVorbedingungen()), (std::vector<int>{3, 1}));
    EXPECT_TRUE(e.getNachbedingungen().empty());
    EXPECT_EQ(e.getUnterfallArten().size(), 1u);
    EXPECT_EQ(e.getUnterfallArten().count(qd::Unterfallart(20)), 1u);
    EXPECT_EQ(e.getVeranlagungszeitraumUnterfallartMap().size(), 1u);
    EXPECT_EQ(jahreVon(e.getVeranlagungszeitraeumeFuerUnterfallArt(qd::Unterfallart(20))),
              (std::vector<int>{1999, 2000}));
    // An Unterfallart outside the map is answered with a null pointer, not with an empty list, so
    // callers have to test the pointer before they walk it.
    EXPECT_EQ(e.getVeranlagungszeitraeumeFuerUnterfallArt(qd::Unterfallart(10)), nullptr);
}

TEST(HostPluginDeskriptor, FrischeErweiterungOhneFlagsUndAbhaengigkeiten) {
    const qc::QuorValidierungsServiceErweiterung e(zweiJahre());
    EXPECT_EQ(e.getTyp(), qc::ERWEITERUNG_VALIDIERUNGSSERVICE);
    EXPECT_EQ(e.getPlugin(), nullptr);
    EXPECT_FALSE(e.needsCleanup());
    EXPECT_FALSE(e.istThreadSafe());
    // Positions 0 to 4 can be asked without an exception and are all unset at first; the next test
    // starts at 5, the first position that throws.
    for (int f = 0; f <= 4; ++f) EXPECT_FALSE(e.istFlagGesetzt(static_cast<qc::quor_erweiterung_flag_t>(f))) << f;
    EXPECT_FALSE(e.hatAbhaengigkeit(qc::ABHAENGIGKEIT_PLUGIN));
    EXPECT_FALSE(e.hatAbhaengigkeit(qc::ABHAENGIGKEIT_SERVICE));
    EXPECT_TRUE(e.getAbhaengigkeiten().empty());
    EXPECT_EQ(e.getServiceFactoryName(), "");
    EXPECT_TRUE(e.getVorbedingungen().empty());
}

TEST(HostPluginDeskriptor, FlagAusserhalbWirftOutOfRange) {
    const qc::QuorValidierungsServiceErweiterung e(zweiJahre());
    for (int f : {5, 6, 7}) {
        try {
            e.istFlagGesetzt(static_cast<qc::quor_erweiterung_flag_t>(f));
            // Reached only when the call returns normally; without it a missing exception would
            // let the test pass.
            ADD_FAILURE() << "no exception for " << f;
        } catch (const std::out_of_range& fehler) {
            // The wording is compared in full, so another text in the exception fails here even if
            // its type is right.
            EXPECT_STREQ(fehler.what(), "invalid bitset<N> position") << f;
        }
    }
}

TEST(HostPluginDeskriptor, KloneBehaeltKarteFactoryUndVorbedingungen) {
    const qc::QuorValidierungsServiceErweiterung original = beispiel();
    erwarteBeispiel(original);
    std::unique_ptr<qc::QuorErweiterung> kopie(original.klone());
    // The clone arrives as a pointer to the base type. The cast succeeds only if klone() built the
    // derived type, so a copy reduced to the base part is caught here.
    const auto* v = dynamic_cast<const qc::QuorValidierungsServiceErweiterung*>(kopie.get());
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, &original);
    erwarteBeispiel(*v);
    const qc::QuorValidierungsServiceErweiterung kopiert(original);
    erwarteBeispiel(kopiert);
}

TEST(HostPluginDeskriptor, AddErweiterungKopiertUndZaehltDenTyp) {
    qc::QuorPluginV1 plugin("pluvik");
    EXPECT_TRUE(plugin.listeErweiterungenTypen().empty());
    qc::QuorValidierungsServiceErweiterung e = beispiel();
    plugin.addErweiterung(e);

    // Changes to the caller's object after the call do not reach the kept copy.
    e.setServiceFactoryName("anders");
    // From here on e has another factory name and three preconditions. The kept copy must still
    // match the untouched example, and e itself must have no plugin, because the back pointer is
    // set on the copy alone.
    e.addVorbedingung(qc::Bedingung(qc::BEDINGUNG_VORSATZ_GELESEN));
    EXPECT_EQ(e.getPlugin(), nullptr);

    ASSERT_EQ(plugin.getErweiterungen().size(), 1u);
    const qc::QuorErweiterung* gehalten = plugin.getErweiterungen()[0].get();
    EXPECT_NE(gehalten, &e);
    EXPECT_EQ(gehalten->getPlugin(), &plugin);
    const auto* v = dynamic_cast<const qc::QuorValidierungsServiceErweiterung*>(gehalten);
    ASSERT_NE(v, nullptr);
    erwarteBeispiel(*v);
    EXPECT_EQ(plugin.listeErweiterungenTypen().at(qc::ERWEITERUNG_VALIDIERUNGSSERVICE), 1);

    // Adding the same object again gives a second entry and is not merged with the first. The type
    // map keeps its single key and its count goes from 1 to 2.
    plugin.addErweiterung(e);
    EXPECT_EQ(plugin.getErweiterungen().size(), 2u);
    EXPECT_EQ(plugin.listeErweiterungenTypen().size(), 1u);
    EXPECT_EQ(plugin.listeErweiterungenTypen().at(qc::ERWEITERUNG_VALIDIERUNGSSERVICE), 2);
    EXPECT_EQ(plugin.getErweiterungen()[1]->getPlugin(), &plugin);
}

TEST(HostPluginDeskriptor, VersionenNameUndNutzung) {
    qc::QuorPluginV1 plugin("pluvik");
    // Setters run on the derived object and getters mostly through this base reference, so both
    // views must show the same state.
    qc::QuorPlugin& basis = plugin;
    EXPECT_EQ(basis.getName(), "pluvik");
    EXPECT_EQ(basis.getVersion(), qc::QUOR_PLUGIN_VERSION_1);
    EXPECT_EQ(basis.getStatus(), qc::QUOR_PLUGIN_UNGELADEN);
    EXPECT_EQ(basis.getSharedLib(), nullptr);
    EXPECT_FALSE(basis.isResident());
    EXPECT_EQ(basis.getProduktVersion(), "");
    plugin.setProduktVersion("1.0.0");
    plugin.setFileVersion("1.0.0.7");
    EXPECT_EQ(basis.getProduktVersion(), "1.0.0");
    EXPECT_EQ(basis.getFileVersion(), "1.0.0.7");

    const std::string text = basis.toString();
    for (const char* teil : {"pluvik", "1.0.0", "1.0.0.7"}) EXPECT_NE(text.find(teil), std::string::npos) << text;

    basis.notifyUse();
    basis.notifyUse();
    EXPECT_EQ(plugin.getNutzungen(), 2);
    // Two uses are followed by three releases: the count goes 2, 1, 0 and must stay at 0 on the
    // third call instead of turning negative.
    basis.release();
    basis.release();
    basis.release();
    EXPECT_EQ(plugin.getNutzungen(), 0);

    EXPECT_TRUE(basis.initialize());
    EXPECT_EQ(basis.getStatus(), qc::QUOR_PLUGIN_INITIALISIERT);
}

TEST(HostPluginDeskriptor, KopieDesPluginsTeiltDieErweiterungen) {
    qc::QuorPluginV1 plugin("pluvik");
    plugin.setProduktVersion("2.1");
    plugin.addErweiterung(beispiel());
    const qc::QuorPluginV1 kopie(plugin);
    EXPECT_EQ(kopie.getProduktVersion(), "2.1");
    EXPECT_EQ(kopie.listeErweiterungenTypen(), plugin.listeErweiterungenTypen());
    ASSERT_EQ(kopie.getErweiterungen().size(), 1u);
    // Compares the pointers, not the contents: copying a plugin shares the extension objects,
    // whereas addErweiterung() makes a new one.
    EXPECT_EQ(kopie.getErweiterungen()[0], plugin.getErweiterungen()[0]);
}

TEST(HostPluginDeskriptor, PluginInitExceptionMeldungJeArt) {
    // Arts 1 to 3 put their name and a colon before the text. The value 7 has no name, so the text
    // stays bare, while getArt() still returns 7.
    const struct {
        int art;
        const char* meldung;
    } faelle[] = {
        {1, "UNGUELTIGER_AUFBAU: kaputt"},
        {2, "INITIALISIERUNGS_FEHLER: kaputt"},
        {3, "GENERELL: kaputt"},
        {7, "kaputt"},
    };
    for (const auto& f : faelle) {
        const qc::PluginInitException e(static_cast<qc::PluginInitException::quor_plugin_init_exception_t>(f.art),
                                        "kaputt");
        EXPECT_STREQ(e.what(), f.meldung) << f.art;
        EXPECT_EQ(static_cast<int>(e.getArt()), f.art);
        // The copy must give the composed text once: with art 1 it is again "UNGUELTIGER_AUFBAU:
        // kaputt", with no second prefix.
        const qc::PluginInitException kopie(e);
        EXPECT_STREQ(kopie.what(), f.meldung) << f.art;
    }
}

TEST(HostPluginDeskriptor, AbhaengigkeitUndBedingungSindWerte) {
    const qc::Abhaengigkeit a(qc::ABHAENGIGKEIT_SERVICE);
    qc::Abhaengigkeit b(qc::ABHAENGIGKEIT_PLUGIN);
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.getTyp(), qc::ABHAENGIGKEIT_SERVICE);
    const qc::Bedingung c(qc::BEDINGUNG_KENNZAHLEN_GELESEN);
    const qc::Bedingung d(c);
    EXPECT_EQ(d.getTyp(), qc::BEDINGUNG_KENNZAHLEN_GELESEN);
}

}  // namespace
