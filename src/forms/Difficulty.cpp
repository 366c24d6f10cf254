// PLACEHOLDER: being written now; replaced by the real module.
#include "forms/Forms.h"

namespace gv {

Form MakeDifficultyForm() {
  return Form{"Difficulty", "Choose your machine!"};
}

}  // namespace gv
