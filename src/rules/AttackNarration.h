#pragma once
// The narration of every gun shot and whip lash.
#include <cstdint>
#include <string>

namespace gv {

std::string BuildAttackNarration(bool attackerIsPlayer, bool weaponIsGun, int32_t damage);

}  // namespace gv
