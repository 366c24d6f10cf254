#include "rules/Odds.h"

#include "rules/Clamp.h"

namespace gv {

namespace {

// The restore odds by level: at health up to maxHealth the computer restores when its action roll
// is above threshold. The first band of the level that holds the health counts; above the last
// band, and on Coward, it never restores.
struct RestoreBand {
  Difficulty level;
  int32_t maxHealth;
  int32_t threshold;
};
constexpr RestoreBand kRestoreBands[] = {
    {Difficulty::Beginner, 10, 3},     {Difficulty::Beginner, 30, 4},   {Difficulty::Intermediate, 25, 3},
    {Difficulty::Intermediate, 40, 4}, {Difficulty::Advanced, 20, 2},   {Difficulty::Advanced, 35, 3},
    {Difficulty::Advanced, 50, 4},     {Difficulty::Expert, 30, 1},     {Difficulty::Expert, 45, 2},
    {Difficulty::Expert, 60, 3},       {Difficulty::Impossible, 75, 0}, {Difficulty::Impossible, 80, 2},
    {Difficulty::Impossible, 85, 3},
};

// The player's bullets and restores by level, Coward to Impossible: unlimited on Coward, fewer at
// the top.
constexpr Count kPlayerStock[] = {kUnlimited, 10, 10, 10, 5, 5};

}  // namespace

bool WantsRestore(Difficulty level, const CombatantRecord& computer, int32_t roll) {
  if (computer.Restores != kUnlimited && computer.Restores < 1) return false;
  for (const RestoreBand& band : kRestoreBands) {
    if (band.level == level && computer.Health <= band.maxHealth) return roll > band.threshold;
  }
  return false;
}

Count PlayerStock(Difficulty level) {
  return kPlayerStock[Clamp(static_cast<int32_t>(level), 1, 6) - 1];
}

}  // namespace gv
