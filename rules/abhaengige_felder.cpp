#include "rules/regelgruppen.h"

namespace pluvik {

// No rules of this stretch yet.
void pruefeAbhaengigeFelder(RegelKontext&) {}

}  // namespace pluvik
