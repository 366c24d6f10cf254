#pragma once
// The player's name and gender: from mn.dat, at random, or asked in the name window.
#include <string>

namespace gv {

class GameSession;

void StartupName(GameSession& session);
void CompleteStartup(GameSession& session);
void AskGender(GameSession& session);
// Ctrl+S and Ctrl+R during the player's turn; each is true when mn.dat was written.
bool SaveName(GameSession& session, const std::string& fullName, const std::string& genderLetter);
bool AlwaysRandomise(GameSession& session);

}  // namespace gv
