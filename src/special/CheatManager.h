#pragma once
// The cheats: cheats.txt as a reward, and the typed prompt that Ctrl+Shift+F8 opens while that file
// is intact.
#include <cstdint>
#include <string>

#include "rules/CheatCodes.h"

namespace gv {

void AwardCheatsFile();
void OpenCheatPrompt();
void CheatType(const std::string& ch);
void CheatBackspace();
void ExecuteCheat();
void CloseCheatPrompt(bool announce);
void ApplyCheat(int32_t amount, CheatKind kind, bool forMe);
void UnknownCheat();

}  // namespace gv
