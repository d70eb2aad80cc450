#include "rules/regelgruppen.h"

namespace pluvik {

// No rules of this stretch yet.
void pruefeCodefeld(RegelKontext&) {}

}  // namespace pluvik
