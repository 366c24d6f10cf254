/*
 * Runs the online duel's socket events, its start and its fall-backs to offline play. Every
 * failure here that falls back by way of FallBackOffline goes through the same sequence: it stops
 * the game, silences the settle timer and receive buffer, shows an "error" box, has the computer
 * remark, closes the socket and reopens the Difficulty form. TCP_Connect sends the local name and
 * gender. TCP_ConnectionRequest asks the player before accepting. TCP_PeerGone only acts while an
 * online game is running. ConnectionWatch blocks the joiner in the message loop until the socket
 * reports an error.
 */
#include "game/online/OnlineGame.h"

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/forms/GameForms.h"
#include "game/online/NetSocket.h"
#include "game/online/OnlineLink.h"
#include "game/online/Protocol.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"

namespace gv {

void SendToPeer(GameSession& session, const std::string& message) {
  session.Socket().SendData(message);
}

void FallBackOffline(GameSession& session, const std::string& text, MsgIcon icon) {
  OnlineLink& link = session.Online();
  // The online duel is over: nothing more is read, and leaving later sends nothing to a peer
  // that is gone.
  session.Game().GameRunning = false;
  // Stopping the settle timer and emptying the receiver keeps a pending tick from handing bytes of
  // the lost connection to TakeMessages.
  link.settle->SetEnabled(false);
  link.receiver.Clear();
  session.ShowMessage(text, "error", MsgButtons::Ok, icon);
  ComputerRemark(session, RemarkSituation::ConnectionLost);
  CloseUnlessClosed(session.Socket());
  ShowForm(session, session.Forms().Difficulty);
}

void ForcedDisconnection(GameSession& session) {
  // Offline this is a no-op, so callers may invoke it without checking the mode first.
  if (!session.Game().OnlineGame) return;
  LogEvent(session, "There was an error which caused a fatal and forceful disconnection.");
  FallBackOffline(session,
                  "looks like your opponent was forcefully disconnected. Switching to offline mode.");
}

void TCP_Connect(GameSession& session) {
  const CombatantRecord& player = session.Game().Player;
  try {
    // SendToPeer raises RuntimeError when the peer is gone, which is what turns a failed send into
    // the fall-back below.
    SendToPeer(session, NameMessage(player.FullName, player.IsFemale));
  } catch (const RuntimeError&) {
    FallBackOffline(session,
                    "there was an error sending name and gender to your opponents system. Possible cause is "
                    "loss of internet access. Switching to offline mode.");
  }
}

void TCP_ConnectionRequest(GameSession& session, int32_t requestID) {
  const MsgAnswer answer =
      session.ShowMessage("Someone is trying to connect with you to play gorvane! Would you like to accept?",
                          "Incoming!", MsgButtons::YesNo, MsgIcon::Question);
  // Any answer other than Yes leaves the request unaccepted and changes nothing.
  if (answer != MsgAnswer::Yes) return;
  try {
    CloseUnlessClosed(session.Socket());
    session.Socket().Accept(requestID);
  } catch (const RuntimeError&) {
    FallBackOffline(session,
                    "there was an error accepting your other opponent's connection. please check that you "
                    "haven't lost internet access. Switching to offline mode.",
                    MsgIcon::Critical);
  }
}

// The original game noticed a vanished peer only at its next send, so the player waiting for the
// other side's move waited forever. A connection that ends during a duel falls back at once.
void TCP_PeerGone(GameSession& session) {
  // After a fall-back GameRunning is false, so a later close or error event for the same
  // connection is ignored and the fall-back runs once per duel.
  if (!session.Game().OnlineGame || !session.Game().GameRunning) return;
  ForcedDisconnection(session);
}

void OnlineGameStart(GameSession& session) {
  GameState& game = session.Game();
  try {
    game.Difficulty = Difficulty::Online;
    game.GameRunning = true;
    // Both sides start from identical stats: 100 health, no points, 10 bullets with the gun
    // unloaded, and 10 restores.
    for (CombatantRecord* combatant : {&game.Player, &game.Opponent}) {
      combatant->Health = 100;
      combatant->Points = 0;
      combatant->Bullets = 10;
      combatant->GunLoaded = false;
      combatant->Restores = 10;
    }
    // Only the host gets the first turn here; the joiner instead stops the looping connecting
    // sound it has been playing while it waited.
    if (game.IsHost) {
      game.PlayerTurn = true;
    } else {
      session.Sounds().StopSound("connecting.ogg");
    }
    if (!game.MusicOff) session.Sounds().PlaySound("level1o.ogg", true);
    session.ShowMessage(game.IsHost
                            ? "hey! game has now started. your turn to try give " + game.Opponent.FirstName +
                                  " a good whippin'!"
                            : "Hey, game has now started, and it is " + game.Opponent.FirstName + "'s turn!");
  } catch (const RuntimeError&) {
    // Any RuntimeError during setup abandons the online game rather than leaving a half-started
    // duel.
    LogEvent(session, "An error occurred to prevent further online activity.");
    FallBackOffline(session, "please note: there was some sort of online error. Switching to offline mode.");
  }
}

void ConnectionWatch(GameSession& session) {
  CNetSocket& socket = session.Socket();
  // WaitUntil keeps the message loop running, so socket events are still handled while this call
  // waits; it returns only once the socket state is sckError.
  WaitUntil(*session.Svc().loop, [&socket] { return socket.State() == sckError; });
  // This path stops the game itself rather than through FallBackOffline, and it also hides the
  // main window and stops the connecting sound.
  session.Game().GameRunning = false;
  LogEvent(session, "There was an error connecting to the specified computer.");
  session.ShowMessage("Please note: There was an error connecting. Switching to offline mode");
  ComputerRemark(session, RemarkSituation::ConnectionLost);
  session.Window().Hide();
  ShowForm(session, session.Forms().Difficulty);
  session.Sounds().StopSound("connecting.ogg");
}

}  // namespace gv
