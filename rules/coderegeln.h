#pragma once

#include <string_view>

#include "rules/beschreibung.h"
#include "rules/codelisten.h"
#include "rules/regel_kontext.h"

// The shapes of rules that tie a field (at Zeile 01, Instanz 00001) to the code in 4000501.
namespace pluvik {

inline constexpr std::string_view codefeld = "4000501";

enum class CodeMeldung {
    amFeld,
    amFeldWennVorhanden,  // presence asked again at the report
    amFeldUndCodefeld,    // at the field, then at 4000501
};

// A given field whose code is not, or is, in the list. The code is read only after the presence
// tests have passed.
struct CodeRegel {
    std::string_view feld;
    const Codeliste& liste;
    CodeAnlass anlass = CodeAnlass::ausserhalb;
    CodeMeldung meldung = CodeMeldung::amFeld;
    // When false, 4000501 is not asked for: an absent one counts as the code 0.
    bool codefeldNoetig = true;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// 4000501 itself, when given: its text must have two characters and its value must be in the
// list; the value is read only for a text of two characters. Reported at 4000501.
struct ZweistelligerCode {
    const Codeliste& liste;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Asked of the case itself, the code read as text: a field with a code outside set B, reported
// straight to the collector as a field list of one.
struct TextCodeAusserhalbB {
    std::string_view feld;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Asked of the case itself, the code read as text: for a code in set C one of the two fields must
// be given; both reports, straight to the collector, name fields that are absent.
struct PflichtpaarBeiMengeC {
    std::string_view erstes;
    std::string_view zweites;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

}  // namespace pluvik
