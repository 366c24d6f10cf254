#include "game/special/CheatPrompt.h"

#include "platform/UkKeyboard.h"

// The cheat file and prompt are not built yet: no file is awarded and the prompt never opens. What
// the typing keys would put into it is known already.
namespace gv {

void AwardCheatsFile(GameSession& /*session*/) {}
void OpenCheatPrompt(GameSession& /*session*/) {}
void CheatType(GameSession& /*session*/, const std::string& /*ch*/) {}
void CheatBackspace(GameSession& /*session*/) {}
void ExecuteCheat(GameSession& /*session*/) {}
void CloseCheatPrompt(GameSession& /*session*/, bool /*announce*/) {}

std::optional<std::string> CheatCharacter(int keyCode, int shift) {
  if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(keyCode - 'A' + 'a'));
  return UkCharacterOf(keyCode, shift);
}

}  // namespace gv
