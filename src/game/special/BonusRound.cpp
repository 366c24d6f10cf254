#include "game/special/BonusRound.h"

// The bonus round is not built yet: no round starts after a computer action.
namespace gv {

void StartBonusRound(GameSession& /*session*/) {}
void SelectBonusNote(GameSession& /*session*/, int32_t /*n*/) {}
void ToggleBonusMark(GameSession& /*session*/, int32_t /*n*/) {}
void NoteTimer_Timer(GameSession& /*session*/) {}

}  // namespace gv
