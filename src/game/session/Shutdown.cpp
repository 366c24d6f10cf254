#include "game/session/Shutdown.h"

#include "game/sound/GameSounds.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/duel/ComputerRemarks.h"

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
