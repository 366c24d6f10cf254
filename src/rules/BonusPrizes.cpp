/*
 * Draws and applies the bonus round's prizes. DrawBonusTally gives each marked note a stake equal
 * to its position and picks a category for it. Through AddPrize it then adds or subtracts that
 * stake on one count of a BonusCounts tally, with kCategoryCounts mapping each category to the
 * counts it touches. ApplyBonusTally walks kReportRows in order, reporting and applying each
 * nonzero total, and then lifts some of the player's counts back to 0.
 */
#include "rules/BonusPrizes.h"

#include <algorithm>
#include <limits>

namespace gv {

namespace {

enum Category : int32_t { kNothing, kHealth, kPoints, kBullets, kBombs, kRestores };

// What d, drawn within a category, changes: d = 1 adds to the first count, 2 takes from it, 3 adds to
// the second and 4 takes from it.
struct CategoryCounts {
  int32_t BonusCounts::*first;
  int32_t BonusCounts::*second;
};

// Indexed by Category, so its order must match the enum. A null second count belongs only to
// categories whose highest choice is 2, so it is never reached.
constexpr CategoryCounts kCategoryCounts[] = {
    {nullptr, nullptr},
    {&BonusCounts::PlayerHealth, &BonusCounts::OpponentHealth},
    {&BonusCounts::PlayerPoints, &BonusCounts::OpponentPoints},
    {&BonusCounts::PlayerBullets, nullptr},
    {&BonusCounts::PlayerBombs, &BonusCounts::OpponentBombs},
    {&BonusCounts::PlayerRestores, nullptr},
};

// The highest d a category draws at this level; 0 draws nothing.
int32_t HighestChoice(int32_t category, Difficulty difficulty) {
  // On Beginner, bombs reach only choices 1 and 2, the player's own bombs; on Impossible the bomb
  // category draws nothing.
  switch (category) {
    case kHealth:
    case kPoints:
      return 4;
    case kBombs:
      if (difficulty == Difficulty::Impossible) return 0;
      return difficulty == Difficulty::Beginner ? 2 : 4;
    case kBullets:
    case kRestores:
      return 2;
    default:
      return 0;
  }
}

void AddPrize(BonusCounts& tally, int32_t category, int32_t choice, int32_t stake) {
  const CategoryCounts& counts = kCategoryCounts[category];
  // Example: stake 3, points, choice 4 picks OpponentPoints and, since 4 is even, subtracts 3.
  int32_t BonusCounts::*const count = choice <= 2 ? counts.first : counts.second;
  if (count) tally.*count += choice % 2 == 1 ? stake : -stake;
}

struct ReportRow {
  int32_t BonusCounts::*count;
  bool opponent;
  const char* unit;
  bool capAt100;
};

constexpr ReportRow kReportRows[] = {
    {&BonusCounts::PlayerHealth, false, "% health.", true},
    {&BonusCounts::OpponentHealth, true, "% health.", true},
    {&BonusCounts::PlayerPoints, false, " points.", false},
    {&BonusCounts::OpponentPoints, true, " points.", false},
    {&BonusCounts::PlayerBullets, false, " bullets.", false},
    {&BonusCounts::PlayerBombs, false, " bombs.", false},
    {&BonusCounts::OpponentBombs, true, " bombs.", false},
    {&BonusCounts::PlayerRestores, false, " health restores.", false},
};

// The player's counts that a penalty may not leave below 0.
constexpr int32_t BonusCounts::*kPlayerFloors[] = {&BonusCounts::PlayerRestores, &BonusCounts::PlayerBullets,
                                                   &BonusCounts::PlayerBombs, &BonusCounts::PlayerPoints};

// A count that a cheat has taken near the 32-bit limit stays at the limit rather than wrapping.
int32_t Within32Bits(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string ReportLine(const ReportRow& row, int32_t total, const std::string& opponentName) {
  const std::string subject = row.opponent ? opponentName + " has" : "You have";
  // Negated in 64 bits so the lowest 32-bit value still prints its size. The caller never passes
  // 0, so "lost" always means a negative total.
  const int64_t size = total < 0 ? -static_cast<int64_t>(total) : total;
  return subject + (total > 0 ? " gained " : " lost ") + std::to_string(size) + row.unit + "\r\n";
}

int32_t Applied(const ReportRow& row, int32_t count, int32_t total) {
  const int64_t changed = static_cast<int64_t>(count) + total;
  // Health gains stop at 100 but never lower a count already above it: 90 plus 25 gives 100, while
  // 120 plus 5 stays 120. Losses are not capped.
  if (row.capAt100 && total > 0)
    return Within32Bits(std::max<int64_t>(count, std::min<int64_t>(changed, 100)));
  return Within32Bits(changed);
}

}  // namespace

int32_t CountMarks(const BonusMarkSet& marks) {
  // Index 0 is not a note and is not counted.
  return static_cast<int32_t>(std::count(marks.begin() + 1, marks.end(), true));
}

BonusCounts DrawBonusTally(int32_t marked, Difficulty difficulty, RandomSource& random) {
  BonusCounts tally;
  for (int32_t stake = 1; stake <= marked; ++stake) {
    // A category of 0, or one whose HighestChoice is 0, takes no second draw, so the number of
    // draws per note varies.
    const int32_t category = std::clamp<int32_t>(random.Between(0, 6), kNothing, kRestores);  // 6 counts as 5
    const int32_t highest = HighestChoice(category, difficulty);
    if (highest > 0) AddPrize(tally, category, random.Between(1, highest), stake);
  }
  return tally;
}

std::string ApplyBonusTally(const BonusCounts& tally, BonusCounts& counts, const std::string& opponentName) {
  std::string report;
  for (const ReportRow& row : kReportRows) {
    const int32_t total = tally.*row.count;
    if (total == 0) continue;
    report += ReportLine(row, total, opponentName);
    counts.*row.count = Applied(row, counts.*row.count, total);
  }
  // Runs after every row, so the floor sees the final values; health and the opponent's counts are
  // left as they are.
  for (int32_t BonusCounts::*const count : kPlayerFloors) counts.*count = std::max(counts.*count, 0);
  return report;
}

}  // namespace gv
