#pragma once

#include <string>

#include "quor/logger/logger.h"

namespace pluvik {

// A progress line through the named logger, looked up at each use; nothing when it is absent.
inline void traceZeile(const std::string& logger, const std::string& kategorie, const std::string& zeile) {
    if (quor::logger::Logger* l = quor::logger::Logger::getInstance(logger)) l->traceMessage(kategorie, 99, zeile, 99);
}

// Entry and exit traces of one operation, guarded by the logger's enabled flag at each use.
inline void traceEintritt(quor::logger::Logger* l, const std::string& text) {
    if (l != nullptr && l->isTraceEnabled()) l->traceEntry(text);
}
inline void traceAustritt(quor::logger::Logger* l, const std::string& text) {
    if (l != nullptr && l->isTraceEnabled()) l->traceExit(text);
}

}  // namespace pluvik
