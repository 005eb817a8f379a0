// Label validation. The checks against the production rules come in a later
// step of the engine's development; until then every label passes, which is
// what the engine does for requests with validation switched off.

#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

void TGeraEtiquetaTesteira::validarTesteira() {}

}  // namespace kirva::engine
