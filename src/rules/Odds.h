#pragma once
// The odds and stocks that depend on the level.
#include <cstdint>

#include "rules/CombatantRecord.h"
#include "rules/Count.h"
#include "rules/Difficulty.h"

namespace gv {

// Whether the computer, on its action roll (0 to 5), uses a health restore at this level.
bool WantsRestore(Difficulty level, const CombatantRecord& computer, int32_t roll);
// The player's bullets and restores at the start of an offline game.
Count PlayerStock(Difficulty level);

}  // namespace gv
