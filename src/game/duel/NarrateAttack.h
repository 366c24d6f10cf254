#pragma once
// The narration of a shot or a lash in the running duel, with the dog's bark when the bullet
// finds the dog.
#include <cstdint>
#include <string>

namespace gv {

class GameSession;

std::string NarrateAttack(GameSession& session, bool attackerIsPlayer, bool weaponIsGun, int32_t damage);

}  // namespace gv
