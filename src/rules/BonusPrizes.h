#pragma once
// The bonus round's prizes: what the marked notes buy, and how the round's totals change the duel.
#include <array>
#include <cstdint>
#include <string>

#include "platform/RandomSource.h"
#include "rules/Difficulty.h"

namespace gv {

inline constexpr int32_t kBonusNotes = 13;
inline constexpr int32_t kBonusNotePhaseMs = 3000;

// The counts a round can change, in the order its totals are applied and reported. The round's
// tally holds its totals in the same shape.
struct BonusCounts {
  int32_t PlayerHealth = 0;
  int32_t OpponentHealth = 0;
  int32_t PlayerPoints = 0;
  int32_t OpponentPoints = 0;
  int32_t PlayerBullets = 0;
  int32_t PlayerBombs = 0;
  int32_t OpponentBombs = 0;
  int32_t PlayerRestores = 0;
  bool operator==(const BonusCounts&) const = default;
};

// Which notes are marked: 1 to 13 are used.
using BonusMarkSet = std::array<bool, kBonusNotes + 1>;

int32_t CountMarks(const BonusMarkSet& marks);

// One prize or penalty for each marked note; the i-th is worth i, so the stakes grow 1, 2, 3 ...
BonusCounts DrawBonusTally(int32_t marked, Difficulty difficulty, RandomSource& random);

// Applies the totals to the counts in their fixed order and returns the report, a CR LF ended line
// for each total that is not 0. Health gains stop at 100; afterwards the player's points, bullets,
// bombs and restores are held at 0 or more, while the opponent's may stay negative.
std::string ApplyBonusTally(const BonusCounts& tally, BonusCounts& counts, const std::string& opponentName);

}  // namespace gv
