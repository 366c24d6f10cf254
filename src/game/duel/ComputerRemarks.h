#pragma once
// The computer's remarks as the game shows them, with their follow-ups.
#include <cstdint>

#include "rules/RemarkTable.h"

namespace gv {

class GameSession;

// Draws a roll from 89 to 100, shows the remark of (situation, roll) if there is one, performs
// its follow-up and returns the roll.
int32_t ComputerRemark(GameSession& session, RemarkSituation situation);
// Once at start-up: the computer may refuse to play by the hour of day.
void HourOfDayRemark(GameSession& session);

}  // namespace gv
