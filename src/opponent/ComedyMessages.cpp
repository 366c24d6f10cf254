// PLACEHOLDER: being written now; replaced by the real module.
#include "opponent/ComedyMessages.h"

#include "core/MiscellaneousFunctions.h"

namespace gv {

int32_t ComputerRemark(int32_t) {
  return RandomBetween(89, 100);
}
void HourOfDayRemark() {}

}  // namespace gv
