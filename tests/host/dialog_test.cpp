/*
 * Checks the progress dialog that the host may attach as a callback taking one text line per call,
 * and the setting that permits message boxes. Both the callback and the permission are shared
 * state set through static or free functions, so the fixture resets them after each test. The
 * tests go from no callback at all, over the exact wording of the lines, to calls from several
 * threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"

namespace qc = quor::common;

namespace {

class HostDialog : public ::testing::Test {
protected:
    // The callbacks in these tests refer to local vectors, so none may stay attached after its
    // test.
    void TearDown() override {
        qc::setzeDialogAnzeige(nullptr);
        qc::Einstellungen::setzeDialogErlaubt(false);
    }
};

TEST_F(HostDialog, EinstellungenVerbietenDenDialogBisDerHostIhnErlaubt) {
    qc::Einstellungen::setzeDialogErlaubt(false);
    // The permission is read when the object is built: vorher still forbids the dialog after the
    // host allows it, and erlaubt still permits it after the host takes that back.
    const qc::Einstellungen vorher;
    EXPECT_TRUE(vorher.basisNoMessageboxes());

    qc::Einstellungen::setzeDialogErlaubt(true);
    const qc::Einstellungen erlaubt;
    EXPECT_FALSE(erlaubt.basisNoMessageboxes());
    // Settings keep what they saw when they were built.
    EXPECT_TRUE(vorher.basisNoMessageboxes());

    qc::Einstellungen::setzeDialogErlaubt(false);
    EXPECT_TRUE(qc::Einstellungen().basisNoMessageboxes());
    EXPECT_FALSE(erlaubt.basisNoMessageboxes());
}

TEST_F(HostDialog, OhneAnzeigeAntwortenAlleAufrufeNull) {
    const std::string b = " ";
    EXPECT_EQ(qc::initDialog(b, b, b, b, b, b, b, b, b, b, 100, 0), 0);
    EXPECT_EQ(qc::updateDialog("T", b, b, b, b, b, b, b, "Status:", "x", 5, 100), 0);
    EXPECT_EQ(qc::closeDialog(), 0);
}

TEST_F(HostDialog, JederAufrufEineLesbareZeile) {
    std::vector<std::string> zeilen;
    qc::setzeDialogAnzeige([&zeilen](const std::string& z) { zeilen.push_back(z); });
    const std::string b = " ";
    // The literal is split because the f after \xFC is a hex digit and would be read as part of
    // the escape.
    const std::string titel = "Plausibilit\xE4tspr\xFC"
                              "fung";
    EXPECT_EQ(qc::initDialog(b, b, b, b, b, b, b, b, b, b, 100, 0), 0);
    // Of all the arguments only the title, the status label, its text and the counter appear in
    // the line. The blank ones leave no trace, and 5 and 100 become "5/100".
    EXPECT_EQ(qc::updateDialog(titel, b, b, b, b, b, b, b, "Status :",
                               "Grundangaben gepr\xFC"
                               "ft. Pr\xFC"
                               "fung auf doppelte Angaben ...",
                               5, 100),
              0);
    EXPECT_EQ(qc::updateDialog(titel, b, b, b, b, b, b, b, "Status", "Setzen interner Daten ...", 80, 100), 0);
    EXPECT_EQ(qc::closeDialog(), 0);
    const std::vector<std::string> erwartet = {
        "Dialog init",
        "Dialog update " + titel +
            " | Status : Grundangaben gepr\xFC"
            "ft. Pr\xFC"
            "fung auf doppelte Angaben ... | 5/100",
        "Dialog update " + titel + " | Status Setzen interner Daten ... | 80/100",
        "Dialog close",
    };
    EXPECT_EQ(zeilen, erwartet);

    // Detaching the callback silences the dialog without making calls fail: closeDialog still
    // answers 0 and the count of lines stays at 4.
    qc::setzeDialogAnzeige(nullptr);
    EXPECT_EQ(qc::closeDialog(), 0);
    EXPECT_EQ(zeilen.size(), erwartet.size());
}

TEST_F(HostDialog, GleichzeitigeAufrufeVerlierenKeineZeile) {
    constexpr int threads = 4;
    constexpr int aufrufe = 200;
    std::vector<std::string> zeilen;  // the dialog's own lock guards it
    qc::setzeDialogAnzeige([&zeilen](const std::string& z) { zeilen.push_back(z); });
    std::vector<std::thread> laeufe;
    for (int t = 0; t < threads; ++t) {
        laeufe.emplace_back([t] {
            const std::string b = " ";
            for (int i = 0; i < aufrufe; ++i) {
                qc::updateDialog("T" + std::to_string(t), b, b, b, b, b, b, b, "S", "x", static_cast<short>(i), 100);
            }
        });
    }
    // The vector is read without a lock below, so every writer must have ended first.
    for (auto& lauf : laeufe) lauf.join();
    // 4 threads with 200 calls each make 800 lines; a smaller number would mean that a line was
    // lost.
    ASSERT_EQ(zeilen.size(), static_cast<std::size_t>(threads * aufrufe));
    for (int t = 0; t < threads; ++t) {
        // The thread number is in the title and the counter starts at 0, so this line must occur
        // exactly once per thread.
        const std::string erste = "Dialog update T" + std::to_string(t) + " | S x | 0/100";
        EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), erste), 1);
    }
}

}  // namespace
