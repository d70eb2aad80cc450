/*
 * Maps an errno number to a German reason with a single switch and no state. The messages are
 * literals, so unlike those of strerror they do not depend on the locale.
 */
#include "io/systemfehler.h"

#include <cerrno>

namespace pluvik::io {

// The number comes as an argument and errno itself is not read, so a caller has to save errno
// before another library call can change it. The result is never empty, which lets systemGrund use
// an empty text for "no match".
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
        case EDQUOT: return "Speicherkontingent erschöpft";
        case EFBIG: return "Datei zu groß";
        case EROFS: return "Dateisystem nur lesbar";
        // The limit of the process and that of the whole system share one text.
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case ENOMEM: return "zu wenig Speicher";
        case EEXIST: return "Datei existiert bereits";
        case EBADF: return "ungültiger Dateideskriptor";
        case ETXTBSY: return "Datei wird gerade ausgeführt";
        case EBUSY: return "Gerät oder Ressource belegt";
        case ENXIO:
        case ENODEV: return "kein solches Gerät";
        case EINVAL: return "ungültiges Argument";
        // On Linux EWOULDBLOCK has the same value and lands here; a label of its own would be a
        // duplicate case.
        case EAGAIN: return "Ressource vorübergehend nicht verfügbar";
        case EINTR: return "unterbrochen";
        case EPIPE: return "die Gegenseite hat die Verbindung geschlossen";
        case EADDRINUSE: return "Adresse wird schon benutzt";
        case EADDRNOTAVAIL: return "Adresse gehört zu keiner Schnittstelle dieses Rechners";
        case EAFNOSUPPORT: return "Adressfamilie wird nicht unterstützt";
        case ECONNREFUSED: return "Verbindung abgelehnt";
        case ECONNRESET: return "Verbindung von der Gegenseite zurückgesetzt";
        case ECONNABORTED: return "Verbindung abgebrochen";
        case ETIMEDOUT: return "Zeitüberschreitung";
        case ENETUNREACH: return "Netz nicht erreichbar";
        case EHOSTUNREACH: return "Rechner nicht erreichbar";
        case ENOTCONN: return "keine Verbindung";
        case ENOBUFS: return "kein Pufferplatz mehr";
        case EOVERFLOW: return "Wert zu groß für den Datentyp";
        // Zero and negative numbers land here too: -1 gives "Systemfehler -1".
        default: return "Systemfehler " + std::to_string(fehlernummer);
    }
}

}  // namespace pluvik::io
