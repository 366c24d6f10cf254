#pragma once
// The record of the running game: one duel at a time, one local player and one opponent (the
// computer or a remote player). Its session owns it.
#include <array>
#include <cstdint>
#include <string>

#include "rules/BonusPrizes.h"
#include "rules/CombatantRecord.h"
#include "rules/Difficulty.h"

namespace gv {

// The bonus round's totals have the shape of the counts they change.
using BonusTallyRecord = BonusCounts;

struct GameState {
  CombatantRecord Player;
  CombatantRecord Opponent;
  gv::Difficulty Difficulty = gv::Difficulty::Online;
  bool PlayerTurn = false;
  bool CheatPromptActive = false;
  std::string CheatInput;
  bool OnlineGame = false;
  bool IsHost = false;
  bool GameRunning = false;
  bool MusicOff = false;
  bool ScreamsOff = false;
  bool LogEnabled = false;
  std::string GameLog;
  bool SuperweaponCharging = false;
  bool SuperweaponReady = false;
  bool SuperweaponUsed = false;
  int32_t ChargeTicks = 0;
  int32_t RunTicks = 0;
  bool NeverMiss = false;
  // Which of the opponent's low-health warnings have sounded; the program starts with neither, a
  // new game does not forget them.
  bool Health30Warned = false;
  bool Health15Warned = false;
  // The exit routine is running: a second request to leave waits for it.
  bool Exiting = false;
  // The bonus round's own state.
  bool BonusActive = false;
  int32_t BonusNoteIndex = 0;
  BonusMarkSet BonusMarks{};  // 1 to 13 are used
  BonusTallyRecord BonusTally;
};

}  // namespace gv
