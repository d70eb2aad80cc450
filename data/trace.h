#pragma once

#include <string>
#include <string_view>

#include "quor/logger/logger.h"

namespace pluvik {

// The texts become host strings only when there is a logger to take them: a run without loggers
// builds none.

// A progress line through the named logger, looked up at each use; nothing when it is absent.
inline void traceZeile(const std::string& logger, std::string_view kategorie, std::string_view zeile) {
    if (quor::logger::Logger* l = quor::logger::Logger::getInstance(logger))
        l->traceMessage(std::string(kategorie), 99, std::string(zeile), 99);
}

// Entry and exit traces of one operation, guarded by the logger's enabled flag at each use.
inline void traceEintritt(quor::logger::Logger* l, std::string_view text) {
    if (l != nullptr && l->isTraceEnabled()) l->traceEntry(std::string(text));
}
inline void traceAustritt(quor::logger::Logger* l, std::string_view text) {
    if (l != nullptr && l->isTraceEnabled()) l->traceExit(std::string(text));
}

}  // namespace pluvik
