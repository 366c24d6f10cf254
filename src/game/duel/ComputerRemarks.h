#pragma once
// The computer's remarks.
#include <cstdint>
#include <span>
#include <string_view>

namespace gv {

// The moments at which the computer may make a remark.
enum RemarkSituation : int32_t {
  kRemarkProgramStart = 0,
  kRemarkSoundsLoaded = 1,
  kRemarkPowerWeaponAccepted = 2,
  kRemarkOfflineStart = 3,
  kRemarkOnlineChosen = 4,
  kRemarkHosting = 5,
  kRemarkJoining = 6,
  kRemarkConnectionLost = 7,
  kRemarkPlayerGunHit = 8,
  kRemarkPlayerGunMiss = 9,
  kRemarkPlayerWhipHit = 10,
  kRemarkPlayerWhipMiss = 11,
  kRemarkComputerGunHit = 12,
  kRemarkComputerGunMiss = 13,
  kRemarkComputerWhipHit = 14,
  kRemarkComputerWhipMiss = 15,
  kRemarkPlayerWins = 16,
  kRemarkPlayerLoses = 17,
  kRemarkExit = 18,
  kRemarkAfterGameEnd = 19,
  kRemarkPlayAgain = 20,
  kRemarkChatSent = 21,
};

// Draws a roll from 89 to 100, shows the remark of (situation, roll) if there is one, performs
// its follow-up and returns the roll.
int32_t ComputerRemark(int32_t situation);
// Once at start-up: the computer may refuse to play by the hour of day.
void HourOfDayRemark();

enum class RemarkBox { Plain, Information, Question };
enum class RemarkFollowUp {
  None,
  EndAtOnce,         // the program stops right after the box
  AskToSkipStart,    // Yes ends the program, No lets start-up go on
  OfferOfflineGame,  // Yes starts an offline game instead of the online one
  ExitAgain,         // the exit starts over, rolling anew
};

// One filled cell of the remark table. An empty title is the application's own.
struct RemarkCell {
  int32_t situation;
  int32_t roll;
  std::string_view line;
  RemarkBox box;
  std::string_view title;
  RemarkFollowUp followUp;
};

// Every filled cell, by situation and then by roll.
std::span<const RemarkCell> RemarkTable();

}  // namespace gv
