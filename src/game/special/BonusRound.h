#pragma once
#include <cstdint>

namespace gv {

void StartBonusRound();
void SelectBonusNote(int32_t n);
void ToggleBonusMark(int32_t n);
void NoteTimer_Timer();

}  // namespace gv
