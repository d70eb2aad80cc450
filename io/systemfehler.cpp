/*
 * Maps an errno value to a German reason in a single switch that keeps no state. The caller passes
 * the number in, so it must save errno before other calls change it.
 */
#include "io/systemfehler.h"

#include <cerrno>
#include <cstring>

namespace pluvik::io {

std::string systemFehlerText(int fehlernummer) {
    switch (fehlernummer) {
        case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
        case EACCES: return "keine Berechtigung";
        case EPERM: return "nicht erlaubt";
        case EISDIR: return "ist ein Verzeichnis";
        case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
        case ENAMETOOLONG: return "Dateiname zu lang";
        case ELOOP: return "zu viele symbolische Verweise";
        case EIO: return "Ein-/Ausgabefehler";
        case ENOSPC: return "kein Platz mehr auf dem Gerät";
        case EROFS: return "Dateisystem nur lesbar";
        // The per-process and the system-wide limit share one text, so the message does not tell
        // which was hit.
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case ENOMEM: return "zu wenig Speicher";
        case EEXIST: return "Datei existiert bereits";
        case EBADF: return "ungültiger Dateideskriptor";
        // The return type copies the text, so a later strerror call cannot change it.
        default: return std::strerror(fehlernummer);
    }
}

}  // namespace pluvik::io
