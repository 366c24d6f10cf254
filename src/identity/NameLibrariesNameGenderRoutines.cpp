// PLACEHOLDER: being written now; replaced by the real module.
#include "identity/NameLibrariesNameGenderRoutines.h"

namespace gv {

const NameTables& Names() {
  static NameTables t;
  return t;
}
void LoadNameTables() {}
void RandomName(CombatantRecord&) {}

}  // namespace gv
