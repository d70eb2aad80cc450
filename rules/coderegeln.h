#pragma once

#include <cstdint>
#include <string_view>

#include "rules/regel_kontext.h"

// Rules that allow a field (at Zeile 01, Instanz 00001) only for some codes in 4000501.
namespace pluvik {

enum class CodeAnlass {
    ausserhalb,  // fires when the code is not in the list
    innerhalb,   // fires when the code is in the list
};

enum class CodeMeldung {
    amFeld,
    amFeldWennVorhanden,  // presence asked again at the report
    amFeldUndCodefeld,    // at the field, then at 4000501
};

struct CodeRegel {
    int fehler;
    std::string_view feld;
    bool (*inListe)(std::int64_t code);
    CodeAnlass anlass = CodeAnlass::ausserhalb;
    CodeMeldung meldung = CodeMeldung::amFeld;
    // When false, an absent 4000501 counts as the code 0.
    bool codefeldNoetig = true;
};

// The code is read only after the presence tests have passed.
void pruefeCodeRegel(RegelKontext& k, const CodeRegel& regel);

}  // namespace pluvik
