/*
 * Runs the complete validation on prepared cases and checks what a caller can observe: pass or
 * fail, messages, fields written back into the case, trace lines and dialog updates. A run goes
 * from the header check through formal and logical checks to the internal values; a header error
 * ends it at once, while failed rules still let some internal values be set. Log sink, dialog
 * display and dialog permission are global, so the fixture resets them after each test. Nested and
 * parallel runs must each keep to their own case and collector.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <thread>
#include <typeinfo>

#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "quor/logger/logger.h"
#include "service/validierungs_pipeline.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::PruefErgebnis;

struct Lauf {
    bool bestanden;
    std::vector<std::string> meldungen;
};

Lauf validiere(quor::data::QuorSteuerFallBase& fall, int jahr, int unterfallart = 20) {
    // A fresh collector per call, so messages never carry over from one run to the next.
    PruefErgebnis ergebnis;
    bool ok = fuehreValidierungDurch(fall, quor::data::Unterfallart(unterfallart),
                                     quor::data::Veranlagungszeitraum(jahr, "YYYY"), ergebnis);
    return {ok, test::meldungen(ergebnis)};
}

class Pipeline : public ::testing::Test {
protected:
    // The log sink and the dialog display capture this fixture. Left registered, they would let a
    // later run call into a destroyed object, and a dialog left allowed would break the test that
    // expects none without permission.
    void TearDown() override {
        quor::logger::Logger::entferneAlle();
        quor::common::setzeDialogAnzeige(nullptr);
        quor::common::Einstellungen::setzeDialogErlaubt(false);
    }
    std::vector<std::string> fange(const std::string& logger) {
        quor::logger::Logger::registriere(logger, [this](const std::string& z) { zeilen.push_back(z); });
        return {};
    }
    void fangeDialog() {
        quor::common::Einstellungen::setzeDialogErlaubt(true);
        quor::common::setzeDialogAnzeige([this](const std::string& z) { dialog.push_back(z); });
    }
    std::vector<std::string> zeilen;
    std::vector<std::string> dialog;
};

TEST_F(Pipeline, SauberFallBesteht) {
    auto fall = test::baueFall(2008, test::basisFelder());
    Lauf lauf = validiere(*fall, 2008);
    EXPECT_TRUE(lauf.bestanden);
    EXPECT_TRUE(lauf.meldungen.empty());
}

TEST_F(Pipeline, KopfFehlerBeendetDenLaufSofort) {
    quor::data::FallKopf kopf = test::basisKopf();
    // The header check rejects this value with 10070, a message that names no field.
    kopf.vorsatzCode = "3";
    auto fall = test::baueFall(2008, {{"0200003", "abc"}}, kopf);
    fange("morvane.Morvane");
    fangeDialog();
    Lauf lauf = validiere(*fall, 2008);
    EXPECT_FALSE(lauf.bestanden);
    EXPECT_EQ(lauf.meldungen, std::vector<std::string>{"10070"});
    // No formal check ran: 0200003 keeps its lower case.
    EXPECT_EQ(*test::wertVon(*fall, "0200003"), "abc");
    // Three trace lines, from the header check to the end of the conversion, plus two for setting
    // up the dialog, which is on here.
    ASSERT_EQ(zeilen.size(), 5u);
    EXPECT_NE(zeilen.back().find("Transformierung beendet"), std::string::npos);
    EXPECT_EQ(dialog, (std::vector<std::string>{"Dialog init", "Dialog close"}));
}

TEST_F(Pipeline, TraceZeilenEinesBestandenenLaufs) {
    auto fall = test::baueFall(2008, test::basisFelder());
    fange("morvane.Morvane");
    validiere(*fall, 2008);
    // \xFC is the single Latin-1 byte for u umlaut. The literal is split after it because a hex
    // escape takes in every hex digit that follows, and the f of fung would be one.
    const char* erwartet[] = {
        "Plausi GewSt 99 Check Vorsatz",
        "Plausi GewSt 99 Transformiere QuorErklSteuerFall in DBEndsV",
        "Plausi GewSt 99 Transformierung beendet",
        "Plausi GewSt 99 Grundangaben wurden geprueft",
        "Plausi GewSt 99 Pruefung auf formale Plausibilitaet",
        "Plausi GewSt 99 Pruefung auf formale Plausibilitaet: Fehlerfrei beendet.",
        "Plausi Jahressteuern 99 Pruefung auf logische Plausibilitaet",
        "Plausi GewSt 99 Start Pr\xFC"
        "fung GewSt",
        "Plausi GewSt 99 Ende Pr\xFC"
        "fung GewSt",
        "Plausi Jahressteuern 99 Setzen von internen Werten",
        "Plausi Jahressteuern 99 Plausibilitaetspruefung beendet  - Fehler koennen ausgewertet werden",
    };
    // Has to stop here on a mismatch: the loop indexes erwartet by the size of zeilen.
    ASSERT_EQ(zeilen.size(), std::size(erwartet));
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        EXPECT_NE(zeilen[i].find(erwartet[i]), std::string::npos) << zeilen[i];
}

TEST_F(Pipeline, DialogStufen) {
    auto fall = test::baueFall(2008, test::basisFelder());
    fange("morvane.Morvane");
    fangeDialog();
    validiere(*fall, 2008);
    // Opening, four progress stages at 5, 25, 55 and 80 out of 100, and closing.
    ASSERT_EQ(dialog.size(), 6u);
    EXPECT_EQ(dialog.front(), "Dialog init");
    EXPECT_NE(dialog[1].find("Status : Grundangaben gepr\xFC"
                             "ft. Pr\xFC"
                             "fung auf doppelte Angaben ... | 5/100"),
              std::string::npos);
    EXPECT_NE(dialog[2].find("Status: Formale Pr\xFC"
                             "fung ... | 25/100"),
              std::string::npos);
    EXPECT_NE(dialog[3].find("Status: Logische Pr\xFC"
                             "fung ... | 55/100"),
              std::string::npos);
    EXPECT_NE(dialog[4].find("Status Setzen interner Daten ... | 80/100"), std::string::npos);
    EXPECT_NE(dialog[1].find("Plausibilit\xE4tspr\xFC"
                             "fung"),
              std::string::npos);
    EXPECT_EQ(dialog.back(), "Dialog close");
    // With the dialog allowed, two set-up lines follow the first trace line and push the rest
    // down.
    EXPECT_NE(zeilen[1].find("Initialisiere Dialog"), std::string::npos);
    EXPECT_NE(zeilen[2].find("Initialisiere Dialog beendet"), std::string::npos);
}

TEST_F(Pipeline, OhneErlaubnisKeinDialog) {
    auto fall = test::baueFall(2008, test::basisFelder());
    // Installs only the display. Permission stays off, so nothing may reach it.
    quor::common::setzeDialogAnzeige([this](const std::string& z) { dialog.push_back(z); });
    validiere(*fall, 2008);
    EXPECT_TRUE(dialog.empty());
}

// A case that, asked for 4000101 the first time, has a second case validated on the same thread
// before it answers, as a host might from within its case object.
class FallMitInneremLauf : public quor::data::QuorErklSteuerFall {
public:
    // The template's fields are copied into this case, but the inner case is held by reference and
    // has to outlive this object.
    FallMitInneremLauf(quor::data::QuorErklSteuerFall& vorlage, quor::data::QuorSteuerFallBase& innerer)
        : QuorErklSteuerFall(vorlage.getFallkennung(), vorlage.kopf()), innerer_(innerer) {
        for (std::size_t i = 0; i < vorlage.anzahlFelder(); ++i)
            setWert(vorlage.schluesselAn(i), vorlage.wertAn(i), true);
    }
    bool istFeldVorhanden(int reserviert, std::string_view feld, int instanz, int zeile) const override {
        // innererLauf is filled once the inner run has returned, so later questions for 4000101
        // skip this. The inner case is a separate object whose own questions do not come back
        // here.
        if (feld == "4000101" && !innererLauf) innererLauf = validiere(innerer_, 2008);
        return QuorErklSteuerFall::istFeldVorhanden(reserviert, feld, instanz, zeile);
    }
    mutable std::optional<Lauf> innererLauf;

private:
    quor::data::QuorSteuerFallBase& innerer_;
};

TEST_F(Pipeline, EinLaufInnerhalbEinesLaufsTauschtNichts) {
    // The outer case lacks 4000201 and 4000402, the inner one is clean: each run keeps to its own
    // case and collector, before, during and after the other.
    const test::Felder felder = test::basisMit({{"4000201", test::ohne}, {"4000402", test::ohne}});
    // The same fields validated alone give the yardstick: two messages, which the nested run has
    // to match exactly.
    auto allein = test::baueFall(2008, felder);
    const Lauf erwartet = validiere(*allein, 2008);
    ASSERT_FALSE(erwartet.bestanden);
    ASSERT_EQ(erwartet.meldungen.size(), 2u);

    auto vorlage = test::baueFall(2008, felder);
    auto innerer = test::baueFall(2008, test::basisFelder());
    FallMitInneremLauf aeusserer(*vorlage, *innerer);
    const Lauf lauf = validiere(aeusserer, 2008);
    ASSERT_TRUE(aeusserer.innererLauf.has_value());
    EXPECT_TRUE(aeusserer.innererLauf->bestanden);
    EXPECT_EQ(aeusserer.innererLauf->meldungen, std::vector<std::string>{});
    EXPECT_EQ(lauf.bestanden, erwartet.bestanden);
    EXPECT_EQ(lauf.meldungen, erwartet.meldungen);
    // Only the run that passed writes the formatted tax number, each into its own case.
    EXPECT_NE(test::wertVon(*innerer, "4000002"), nullptr);
    EXPECT_EQ(test::wertVon(aeusserer, "4000002"), nullptr);
}

TEST_F(Pipeline, ParalleleLaeufeTauschenNichts) {
    // Runs on several threads at once, each with its own case and collector.
    std::vector<std::thread> threads;
    // One counter per thread. Each thread touches only its own element, so no lock is needed, and
    // the counts are read after all threads are joined.
    std::vector<int> fehler(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &fehler] {
            for (int i = 0; i < 200; ++i) {
                quor::data::FallKopf kopf = test::basisKopf();
                // Even threads pass without a message and odd ones fail with exactly one, so a
                // mix-up between runs shows as a wrong result in one of the 8 * 200 = 1600 runs.
                kopf.vorsatzCode = (t % 2 == 0) ? "1" : "3";
                auto fall = test::baueFall(2008, test::basisFelder(), kopf);
                Lauf lauf = validiere(*fall, 2008);
                bool erwartet = t % 2 == 0;
                if (lauf.bestanden != erwartet || lauf.meldungen.size() != (erwartet ? 0u : 1u)) ++fehler[t];
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(fehler, std::vector<int>(8, 0));
}

TEST_F(Pipeline, RegelFehlerSchreibenNurInterneWerteUndLand) {
    quor::data::FallKopf kopf = test::basisKopf();
    kopf.finanzamtsnummer = 2701;
    kopf.angabeM = "M7";
    kopf.ordnungsbegriffArt = "O";
    // Without 4000101 the rules fail. The run still writes angabeM to 0100070 and sets AngabeH to
    // 04, but 4000002, 4001505 and 4000003 stay absent, and the Ordnungsbegriff keeps its first
    // part, which art O replaces in a run that passes.
    auto fall = test::baueFall(2008, test::basisMit({{"4000101", test::ohne}, {"4001504", "9181012345678"}}), kopf);
    Lauf lauf = validiere(*fall, 2008);
    EXPECT_FALSE(lauf.bestanden);
    EXPECT_EQ(lauf.meldungen, std::vector<std::string>{"40090 ???????"
                                                       "/-1/-1"});
    ASSERT_NE(test::wertVon(*fall, "0100070"), nullptr);
    EXPECT_EQ(*test::wertVon(*fall, "0100070"), "M7");
    EXPECT_EQ(fall->getAngabeH(), "04");
    EXPECT_EQ(test::wertVon(*fall, "4000002"), nullptr);
    EXPECT_EQ(test::wertVon(*fall, "4001505"), nullptr);
    EXPECT_EQ(test::wertVon(*fall, "4000003"), nullptr);
    EXPECT_EQ(fall->getFallkennung().getOrdnungsbegriffTeile().teil1, "2801012345678");
}

TEST_F(Pipeline, KennungsartWaehltDenSchritt) {
    // S writes 4000002; O writes 4000003 and replaces the first part of the Ordnungsbegriff; X
    // does neither, and the run still passes.
    struct {
        const char* art;
        bool steuernummer;
        bool neuerBegriff;
    } faelle[] = {{"S", true, false}, {"O", false, true}, {"X", false, false}, {"", false, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.art);
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.ordnungsbegriffArt = f.art;
        auto fall = test::baueFall(2008, test::basisFelder(), kopf);
        EXPECT_TRUE(validiere(*fall, 2008).bestanden);
        EXPECT_EQ(test::wertVon(*fall, "4000002") != nullptr, f.steuernummer);
        EXPECT_EQ(test::wertVon(*fall, "4000003") != nullptr, f.neuerBegriff);
        EXPECT_EQ(fall->getFallkennung().getOrdnungsbegriffTeile().teil1 != "2801012345678", f.neuerBegriff);
    }
}

TEST_F(Pipeline, ErsteFolgeberechnungVorDenRegelnErstAb2005) {
    // The rules fail (4000101 missing), so the run after the internal values computes nothing:
    // 4003702 only exists when the computation ran before the rules.
    for (int jahr : {2004, 2005}) {
        SCOPED_TRACE(jahr);
        auto fall = test::baueFall(jahr, test::basisMit({{"4000101", test::ohne}, {"4003701/3", "100"}}));
        EXPECT_FALSE(validiere(*fall, jahr).bestanden);
        EXPECT_EQ(test::wertVon(*fall, "4003702") != nullptr, jahr == 2005);
    }
}

// A case that is not a declaration: the checks run, then the conversion fails.
class FremderFall : public quor::data::QuorSteuerFallBase {
public:
    using QuorSteuerFallBase::QuorSteuerFallBase;
};

// The case derives directly from the base class, so its conversion to the declaration class throws
// bad_cast. The dialog must be closed on that way out as well.
TEST_F(Pipeline, FremdeFallklasseEndetMitBadCastUndSchliesstDenDialog) {
    FremderFall fall(quor::data::Fallkennung({"2801012345678", "", ""}, quor::data::Unterfallart(20),
                                             quor::data::Veranlagungszeitraum(2008, "YYYY")),
                     test::basisKopf());
    fangeDialog();
    // Declared here instead of calling validiere, whose own collector would be lost when the
    // exception leaves it.
    PruefErgebnis ergebnis;
    EXPECT_THROW(fuehreValidierungDurch(fall, quor::data::Unterfallart(20),
                                        quor::data::Veranlagungszeitraum(2008, "YYYY"), ergebnis),
                 std::bad_cast);
    // The rules had already reported the missing mandatory fields.
    EXPECT_FALSE(ergebnis.meldungen().empty());
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(dialog.back(), "Dialog close");
}

}  // namespace
}  // namespace pluvik
