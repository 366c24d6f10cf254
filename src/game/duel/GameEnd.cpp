// The two ends of a duel: the score, the ending sounds and the play-again question.
#include <string>

#include "game/sound/GameSounds.h"
#include "game/session/Shutdown.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/forms/GameForms.h"
#include "game/duel/ComputerRemarks.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// Nothing of the duel may go on: no turn, no superweapon.
void StopDuel() {
  GameState& game = Game();
  game.GameRunning = false;
  game.PlayerTurn = false;
  game.SuperweaponCharging = false;
  game.SuperweaponReady = false;
  game.SuperweaponUsed = false;
  StopAllSounds(true);
}

// Silences the machine and closes the game the same way for both ends.
void CloseDuel() {
  GameState& game = Game();
  StopAllSounds(false);
  StopSound("computerrun.ogg");
  if (!game.OnlineGame) PlaySound("computerstop.ogg");
  game.OnlineGame = false;
  PlayAndWait("end.ogg");
  ComputerRemark(kRemarkAfterGameEnd);
}

void AskToPlayAgain(const std::string& text, const std::string& title) {
  if (ShowMessage(text, title, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::No) return ExitProgram();
  ComputerRemark(kRemarkPlayAgain);
  Gorvane().Hide();
  ShowForm(Forms().GameOptions);
}

// The score line of a win, shared by the log and the box.
std::string WinScore() {
  const GameState& game = Game();
  return game.Player.FirstName + " " + game.Player.Surname + "  finished game with " +
         Num(game.Player.Points) + " points and " + Num(game.Player.Health) + "% health remaining." + kCrLf +
         game.Opponent.FirstName + " " + game.Opponent.Surname + " lost the game with " +
         Num(game.Opponent.Points) + "points.";
}

std::string LossLog() {
  const CombatantRecord& opponent = Game().Opponent;
  const CombatantRecord& player = Game().Player;
  return opponent.FirstName + " won with " + Num(opponent.Health) + "% health, " + Num(opponent.Points) +
         " points, " + Num(opponent.Bombs) + " bombs, " + CountText(opponent.Bullets) + " bullets and " +
         CountText(opponent.Restores) + " health restores. You lost with " + CountText(player.Bullets) +
         " bullets, " + Num(player.Points) + " points, " + CountText(player.Restores) + " restores and " +
         Num(player.Bombs) + " bombs.";
}

std::string LossText() {
  const CombatantRecord& opponent = Game().Opponent;
  const CombatantRecord& player = Game().Player;
  return "congratulations to " + opponent.FirstName + "! " + opponent.FirstName + " " + opponent.Surname +
         " ended the game with " + Num(opponent.Points) + " points and " + Num(opponent.Health) +
         "% health remaining." + kCrLf + player.FirstName + " " + player.Surname + " lost the game with " +
         Num(player.Points) + " points. would you like to play again?";
}

}  // namespace

void PlayerWins() {
  const GameState& game = Game();
  StopDuel();
  PlaySound("computerdie.ogg");
  if (!game.MusicOff) PlaySound(game.OnlineGame ? "wino.ogg" : "win.ogg");
  WaitForSound(SoundHandle("computerdie.ogg"));
  ComputerRemark(kRemarkPlayerWins);
  CloseDuel();
  LogEvent(WinScore());
  AskToPlayAgain("Congratulations to you " + game.Player.FirstName + "!" + kCrLf + WinScore() +
                     " Would you like to play again?",
                 "Game over!");
}

void PlayerLoses() {
  const GameState& game = Game();
  StopDuel();
  PlaySound("userdie.ogg");
  if (game.MusicOff) {
    WaitForSound(SoundHandle("userdie.ogg"));
  } else {
    PlayAndWait(game.OnlineGame ? "dieo.ogg" : "die.ogg");
  }
  ComputerRemark(kRemarkPlayerLoses);
  CloseDuel();
  LogEvent(LossLog());
  AskToPlayAgain(LossText(), "game over!");
}

}  // namespace gv
