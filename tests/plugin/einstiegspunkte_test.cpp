/*
 * Loads the plug-in library with dlopen for each test, looks up its five entry points with dlsym
 * and calls them through plain function pointers. The fixture opens the library before a test body
 * runs and closes it afterwards, so objects a test gets from the plug-in must not outlive the
 * body. The tests pin what a host relies on: the contents of the filled descriptor, lists that are
 * appended to, one shared service object, exact version bytes, trace lines and symbol visibility.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quor/common/plugin.h"
#include "quor/logger/logger.h"
#include "quor/service/validierungs_service.h"

namespace {

using namespace quor::common;

// The plug-in as a host sees it: loaded at run time, entry points looked up by their plain names.
class Einstiegspunkte : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the library's function references at load, so an unresolved one fails
        // here with the dlerror text and not in the middle of a test. RTLD_LOCAL keeps its symbols
        // out of the lookup of libraries loaded later.
        bibliothek = dlopen(PLUVIK_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(bibliothek, nullptr) << dlerror();
        // dlsym yields an untyped address, so the compiler cannot check this signature or the ones
        // below; each must be kept in step with the plug-in by hand.
        initialisiere = reinterpret_cast<bool (*)(QuorPluginV1*)>(dlsym(bibliothek, "quor_plugin_initialize"));
        typen =
            reinterpret_cast<void (*)(std::vector<tag_erweiterung_typ>*)>(dlsym(bibliothek, "quor_plugin_get_types"));
        dienst = reinterpret_cast<quor::service::ValidierungsService* (*)()>(
            dlsym(bibliothek, "quor_plugin_get_check_service"));
        produkt = reinterpret_cast<void (*)(char*)>(dlsym(bibliothek, "getQuorSharedLibProductversion"));
        datei = reinterpret_cast<void (*)(char*)>(dlsym(bibliothek, "getQuorSharedLibFileversion"));
        ASSERT_TRUE(initialisiere && typen && dienst && produkt && datei);
    }
    void TearDown() override {
        // The trace test registers a callback that captures a local vector by reference. That
        // vector is gone once the body returns, so the loggers go before dlclose can run the
        // library's unload code.
        quor::logger::Logger::entferneAlle();
        // TearDown also runs after a failed SetUp, when the handle may still be null.
        if (bibliothek) dlclose(bibliothek);
    }
    void* bibliothek = nullptr;
    bool (*initialisiere)(QuorPluginV1*) = nullptr;
    void (*typen)(std::vector<tag_erweiterung_typ>*) = nullptr;
    quor::service::ValidierungsService* (*dienst)() = nullptr;
    void (*produkt)(char*) = nullptr;
    void (*datei)(char*) = nullptr;
};

TEST_F(Einstiegspunkte, InitialisierungTraegtEineErweiterungEin) {
    QuorPluginV1 beschreibung("pluvik");
    EXPECT_TRUE(initialisiere(&beschreibung));
    EXPECT_EQ(beschreibung.getProduktVersion(), "15, 3, 16, 52462");
    EXPECT_EQ(beschreibung.getFileVersion(), "2012, 01, 25, 0");
    ASSERT_EQ(beschreibung.getErweiterungen().size(), 1u);
    auto* erweiterung = dynamic_cast<QuorValidierungsServiceErweiterung*>(beschreibung.getErweiterungen()[0].get());
    ASSERT_NE(erweiterung, nullptr);
    EXPECT_EQ(erweiterung->getTyp(), ERWEITERUNG_VALIDIERUNGSSERVICE);
    EXPECT_EQ(erweiterung->getServiceFactoryName(), "quor_plugin_get_check_service");
    const auto& map = erweiterung->getVeranlagungszeitraumUnterfallartMap();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first.getCode(), 20);
    // The list covers 1999 to 2010 without a gap in the count: 2010 - 1999 + 1 = 12.
    const ZeitraumListe* zeitraeume =
        erweiterung->getVeranlagungszeitraeumeFuerUnterfallArt(quor::data::Unterfallart(20));
    ASSERT_NE(zeitraeume, nullptr);
    ASSERT_EQ(zeitraeume->size(), 12u);
    EXPECT_EQ(zeitraeume->front().getJahr(), 1999);
    EXPECT_EQ(zeitraeume->back().getJahr(), 2010);
    for (const auto& vz : *zeitraeume) EXPECT_EQ(vz.getArt(), 0);
    // A key that is not in the map gives a null pointer, not an empty list, so callers have to
    // test for it.
    EXPECT_EQ(erweiterung->getVeranlagungszeitraeumeFuerUnterfallArt(quor::data::Unterfallart(21)), nullptr);
    std::vector<int> bedingungen;
    for (const Bedingung& b : erweiterung->getVorbedingungen()) bedingungen.push_back(b.getTyp());
    // The vectors are compared element by element, so the order 3 before 1 is pinned too.
    EXPECT_EQ(bedingungen, (std::vector<int>{3, 1}));
    EXPECT_TRUE(erweiterung->getNachbedingungen().empty());
    EXPECT_TRUE(erweiterung->getAbhaengigkeiten().empty());

    // A second call adds one more extension to the same descriptor.
    initialisiere(&beschreibung);
    EXPECT_EQ(beschreibung.getErweiterungen().size(), 2u);
}

TEST_F(Einstiegspunkte, TypenWerdenAngehaengt) {
    std::vector<tag_erweiterung_typ> liste;
    typen(&liste);
    typen(&liste);
    EXPECT_EQ(liste,
              (std::vector<tag_erweiterung_typ>{ERWEITERUNG_VALIDIERUNGSSERVICE, ERWEITERUNG_VALIDIERUNGSSERVICE}));
    // The number itself is checked because a host built separately sees the value, not the
    // enumerator's name.
    EXPECT_EQ(static_cast<int>(liste[0]), 1);
}

TEST_F(Einstiegspunkte, DienstIstEinSingleton) {
    quor::service::ValidierungsService* erster = dienst();
    ASSERT_NE(erster, nullptr);
    EXPECT_EQ(dienst(), erster);
}

TEST_F(Einstiegspunkte, VersionstexteMitTerminator) {
    char puffer[32];
    // The filler shows how far the entry point writes: 16 characters and the terminator fill bytes
    // 0 to 16, and byte 17 must still be 'x'.
    std::memset(puffer, 'x', sizeof puffer);
    produkt(puffer);
    EXPECT_EQ(std::string(puffer, 17), std::string("15, 3, 16, 52462\0", 17));
    EXPECT_EQ(puffer[17], 'x');
    std::memset(puffer, 'x', sizeof puffer);
    datei(puffer);
    EXPECT_EQ(std::string(puffer, 16), std::string("2012, 01, 25, 0\0", 16));
    EXPECT_EQ(puffer[16], 'x');
}

TEST_F(Einstiegspunkte, TraceNurMitAktivemLogger) {
    std::vector<std::string> zeilen;
    quor::logger::Logger* logger = quor::logger::Logger::registriere(
        "quor.check.pluvik.PluvikPlugin", [&](const std::string& z) { zeilen.push_back(z); });
    std::vector<tag_erweiterung_typ> liste;
    typen(&liste);
    QuorPluginV1 beschreibung;
    initialisiere(&beschreibung);
    dienst();
    // Three calls leave two lines each, so the pairs start at indexes 0, 2 and 4; index 5 is the
    // second line of the last pair.
    ASSERT_EQ(zeilen.size(), 6u);
    EXPECT_NE(zeilen[0].find("PluvikPlugin::quor_plugin_get_types"), std::string::npos);
    EXPECT_NE(zeilen[2].find("PluvikPlugin::quor_plugin_initialize"), std::string::npos);
    EXPECT_NE(zeilen[5].find("PluvikPlugin::quor_plugin_get_check_service"), std::string::npos);

    logger->setTraceEnabled(false);
    zeilen.clear();
    typen(&liste);
    initialisiere(&beschreibung);
    EXPECT_TRUE(zeilen.empty());
    // Switching the trace off must not switch off the work: the second call still appended its
    // entry.
    EXPECT_EQ(liste.size(), 2u);
}

TEST_F(Einstiegspunkte, NurEinstiegspunkteUndHostKlassenSindSichtbar) {
    // Internals of the plug-in are not resolvable from outside.
    EXPECT_EQ(dlsym(bibliothek, "_ZN6pluvik22fuehreValidierungDurchERN4quor4data18QuorSteuerFallBaseERKNS1_"
                                "12UnterfallartERKNS1_20VeranlagungszeitraumERNS1_13PruefErgebnisE"),
              nullptr);
    // The base class's virtual table is the plug-in's.
    EXPECT_NE(dlsym(bibliothek, "_ZTVN4quor7service19ValidierungsServiceE"), nullptr);
}

}  // namespace
