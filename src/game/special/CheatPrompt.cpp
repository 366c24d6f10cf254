#include "game/special/CheatPrompt.h"

// The cheat file and prompt are not built yet: no file is awarded and the prompt never opens.
namespace gv {

void AwardCheatsFile() {}
void OpenCheatPrompt() {}
void CheatType(const std::string& /*ch*/) {}
void CheatBackspace() {}
void ExecuteCheat() {}
void CloseCheatPrompt(bool /*announce*/) {}

}  // namespace gv
