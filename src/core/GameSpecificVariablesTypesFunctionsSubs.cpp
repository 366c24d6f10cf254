#include "core/GameSpecificVariablesTypesFunctionsSubs.h"

#include "audio/AudioManagement.h"
#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/Services.h"
#include "core/StatManager.h"
#include "opponent/ComedyMessages.h"

namespace gv {

void ExitProgram() {
  Game().PlayerTurn = false;
  // A remark may run the exit again from its start; this run then stops here.
  if (ComputerRemark(kRemarkExit) == 100) return;
  StopAllSounds(false);
  PlayAndWait("exit.ogg");
  if (Gorvane().TCP.State() != sckClosed) Gorvane().TCP.CloseSck();
  ShowMessage("bye then. see ya soon, and thanks for playing gorvane.");
  ReleaseAllSounds();
  LogEvent("Program ended! No more games for a while. Now Gorvane can get some rest!");
  WriteStats();
  Svc().system->EndProcess(0);
}

}  // namespace gv
