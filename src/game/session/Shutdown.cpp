#include "game/session/Shutdown.h"

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/online/NetSocket.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// Leaving the game ends the duel: the computer's aimed shot, the power weapon's charge and the
// bonus round's notes do not go on under the goodbye.
void StopTheDuelsTimers(MainWindow& window) {
  for (Timer* timer :
       {window.SuspenseTimer.get(), window.WCTimer.get(), window.WRTimer.get(), window.NoteTimer.get()}) {
    timer->SetEnabled(false);
  }
}

// A socket that will not close is left to the end of the process: it never keeps a player in.
void CloseTheSocket(CNetSocket& socket) {
  try {
    CloseUnlessClosed(socket);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

void ExitProgram(GameSession& session) {
  GameState& game = session.Game();
  // One exit at a time: a request to leave while the exit runs (Ctrl+C during the goodbye) is
  // already being answered.
  if (game.Exiting) return;
  StopTheDuelsTimers(session.Window());
  game.PlayerTurn = false;
  // A remark may run the exit again from its start; this run then stops here.
  if (ComputerRemark(session, RemarkSituation::Exit) == 100) return;
  game.Exiting = true;
  session.Sounds().StopAllSounds();
  session.Sounds().PlayAndWait("exit.ogg");
  CloseTheSocket(session.Socket());
  session.ShowMessage("bye then. see ya soon, and thanks for playing gorvane.");
  session.Sounds().ReleaseAllSounds();
  LogEvent(session, "Program ended! No more games for a while. Now Gorvane can get some rest!");
  WriteStats(session);
  session.Svc().system->EndProcess(0);
}

}  // namespace gv
