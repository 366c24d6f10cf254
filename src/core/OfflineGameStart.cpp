// PLACEHOLDER: being written now; replaced by the real module.
#include "core/GameSpecificVariablesTypesFunctionsSubs.h"

namespace gv {

void StartOfflineGame() {}

}  // namespace gv
