// The bonus round's prizes: the draws per marked note, the growing stakes, and the totals applied.
#include <gtest/gtest.h>

#include <limits>

#include "rules/BonusPrizes.h"
#include "support/ScriptedRandom.h"

namespace gv::test {
namespace {

TEST(BonusPrizes, CountsOnlyTheThirteenNotes) {
  BonusMarkSet marks{};
  EXPECT_EQ(CountMarks(marks), 0);
  // Index 0 is the resting place before the first note, so marking it adds nothing, while indices
  // 1 and 13 show that both ends of the note range are counted.
  marks[0] = true;  // not a note
  marks[1] = marks[13] = true;
  EXPECT_EQ(CountMarks(marks), 2);
}

// Each marked note's prize is worth its place in the draw order, so the first note stakes 1, the
// second 2, and so on.
TEST(BonusPrizes, TheStakesGrowWithEachNoteAndTotal91AtThirteen) {
  ScriptedRandom random;
  for (int32_t note = 1; note <= 13; ++note) {
    // Category 1 with choice 1 gives the stake to the player's health.
    random.Expect(0, 6, 1);  // health
    random.Expect(1, 4, 1);  // the player gains
  }
  // Thirteen health gains of 1, 2, …, 13 add up to 13 × 14 / 2 = 91.
  EXPECT_EQ(DrawBonusTally(13, Difficulty::Intermediate, random).PlayerHealth, 91);

  // With one note the stake is 1: category 2 is points, and choice 4 takes that one point from the
  // opponent.
  random.Expect(0, 6, 2);
  random.Expect(1, 4, 4);
  EXPECT_EQ(DrawBonusTally(1, Difficulty::Intermediate, random), (BonusCounts{.OpponentPoints = -1}));
  // Each draw is scripted exactly, so nothing left over shows that the code made exactly the
  // scripted draws.
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST(BonusPrizes, EachCategoryDrawsItsOwnChoiceAndSixCountsAsRestores) {
  struct Case {
    Difficulty difficulty;
    int32_t category;
    int32_t highest;  // 0: no second draw
    int32_t choice;
    BonusCounts expected;
  };
  // On Intermediate, the categories with four choices go player gains, player loses, opponent
  // gains, opponent loses. Categories 3 and 5/6 have only two choices, both for the player, so
  // they use highest 2. Bombs depend on the level: four choices on Intermediate, two on Beginner,
  // and no second draw on Impossible.
  const Case cases[] = {
      {Difficulty::Intermediate, 0, 0, 0, {}},
      {Difficulty::Intermediate, 1, 4, 2, {.PlayerHealth = -1}},
      {Difficulty::Intermediate, 1, 4, 3, {.OpponentHealth = 1}},
      {Difficulty::Intermediate, 2, 4, 1, {.PlayerPoints = 1}},
      {Difficulty::Intermediate, 3, 2, 2, {.PlayerBullets = -1}},
      {Difficulty::Intermediate, 4, 4, 3, {.OpponentBombs = 1}},
      {Difficulty::Beginner, 4, 2, 2, {.PlayerBombs = -1}},  // Beginner: only the player's bombs
      {Difficulty::Impossible, 4, 0, 0, {}},                 // Impossible: bombs never change
      {Difficulty::Intermediate, 5, 2, 1, {.PlayerRestores = 1}},
      {Difficulty::Intermediate, 6, 2, 2, {.PlayerRestores = -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << LevelName(c.difficulty) << " category "
                                    << c.category);
    ScriptedRandom random;
    random.Expect(0, 6, c.category);
    // A case with highest 0 scripts no second draw, so an empty script afterwards proves that
    // categories 0 and Impossible's bombs draw only the category.
    if (c.highest > 0) random.Expect(1, c.highest, c.choice);
    EXPECT_EQ(DrawBonusTally(1, c.difficulty, random), c.expected);
    EXPECT_EQ(random.Remaining(), 0u);
  }
}

// Each non-zero total becomes one line ending in CRLF, in the field order. Opponent lines use the
// name passed in, and the unit word stays plural even for an amount of 1.
TEST(BonusPrizes, TotalsApplyInTheirOrderWithOneLineEach) {
  const BonusCounts tally{.PlayerHealth = 5,
                          .OpponentHealth = -7,
                          .PlayerPoints = -2,
                          .OpponentPoints = 3,
                          .PlayerBullets = 4,
                          .PlayerBombs = -1,
                          .OpponentBombs = 6,
                          .PlayerRestores = -8};
  // Designated initializers must follow declaration order, so the order above is also the
  // positional order here. The sums are 90+5=95, 50-7=43, 10-2=8, 1+3=4, 2+4=6, 3-1=2, 0+6=6 and
  // 9-8=1.
  BonusCounts counts{90, 50, 10, 1, 2, 3, 0, 9};
  EXPECT_EQ(ApplyBonusTally(tally, counts, "abba"),
            "You have gained 5% health.\r\n"
            "abba has lost 7% health.\r\n"
            "You have lost 2 points.\r\n"
            "abba has gained 3 points.\r\n"
            "You have gained 4 bullets.\r\n"
            "You have lost 1 bombs.\r\n"
            "abba has gained 6 bombs.\r\n"
            "You have lost 8 health restores.\r\n");
  EXPECT_EQ(counts, (BonusCounts{95, 43, 8, 4, 6, 2, 6, 1}));
}

TEST(BonusPrizes, HealthGainsStopAt100AndNothingAtAllReportsNothing) {
  BonusCounts counts{97, 100, 0, 0, 0, 0, 0, 0};
  // The lines report the full drawn gain even though 97 + 10 is held at 100, and an opponent
  // already at 100 is still told it gained 1%.
  EXPECT_EQ(ApplyBonusTally({.PlayerHealth = 10, .OpponentHealth = 1}, counts, "abba"),
            "You have gained 10% health.\r\nabba has gained 1% health.\r\n");
  EXPECT_EQ(counts.PlayerHealth, 100);
  EXPECT_EQ(counts.OpponentHealth, 100);

  const BonusCounts before = counts;
  // An all-zero tally writes no line and leaves every count as it was.
  EXPECT_EQ(ApplyBonusTally({}, counts, "abba"), "");
  EXPECT_EQ(counts, before);
}

TEST(BonusPrizes, ThePlayersCountsStopAtZeroWhileTheComputersStayNegative) {
  // The counts go in field order: health 50/50, player points 1, opponent points 1, player bullets
  // 2, player bombs 0, opponent bombs 0, player restores 3.
  BonusCounts counts{50, 50, 1, 1, 2, 0, 0, 3};
  ApplyBonusTally({.PlayerPoints = -5,
                   .OpponentPoints = -5,
                   .PlayerBullets = -5,
                   .PlayerBombs = -5,
                   .OpponentBombs = -5,
                   .PlayerRestores = -5},
                  counts, "abba");
  EXPECT_EQ(counts.PlayerPoints, 0);
  EXPECT_EQ(counts.PlayerBullets, 0);
  EXPECT_EQ(counts.PlayerBombs, 0);
  EXPECT_EQ(counts.PlayerRestores, 0);
  // The computer's counts are allowed to go negative: 1 - 5 = -4 points and 0 - 5 = -5 bombs.
  EXPECT_EQ(counts.OpponentPoints, -4);
  EXPECT_EQ(counts.OpponentBombs, -5);

  // Health is no count: a penalty may leave it at 0 or below, for the health check to decide.
  BonusCounts dying{3, 2, 0, 0, 0, 0, 0, 0};
  ApplyBonusTally({.PlayerHealth = -10, .OpponentHealth = -10}, dying, "abba");
  // 3 - 10 = -7 and 2 - 10 = -8, with no floor applied.
  EXPECT_EQ(dying.PlayerHealth, -7);
  EXPECT_EQ(dying.OpponentHealth, -8);
}

TEST(BonusPrizes, ACountAtThe32BitLimitStaysThere) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  BonusCounts counts{50, 50, 0, 0, kMost, kMost - 1, 0, 0};
  // The message still reports the full amount drawn, even when the count cannot hold all of it.
  EXPECT_EQ(ApplyBonusTally({.PlayerBullets = 13, .PlayerBombs = 1}, counts, "abba"),
            "You have gained 13 bullets.\r\nYou have gained 1 bombs.\r\n");
  // kMost + 13 and (kMost - 1) + 1 both end at kMost, so the addition stops at the 32-bit limit
  // instead of wrapping negative.
  EXPECT_EQ(counts.PlayerBullets, kMost);
  EXPECT_EQ(counts.PlayerBombs, kMost);
}

}  // namespace
}  // namespace gv::test
