#include "rules/regelgruppen.h"

namespace pluvik {

// No rules of this stretch yet.
void pruefeBetraege(RegelKontext&) {}

}  // namespace pluvik
