#pragma once

#include <string>

namespace pluvik::io {

// The reason of a failed system call in German ("Datei oder Verzeichnis nicht gefunden"); a
// number without a text of its own is named by its number, never in the system's English.
std::string systemFehlerText(int fehlernummer);

}  // namespace pluvik::io
