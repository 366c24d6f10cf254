#pragma once
// The cheats: cheats.txt as a reward, and the typed prompt that Ctrl+Shift+F8 opens while that file
// is intact.
#include <cstdint>
#include <optional>
#include <string>

#include "rules/CheatCodes.h"

namespace gv {

class GameSession;

void AwardCheatsFile(GameSession& session);
void OpenCheatPrompt(GameSession& session);
void CheatType(GameSession& session, const std::string& ch);
void CheatBackspace(GameSession& session);
void ExecuteCheat(GameSession& session);
void CloseCheatPrompt(GameSession& session, bool announce);
void ApplyCheat(GameSession& session, int32_t amount, CheatKind kind, bool forMe);
void UnknownCheat(GameSession& session);

// The character a key adds to the cheat prompt (UTF-8) on a United Kingdom layout, or none for a
// key that types nothing. Letters come in lower case whatever the modifiers.
std::optional<std::string> CheatCharacter(int keyCode, int shift);

}  // namespace gv
