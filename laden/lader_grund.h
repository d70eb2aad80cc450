#pragma once

#include <string>
#include <string_view>

namespace pluvik::laden {

// Why dlopen refused a library, in German, from the text of dlerror ("PATH: cannot open shared
// object file: No such file or directory" -> "PATH: Datei oder Verzeichnis nicht gefunden"). A text
// the loader never gave here is passed on, marked as the loader's own.
std::string laderGrund(std::string_view dlerror);

}  // namespace pluvik::laden
