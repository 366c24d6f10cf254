#include "game/special/BonusRound.h"

// The bonus round is not built yet: no round starts after a computer action.
namespace gv {

void StartBonusRound() {}
void SelectBonusNote(int32_t /*n*/) {}
void ToggleBonusMark(int32_t /*n*/) {}
void NoteTimer_Timer() {}

}  // namespace gv
