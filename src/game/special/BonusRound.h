#pragma once
#include <cstdint>

namespace gv {

class GameSession;

void StartBonusRound(GameSession& session);
void SelectBonusNote(GameSession& session, int32_t n);
void ToggleBonusMark(GameSession& session, int32_t n);
void NoteTimer_Timer(GameSession& session);

}  // namespace gv
