// PLACEHOLDER: being written now; replaced by the real module.
#include "opponent/ActionMessages.h"

namespace gv {

std::string BuildAttackNarration(bool, bool, int32_t) {
  return "";
}

}  // namespace gv
