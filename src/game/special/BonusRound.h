#pragma once
// The bonus round: three seconds to walk thirteen notes with the arrows and mark some with Space,
// then a prize or penalty for every marked note, and the computer acts again.
#include <cstdint>

namespace gv {

class GameSession;

void StartBonusRound(GameSession& session);
void SelectBonusNote(GameSession& session, int32_t n);
void ToggleBonusMark(GameSession& session, int32_t n);
void NoteTimer_Timer(GameSession& session);
void EndNotePhase(GameSession& session);
void StopBonusNotes(GameSession& session);
void AwardBonusPrizes(GameSession& session);
void ResumeAfterBonus(GameSession& session);

}  // namespace gv
