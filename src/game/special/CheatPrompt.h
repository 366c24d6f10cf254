#pragma once
#include <string>

namespace gv {

void AwardCheatsFile();
void OpenCheatPrompt();
void CheatType(const std::string& ch);
void CheatBackspace();
void ExecuteCheat();
void CloseCheatPrompt(bool announce);

}  // namespace gv
