#pragma once
// The player's name and gender: from mn.dat, at random, or asked in the name window.
#include <string>

namespace gv {

class GameSession;

void StartupName(GameSession& session);
void CompleteStartup(GameSession& session);
void AskGender(GameSession& session);
// Ctrl+S and Ctrl+R during the player's turn.
void SaveName(GameSession& session, const std::string& fullName, const std::string& genderLetter);
void AlwaysRandomise(GameSession& session);

}  // namespace gv
