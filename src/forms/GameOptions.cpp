// PLACEHOLDER: being written now; replaced by the real module.
#include "forms/Forms.h"

namespace gv {

Form MakeGameOptionsForm() {
  return Form{"GameOptions", "Menu"};
}

}  // namespace gv
