// Setting up a duel against the computer at the chosen level.
#include <string>

#include "game/sound/GameSounds.h"
#include "game/session/Shutdown.h"
#include "game/session/GameState.h"
#include "rules/Clamp.h"
#include "rules/RuntimeError.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "rules/NameTables.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/ComputerOpponent.h"
#include "game/special/Superweapon.h"

namespace gv {

namespace {

// The player's bullets and restores by level, 1 to 6: unlimited on Coward, fewer at the top.
constexpr int32_t kPlayerStock[] = {-1, 10, 10, 10, 5, 5};

int32_t PlayerStock(int32_t difficulty) {
  return kPlayerStock[Clamp(difficulty, 1, 6) - 1];
}

void StartTheMachine() {
  PlayAndWait("computerstart.ogg");
}

void HumUnderTheGame() {
  PlaySound("computerrun.ogg", true);
}

void MachineRemark() {
  ComputerRemark(kRemarkOfflineStart);
}

void SilenceTheRest() {
  StopAllSounds(false);
}

void ForgetLastGame() {
  Game().OnlineGame = false;
  Game().SuperweaponUsed = false;
}

void NameTheComputer() {
  RandomName(Game().Opponent);
}

void LogComputerName() {
  LogEvent("Computer's name is set to " + Game().Opponent.FullName);
}

void OfferPowerWeapon() {
  if (ShowMessage("Would you like to have your power weapon enabled?", "Question:", MsgButtons::YesNo,
                  MsgIcon::Question) != MsgAnswer::Yes) {
    return;
  }
  LogEvent("you activate your power weapon and wait for it to charge!");
  ComputerRemark(kRemarkPowerWeaponAccepted);
  StartSuperweaponCharge();
}

void AnnounceComputer() {
  ShowMessage("computer's full name is: " + Game().Opponent.FullName);
}

void SetStartValues() {
  GameState& game = Game();
  game.GameRunning = true;
  const int32_t stock = PlayerStock(game.Difficulty);
  CombatantRecord& player = game.Player;
  player.Health = 100;
  player.Points = 0;
  player.Bullets = stock;
  player.Restores = stock;
  player.Bombs = 0;
  player.GunLoaded = false;
  CombatantRecord& computer = game.Opponent;
  computer.Health = 100;
  computer.Points = 0;
  computer.Bullets = -1;
  computer.Restores = -1;
  computer.Bombs = 0;
  computer.GunLoaded = false;
}

void StartMusic() {
  if (!Game().MusicOff) PlaySound("level1.ogg", true);
}

// The computer begins two times in three.
void ChooseWhoBegins() {
  const std::string& name = Game().Opponent.FirstName;
  if (RandomBetween(0, 2) != 0) {
    ShowMessage("Hey, game has now started. It is " + name + "'s turn to start the fight!");
    return ComputerTurn();
  }
  ShowMessage("hey! game has now started. your turn to try give " + name + " a good whippin'!");
  Game().PlayerTurn = true;
}

// A failing step must not keep the player from the game: it is skipped and the next one runs.
constexpr void (*kStartSteps[])() = {
    StartTheMachine, HumUnderTheGame,  MachineRemark,    SilenceTheRest, ForgetLastGame, NameTheComputer,
    LogComputerName, OfferPowerWeapon, AnnounceComputer, SetStartValues, StartMusic,     ChooseWhoBegins,
};

}  // namespace

void StartOfflineGame() {
  LogEvent(std::string("Offline game started on ") + LevelName(Game().Difficulty) + " difficulty!");
  for (const auto step : kStartSteps) {
    try {
      step();
    } catch (const RuntimeError&) {
      // Ignored on purpose: see kStartSteps.
    }
  }
}

}  // namespace gv
