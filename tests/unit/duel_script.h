#pragma once
// Scripting whole stretches of a duel: the draws that other modules make (narration, the
// computer's name) are found by running those modules once on steady draws, so the tests hold
// whatever those modules draw, and the texts they give are known in advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/GameSession.h"
#include "rules/AttackNarration.h"
#include "rules/NameTables.h"
#include "rules/RuntimeError.h"
#include "support/ScriptedRandom.h"

namespace gv::test {

// Answers every draw with the lowest value of its range, one higher each time the same range is
// asked again straight away (a routine that redraws until it likes the value), and remembers
// every draw.
class SteadyDraws : public RandomSource {
 public:
  struct Draw {
    int32_t lo, hi, value;
  };
  int32_t Between(int32_t lo, int32_t hi) override {
    const bool again = !draws.empty() && draws.back().lo == lo && draws.back().hi == hi;
    const int32_t value = again && draws.back().value < hi ? draws.back().value + 1 : lo;
    draws.push_back({lo, hi, value});
    return value;
  }
  std::vector<Draw> draws;
};

// Runs work on steady draws, then scripts the same draws for the game to make next.
template <typename Work>
auto ScriptSteadyDraws(ScriptedRandom& random, Work work) {
  SteadyDraws steady;
  auto result = work(steady);
  for (const auto& draw : steady.draws) random.Expect(draw.lo, draw.hi, draw.value);
  return result;
}

// Scripts the narration of one attack and returns its text.
inline std::string ScriptNarration(GameSession& session, ScriptedRandom& random, bool attackerIsPlayer,
                                   bool weaponIsGun, int32_t damage) {
  return ScriptSteadyDraws(random, [&](RandomSource& steady) {
    return BuildAttackNarration(steady, session.Game().Opponent.FirstName, attackerIsPlayer, weaponIsGun,
                                damage)
        .text;
  });
}

// Scripts the computer's random name and returns the record as the offline start will leave it.
inline CombatantRecord ScriptComputerName(GameSession& session, ScriptedRandom& random) {
  return ScriptSteadyDraws(random, [&](RandomSource& steady) {
    CombatantRecord named = session.Game().Opponent;
    try {
      RandomName(steady, session.Names(), named);
    } catch (const RuntimeError&) {
      // Without name tables the start skips the naming; so does this.
    }
    return named;
  });
}

// A remark roll that says nothing.
inline void ScriptSilentRemark(ScriptedRandom& random) {
  random.Expect(89, 100, 89);
}

// True when the expected entries appear in this order among the recorded ones.
inline bool InOrder(const std::vector<std::string>& recorded, const std::vector<std::string>& expected) {
  auto at = recorded.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, recorded.end(), entry);
    if (at == recorded.end()) return false;
    ++at;
  }
  return true;
}

inline size_t CountOf(const std::vector<std::string>& recorded, const std::string& entry) {
  return static_cast<size_t>(std::count(recorded.begin(), recorded.end(), entry));
}

}  // namespace gv::test
