#pragma once
// The one record of the running game, read and written directly by every module: one duel at a
// time, one local player and one opponent (the computer or a remote player).
#include <array>
#include <cstdint>
#include <string>

#include "rules/BonusPrizes.h"

namespace gv {

struct CombatantRecord {
  int32_t Points = 0;
  int32_t Health = 0;   // percent; 0 or less is dead
  int32_t Bullets = 0;  // -1 is unlimited
  int32_t Bombs = 0;
  std::string FullName;
  std::string FirstName;  // the opponent's is the name used in every message
  std::string Surname;
  bool IsFemale = false;
  bool GunLoaded = false;
  int32_t Restores = 0;  // -1 is unlimited
};

// The bonus round's totals have the shape of the counts they change.
using BonusTallyRecord = BonusCounts;

struct GameState {
  CombatantRecord Player;
  CombatantRecord Opponent;
  int32_t Difficulty = 0;  // 1 Coward to 6 Impossible; 0 online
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
  // The bonus round's own state.
  bool BonusActive = false;
  int32_t BonusNoteIndex = 0;
  BonusMarkSet BonusMarks{};  // 1 to 13 are used
  BonusTallyRecord BonusTally;
};

GameState& Game();

// The level names, 1 to 6, as the log writes them.
const char* LevelName(int32_t difficulty);

}  // namespace gv
