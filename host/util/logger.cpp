#include "quor/logger/logger.h"

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace quor::logger {

namespace {

struct Verzeichnis {
    std::shared_mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<Logger>> logger;
    // False while getInstance could answer nothing but null (none registered, or all removed):
    // a process without loggers then asks no lock and no map.
    std::atomic<bool> sichtbare{false};
};

// Never destroyed, so that services holding a logger may still trace while the process ends.
Verzeichnis& verzeichnis() {
    static Verzeichnis* const einziges = new Verzeichnis;
    return *einziges;
}

}  // namespace

Logger::Logger(std::string name, Ausgabe ausgabe, bool traceAktiv)
    : name_(std::move(name)), ausgabe_(std::move(ausgabe)), traceAktiv_(traceAktiv) {}

Logger* Logger::getInstance(const std::string& name) {
    Verzeichnis& v = verzeichnis();
    if (!v.sichtbare.load(std::memory_order_acquire)) return nullptr;
    std::shared_lock sperre(v.mutex);
    const auto eintrag = v.logger.find(name);
    if (eintrag == v.logger.end() || eintrag->second->stumm_.load()) return nullptr;
    return eintrag->second.get();
}

Logger* Logger::registriere(const std::string& name, Ausgabe ausgabe, bool traceAktiv) {
    Verzeichnis& v = verzeichnis();
    std::unique_lock sperre(v.mutex);
    v.sichtbare.store(true, std::memory_order_release);
    std::unique_ptr<Logger>& eintrag = v.logger[name];
    if (!eintrag) {
        eintrag = std::make_unique<Logger>(name, std::move(ausgabe), traceAktiv);
        return eintrag.get();
    }
    Logger& logger = *eintrag;
    {
        std::lock_guard schreibSperre(logger.mutex_);
        logger.ausgabe_ = std::move(ausgabe);
    }
    logger.traceAktiv_.store(traceAktiv);
    logger.stumm_.store(false);
    return &logger;
}

void Logger::entferneAlle() {
    Verzeichnis& v = verzeichnis();
    std::unique_lock sperre(v.mutex);
    v.sichtbare.store(false, std::memory_order_release);
    for (auto& [name, logger] : v.logger) {
        logger->stumm_.store(true);
        // The host may release whatever its output wrote to.
        std::lock_guard schreibSperre(logger->mutex_);
        logger->ausgabe_ = nullptr;
    }
}

bool Logger::isTraceEnabled() const { return traceAktiv_.load() && !stumm_.load(); }

void Logger::setTraceEnabled(bool aktiv) { traceAktiv_.store(aktiv); }

void Logger::traceEntry(const std::string& text) {
    if (isTraceEnabled()) schreibe("[" + name_ + "] ENTRY " + text);
}

void Logger::traceExit(const std::string& text) {
    if (isTraceEnabled()) schreibe("[" + name_ + "] EXIT " + text);
}

void Logger::traceDetail(const std::string& text) {
    if (isTraceEnabled()) schreibe("[" + name_ + "] DETAIL " + text);
}

// Written whatever the trace flag says: callers of traceMessage do not ask isTraceEnabled.
void Logger::traceMessage(const std::string& kategorie, int nummer1, const std::string& text, int nummer2) {
    if (stumm_.load()) return;
    schreibe("[" + name_ + "] " + kategorie + " " + std::to_string(nummer1) + " " + text + " " +
             std::to_string(nummer2));
}

void Logger::schreibe(const std::string& zeile) {
    std::lock_guard sperre(mutex_);
    if (ausgabe_ && !stumm_.load()) ausgabe_(zeile);
}

}  // namespace quor::logger
