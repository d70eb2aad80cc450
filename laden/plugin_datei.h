#pragma once

#include <optional>
#include <string>

namespace pluvik::laden {

// Why a 64-bit ELF file cannot be a loadable plug-in even though it starts like one: its program
// headers or a loadable segment reach beyond the end of the file (a copy cut short). Loading
// such a file maps pages with nothing behind them, and the first touch kills the process with
// SIGBUS. Nothing for files that are not ELF or not readable: the loader's own error names them.
std::optional<std::string> pluginDateiFehler(const std::string& pfad);

}  // namespace pluvik::laden
