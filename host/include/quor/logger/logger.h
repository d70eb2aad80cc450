#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "quor/export.h"

namespace quor::logger {

// A named trace channel. Only loggers the host registered exist; getInstance answers null for
// every other name, and callers then trace nothing.
//
// Lines handed to the output, one per call:
//   "[name] ENTRY text", "[name] EXIT text", "[name] DETAIL text"  (only while tracing is enabled)
//   "[name] kategorie nummer1 text nummer2"                          (always, e.g.
//   "[morvane.Morvane] Plausi GewSt 99 Initialisiere Dialog 99")
// Calls on one logger are serialized; the output must not trace to the same logger.
//
// Lookups are safe from many threads at once. A logger lives until the process ends, so a pointer
// once answered stays valid; entferneAlle silences every logger and hides it from getInstance,
// and registering the name again brings the same object back.
class QUOR_API Logger {
public:
    using Ausgabe = std::function<void(const std::string& zeile)>;

    static Logger* getInstance(const std::string& name);
    // Registers (or replaces the output of) the logger of that name. Not for use during runs.
    static Logger* registriere(const std::string& name, Ausgabe ausgabe, bool traceAktiv = true);
    static void entferneAlle();

    bool isTraceEnabled() const;
    void setTraceEnabled(bool aktiv);
    void traceEntry(const std::string& text);
    void traceExit(const std::string& text);
    void traceDetail(const std::string& text);
    void traceMessage(const std::string& kategorie, int nummer1, const std::string& text, int nummer2);

    const std::string& getName() const { return name_; }

    Logger(std::string name, Ausgabe ausgabe, bool traceAktiv);

private:
    void schreibe(const std::string& zeile);

    std::string name_;
    Ausgabe ausgabe_;  // guarded by mutex_
    std::atomic<bool> traceAktiv_;
    std::atomic<bool> stumm_{false};  // set by entferneAlle
    std::mutex mutex_;
};

}  // namespace quor::logger
