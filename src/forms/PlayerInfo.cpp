// PLACEHOLDER: being written now; replaced by the real module.
#include "forms/Forms.h"

namespace gv {

Form MakePlayerInfoForm() {
  return Form{"PlayerInfo", "Name and Gender:"};
}

}  // namespace gv
