#pragma once
// The bonus round: three seconds to walk thirteen notes with the arrows and mark some with Space,
// then a prize or penalty for every marked note, and the computer acts again.
#include <cstdint>

namespace gv {

void StartBonusRound();
void SelectBonusNote(int32_t n);
void ToggleBonusMark(int32_t n);
void NoteTimer_Timer();
void EndNotePhase();
void StopBonusNotes();
void AwardBonusPrizes();
void ResumeAfterBonus();

}  // namespace gv
