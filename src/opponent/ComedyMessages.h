#pragma once
// The computer's remarks.
#include <cstdint>

namespace gv {

// Draws a roll from 89 to 100, shows the remark of (situation, roll) if there is one, performs
// its follow-up and returns the roll.
int32_t ComputerRemark(int32_t situation);
// Once at start-up: the computer may refuse to play by the hour of day.
void HourOfDayRemark();

}  // namespace gv
