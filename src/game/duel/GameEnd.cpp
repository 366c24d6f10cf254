// The two ends of a duel: the score, the ending sounds and the play-again question.
#include "game/duel/GameEnd.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/PlayerMoves.h"
#include "game/forms/GameForms.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"
#include "game/sound/GameSounds.h"
#include "game/special/Superweapon.h"

namespace gv {

namespace {

// Line break inside message text, used to split the two score lines of a box.
constexpr const char* kCrLf = "\r\n";

// Nothing of the duel may go on: no turn, no superweapon.
void StopDuel(GameSession& session) {
  GameState& game = session.Game();
  game.GameRunning = false;
  game.PlayerTurn = false;
  game.SuperweaponCharging = false;
  game.SuperweaponReady = false;
  game.SuperweaponUsed = false;
  session.Sounds().StopAllSounds([&session] { StopSuperweapon(session, true); });
}

// Silences the machine and closes the game the same way for both ends.
void CloseDuel(GameSession& session) {
  GameState& game = session.Game();
  session.Sounds().StopAllSounds();
  // The looping hum that HumUnderTheGame starts in OfflineStart is also stopped here by name.
  session.Sounds().StopSound("computerrun.ogg");
  // OnlineGame must be read before the next line clears it, so the stop sound plays only at the
  // end of an offline game.
  if (!game.OnlineGame) session.Sounds().PlaySound("computerstop.ogg");
  game.OnlineGame = false;
  // The closing remark waits until end.ogg has played out.
  session.Sounds().PlayAndWait("end.ogg");
  ComputerRemark(session, RemarkSituation::AfterGameEnd);
}

// No exits the program; Yes brings a remark, hides the main window and shows the game options form
// for a new duel.
void AskToPlayAgain(GameSession& session, const std::string& text, const std::string& title) {
  if (session.ShowMessage(text, title, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::No)
    return ExitProgram(session);
  ComputerRemark(session, RemarkSituation::PlayAgain);
  session.Window().Hide();
  ShowForm(session, session.Forms().GameOptions);
}

// The score line of a win, shared by the log and the box.
std::string WinScore(GameSession& session) {
  const GameState& game = session.Game();
  return game.Player.FirstName + " " + game.Player.Surname + "  finished game with " +
         Num(game.Player.Points) + " points and " + Num(game.Player.Health) + "% health remaining." + kCrLf +
         game.Opponent.FirstName + " " + game.Opponent.Surname + " lost the game with " +
         Num(game.Opponent.Points) + "points.";
}

// Bullets and restores go through CountText and the rest through Num, as only those two counts are
// given kUnlimited in SetStartValues.
std::string LossLog(GameSession& session) {
  const CombatantRecord& opponent = session.Game().Opponent;
  const CombatantRecord& player = session.Game().Player;
  return opponent.FirstName + " won with " + Num(opponent.Health) + "% health, " + Num(opponent.Points) +
         " points, " + Num(opponent.Bombs) + " bombs, " + CountText(opponent.Bullets) + " bullets and " +
         CountText(opponent.Restores) + " health restores. You lost with " + CountText(player.Bullets) +
         " bullets, " + Num(player.Points) + " points, " + CountText(player.Restores) + " restores and " +
         Num(player.Bombs) + " bombs.";
}

std::string LossText(GameSession& session) {
  const CombatantRecord& opponent = session.Game().Opponent;
  const CombatantRecord& player = session.Game().Player;
  return "congratulations to " + opponent.FirstName + "! " + opponent.FirstName + " " + opponent.Surname +
         " ended the game with " + Num(opponent.Points) + " points and " + Num(opponent.Health) +
         "% health remaining." + kCrLf + player.FirstName + " " + player.Surname + " lost the game with " +
         Num(player.Points) + " points. would you like to play again?";
}

}  // namespace

// Order: stop the duel, play the death sound and the win music unless music is off, wait for the
// death sound only, then remark, close, log and ask. The win music is not waited for.
void PlayerWins(GameSession& session) {
  const GameState& game = session.Game();
  StopDuel(session);
  session.Sounds().PlaySound("computerdie.ogg");
  // wino.ogg is the online version, picked while OnlineGame is still set; CloseDuel clears the
  // flag later.
  if (!game.MusicOff) session.Sounds().PlaySound(game.OnlineGame ? "wino.ogg" : "win.ogg");
  session.Sounds().WaitForSound(session.Sounds().SoundHandle("computerdie.ogg"));
  ComputerRemark(session, RemarkSituation::PlayerWins);
  CloseDuel(session);
  LogEvent(session, WinScore(session));
  AskToPlayAgain(session,
                 "Congratulations to you " + game.Player.FirstName + "!" + kCrLf + WinScore(session) +
                     " Would you like to play again?",
                 "Game over!");
}

void PlayerLoses(GameSession& session) {
  const GameState& game = session.Game();
  StopDuel(session);
  session.Sounds().PlaySound("userdie.ogg");
  if (game.MusicOff) {
    session.Sounds().WaitForSound(session.Sounds().SoundHandle("userdie.ogg"));
  } else {
    // With music on, the loss music is waited for in place of the death sound, so the remark comes
    // only after that music.
    session.Sounds().PlayAndWait(game.OnlineGame ? "dieo.ogg" : "die.ogg");
  }
  ComputerRemark(session, RemarkSituation::PlayerLoses);
  CloseDuel(session);
  LogEvent(session, LossLog(session));
  AskToPlayAgain(session, LossText(session), "game over!");
}

}  // namespace gv
