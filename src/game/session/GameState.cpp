/*
 * Holds the one game record, built on the first call to Game, and the names of difficulty levels 1
 * to 6.
 */
#include "game/session/GameState.h"

namespace gv {

GameState& Game() {
  static GameState state;
  return state;
}

const char* LevelName(int32_t difficulty) {
  static constexpr const char* kNames[] = {"Coward",   "Beginner", "Intermediate",
                                           "Advanced", "Expert",   "Impossible"};
  // Any other level gets an empty name.
  if (difficulty < 1 || difficulty > 6) return "";
  return kNames[difficulty - 1];
}

}  // namespace gv
