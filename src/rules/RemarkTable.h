#pragma once
// The computer's remarks: what it may say at each moment of the game, by the roll of 89 to 100
// drawn there, and the grumbles at the wrong hour of day.
#include <cstdint>
#include <span>
#include <string_view>

namespace gv {

// The moments at which the computer may make a remark.
enum class RemarkSituation : int32_t {
  ProgramStart = 0,
  SoundsLoaded = 1,
  PowerWeaponAccepted = 2,
  OfflineStart = 3,
  OnlineChosen = 4,
  Hosting = 5,
  Joining = 6,
  ConnectionLost = 7,
  PlayerGunHit = 8,
  PlayerGunMiss = 9,
  PlayerWhipHit = 10,
  PlayerWhipMiss = 11,
  ComputerGunHit = 12,
  ComputerGunMiss = 13,
  ComputerWhipHit = 14,
  ComputerWhipMiss = 15,
  PlayerWins = 16,
  PlayerLoses = 17,
  Exit = 18,
  AfterGameEnd = 19,
  PlayAgain = 20,
  ChatSent = 21,
};

inline constexpr int32_t kFirstRemarkRoll = 89;
inline constexpr int32_t kLastRemarkRoll = 100;
inline constexpr int32_t kFirstHourRoll = 90;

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
  RemarkSituation situation;
  int32_t roll;
  std::string_view line;
  RemarkBox box;
  std::string_view title;
  RemarkFollowUp followUp;
};

// Every filled cell, by situation and then by roll.
std::span<const RemarkCell> RemarkTable();
// The cell of (situation, roll), or null for a roll that says nothing.
const RemarkCell* FindRemark(RemarkSituation situation, int32_t roll);
// The grumble at this hour for a roll of 90 to 100; empty when the computer says nothing.
std::string_view HourLine(int32_t hour, int32_t roll);

}  // namespace gv
