/*
 * Builds the narration from the session's random source and the opponent's first name, plays
 * dog.ogg when the narration reports a bark, and returns only its text.
 */
#include "game/duel/NarrateAttack.h"

#include "game/GameSession.h"
#include "game/sound/GameSounds.h"
#include "rules/AttackNarration.h"

namespace gv {

std::string NarrateAttack(GameSession& session, bool attackerIsPlayer, bool weaponIsGun, int32_t damage) {
  const AttackNarration narration = BuildAttackNarration(
      *session.Svc().random, session.Game().Opponent.FirstName, attackerIsPlayer, weaponIsGun, damage);
  if (narration.dogBarks) session.Sounds().PlaySound("dog.ogg");
  return narration.text;
}

}  // namespace gv
