// What one shot of the power weapon does, by the draw and the level.
#include <gtest/gtest.h>

#include <map>

#include "rules/SuperweaponOdds.h"

namespace gv {
namespace {

using enum SuperweaponOutcome;

// The outcome table for each of the six draws, checked at all six levels with never-miss both off
// and on.
TEST(SuperweaponOdds, EachDrawAtEachLevelGroup) {
  struct Row {
    int32_t draw;
    SuperweaponOutcome low, middle, high;  // levels 1-2, 3-4, 5-6
  };
  // Read across a row: draw 2 backfires at levels 1 to 4 and hits at 5 and 6.
  const Row rows[] = {
      {0, Fails, Fails, Fails},        {1, Hits, Hits, Hits},           {2, Backfires, Backfires, Hits},
      {3, Backfires, Hits, Backfires}, {4, Hits, Backfires, Backfires}, {5, Backfires, Backfires, Backfires},
  };
  for (const Row& row : rows) {
    for (int32_t level = 1; level <= 6; ++level) {
      SCOPED_TRACE(testing::Message() << "draw " << row.draw << " level " << level);
      // Level 3 picks the middle column: 3 <= 2 is false and 3 <= 4 is true.
      const SuperweaponOutcome expected = level <= 2 ? row.low : level <= 4 ? row.middle : row.high;
      // The cast takes level numbers 1 to 6 directly as Difficulty values.
      EXPECT_EQ(SuperweaponOutcomeFor(row.draw, static_cast<Difficulty>(level), false), expected);
      // Never missing turns only the failure into a hit.
      EXPECT_EQ(SuperweaponOutcomeFor(row.draw, static_cast<Difficulty>(level), true),
                expected == Fails ? Hits : expected);
    }
  }
}

// Across all draws from 0 to kSuperweaponLastDraw, each level has one failure, two hits and three
// backfires, six draws in all.
TEST(SuperweaponOdds, TwoHitsThreeBackfiresAndOneFailureAtEveryLevel) {
  for (int32_t level = 1; level <= 6; ++level) {
    std::map<SuperweaponOutcome, int> plain, neverMiss;
    for (int32_t draw = 0; draw <= kSuperweaponLastDraw; ++draw) {
      ++plain[SuperweaponOutcomeFor(draw, static_cast<Difficulty>(level), false)];
      ++neverMiss[SuperweaponOutcomeFor(draw, static_cast<Difficulty>(level), true)];
    }
    EXPECT_EQ(plain, (std::map<SuperweaponOutcome, int>{{Fails, 1}, {Hits, 2}, {Backfires, 3}})) << level;
    // Fails has no entry at all here, because map entries are created only for outcomes that were
    // returned.
    EXPECT_EQ(neverMiss, (std::map<SuperweaponOutcome, int>{{Hits, 3}, {Backfires, 3}})) << level;
  }
}

}  // namespace
}  // namespace gv
