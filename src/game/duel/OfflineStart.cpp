// Setting up a duel against the computer at the chosen level.
#include "game/duel/OfflineStart.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/duel/ComputerRemarks.h"
#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/Shutdown.h"
#include "game/sound/GameSounds.h"
#include "game/special/Superweapon.h"
#include "rules/NameTables.h"
#include "rules/Odds.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

void StartTheMachine(GameSession& session) {
  session.Sounds().PlayAndWait("computerstart.ogg");
}

void HumUnderTheGame(GameSession& session) {
  session.Sounds().PlaySound("computerrun.ogg", true);
}

void MachineRemark(GameSession& session) {
  ComputerRemark(session, RemarkSituation::OfflineStart);
}

void SilenceTheRest(GameSession& session) {
  session.Sounds().StopAllSounds();
}

void ForgetLastGame(GameSession& session) {
  // Clears what an earlier online game or a used superweapon left behind before the new duel is
  // set up.
  session.Game().OnlineGame = false;
  session.Game().SuperweaponUsed = false;
}

void NameTheComputer(GameSession& session) {
  RandomName(session, session.Game().Opponent);
}

void LogComputerName(GameSession& session) {
  LogEvent(session, "Computer's name is set to " + session.Game().Opponent.FullName);
}

// Any answer but Yes leaves the superweapon uncharged, and the start goes on.
void OfferPowerWeapon(GameSession& session) {
  if (session.ShowMessage("Would you like to have your power weapon enabled?", "Question:", MsgButtons::YesNo,
                          MsgIcon::Question) != MsgAnswer::Yes) {
    return;
  }
  LogEvent(session, "you activate your power weapon and wait for it to charge!");
  ComputerRemark(session, RemarkSituation::PowerWeaponAccepted);
  StartSuperweaponCharge(session);
}

void AnnounceComputer(GameSession& session) {
  session.ShowMessage("computer's full name is: " + session.Game().Opponent.FullName);
}

// The player's bullets and restores both get the stock of the chosen level; the computer gets
// kUnlimited of both, and each side starts with no bombs and an empty gun.
void SetStartValues(GameSession& session) {
  GameState& game = session.Game();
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
  computer.Bullets = kUnlimited;
  computer.Restores = kUnlimited;
  computer.Bombs = 0;
  computer.GunLoaded = false;
}

void StartMusic(GameSession& session) {
  // Only level 1 is started, as both sides begin at 100 health, which MusicLevelFor puts at level
  // 1.
  if (!session.Game().MusicOff) session.Sounds().PlaySound("level1.ogg", true);
}

// The computer begins two times in three.
void ChooseWhoBegins(GameSession& session) {
  const std::string& name = session.Game().Opponent.FirstName;
  // Any roll but 0 gives the computer the first move at once, and PlayerTurn is left as it was; a
  // 0 hands the first move to the player.
  if (session.RandomBetween(0, 2) != 0) {
    session.ShowMessage("Hey, game has now started. It is " + name + "'s turn to start the fight!");
    return ComputerTurn(session);
  }
  session.ShowMessage("hey! game has now started. your turn to try give " + name + " a good whippin'!");
  session.Game().PlayerTurn = true;
}

// A failing step must not keep the player from the game: it is skipped and the next one runs.
constexpr void (*kStartSteps[])(GameSession&) = {
    StartTheMachine, HumUnderTheGame,  MachineRemark,    SilenceTheRest, ForgetLastGame, NameTheComputer,
    LogComputerName, OfferPowerWeapon, AnnounceComputer, SetStartValues, StartMusic,     ChooseWhoBegins,
};

}  // namespace

void StartOfflineGame(GameSession& session) {
  // The log line is written before any step runs, so it appears even if every step fails.
  LogEvent(session,
           std::string("Offline game started on ") + LevelName(session.Game().Difficulty) + " difficulty!");
  // Steps run in array order: sounds and remark first, then the name, the superweapon offer, the
  // start values and the music, and last who begins, so ChooseWhoBegins sees filled records.
  for (const auto step : kStartSteps) {
    try {
      // Only RuntimeError is caught; any other exception leaves the loop, and the steps after it
      // do not run.
      step(session);
    } catch (const RuntimeError&) {
      // Ignored on purpose: see kStartSteps.
    }
  }
}

}  // namespace gv
