// PLACEHOLDER: being written now; replaced by the real module.
#include "opponent/OpponentData.h"

namespace gv {

void ComputerTurn() {}
void SuspenseTimer_Timer() {}
void ComputerGunHit(int32_t) {}
void ComputerGunMiss() {}
void ComputerWhipHit(int32_t) {}
void ComputerWhipMiss() {}
void ComputerRestore() {}
void ComputerBomb() {}
void ComputerActionEnding() {}
void OpponentHealthWarning() {}
void CheckOpponentStatus() {}

}  // namespace gv
