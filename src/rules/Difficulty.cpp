/*
 * Turns a level into its log name through an array indexed from Coward; any number outside 1 to 6,
 * Online included, gives an empty name.
 */
#include "rules/Difficulty.h"

namespace gv {

const char* LevelName(Difficulty level) {
  static constexpr const char* kNames[] = {"Coward",   "Beginner", "Intermediate",
                                           "Advanced", "Expert",   "Impossible"};
  const auto n = static_cast<int32_t>(level);
  if (n < 1 || n > 6) return "";
  return kNames[n - 1];
}

}  // namespace gv
