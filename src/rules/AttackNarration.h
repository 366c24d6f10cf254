#pragma once
// The narration of every gun shot and whip lash.
#include <cstdint>
#include <string>

#include "platform/RandomSource.h"

namespace gv {

struct AttackNarration {
  std::string text;
  bool dogBarks = false;  // the bullet went through the dog, who is heard
};

// opponentName is the opponent's first name, as every message calls the opponent.
AttackNarration BuildAttackNarration(RandomSource& random, const std::string& opponentName,
                                     bool attackerIsPlayer, bool weaponIsGun, int32_t damage);

}  // namespace gv
