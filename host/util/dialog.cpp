/*
 * Turns the dialog calls into text lines and passes them to one output that the host can replace.
 * Output and replacement share one mutex, so a line goes either to the old output or to the new
 * one.
 */
#include "quor/common/dialog.h"

#include <mutex>
#include <string>
#include <utility>

namespace quor::common {

namespace {

struct Anzeige {
    std::mutex mutex;
    DialogAnzeige ausgabe;
};

// Never destroyed: a run still closing its dialog while the process ends must find it.
Anzeige& anzeige() {
    static Anzeige* const einzige = new Anzeige;
    return *einzige;
}

// Serialized, so lines of concurrent runs never interleave.
int zeige(const std::string& zeile) {
    Anzeige& a = anzeige();
    // Held while the output runs, so the output must not call any dialog function or
    // setzeDialogAnzeige: the mutex is not recursive.
    std::lock_guard sperre(a.mutex);
    // Without an output the line is dropped and the call still returns 0.
    if (a.ausgabe) a.ausgabe(zeile);
    return 0;
}

}  // namespace

int initDialog(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
               short, short) {
    return zeige("Dialog init");
}

int updateDialog(const std::string& titel, const std::string&, const std::string&, const std::string&,
                 const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string& statusLabel, const std::string& statusText, short prozent, short maximum) {
    return zeige("Dialog update " + titel + " | " + statusLabel + " " + statusText + " | " + std::to_string(prozent) +
                 "/" + std::to_string(maximum));
}

int closeDialog() { return zeige("Dialog close"); }

// Waits for a line being written; an empty function switches the display off.
void setzeDialogAnzeige(DialogAnzeige neueAnzeige) {
    Anzeige& a = anzeige();
    std::lock_guard sperre(a.mutex);
    a.ausgabe = std::move(neueAnzeige);
}

}  // namespace quor::common
