#pragma once
// The computer's six levels, and the level of an online game, where no computer plays.
#include <cstdint>

namespace gv {

enum class Difficulty : int32_t {
  Online = 0,
  Coward = 1,
  Beginner = 2,
  Intermediate = 3,
  Advanced = 4,
  Expert = 5,
  Impossible = 6,
};

// The level's name as the log writes it; empty for Online.
const char* LevelName(Difficulty level);

}  // namespace gv
