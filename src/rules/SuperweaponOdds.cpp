#include "rules/SuperweaponOdds.h"

namespace gv {

namespace {

using enum SuperweaponOutcome;

// By draw 0 to 5, one column per pair of levels: two hits, three backfires and one failure each.
constexpr SuperweaponOutcome kOutcomes[6][3] = {
    {Fails, Fails, Fails},        {Hits, Hits, Hits},           {Backfires, Backfires, Hits},
    {Backfires, Hits, Backfires}, {Hits, Backfires, Backfires}, {Backfires, Backfires, Backfires},
};

int32_t LevelGroup(Difficulty difficulty) {
  if (difficulty <= Difficulty::Beginner) return 0;
  return difficulty <= Difficulty::Advanced ? 1 : 2;
}

}  // namespace

SuperweaponOutcome SuperweaponOutcomeFor(int32_t draw, Difficulty difficulty, bool neverMiss) {
  if (draw < 0 || draw > kSuperweaponLastDraw) return Fails;
  const SuperweaponOutcome outcome = kOutcomes[draw][LevelGroup(difficulty)];
  return outcome == Fails && neverMiss ? Hits : outcome;
}

}  // namespace gv
