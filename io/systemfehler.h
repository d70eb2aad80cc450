#pragma once

#include <string>

namespace pluvik::io {

// The reason of a failed system call in German ("Datei oder Verzeichnis nicht gefunden"); for a
// number without a German text, the system's own.
std::string systemFehlerText(int fehlernummer);

}  // namespace pluvik::io
