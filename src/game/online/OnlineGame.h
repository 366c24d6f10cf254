#pragma once
// The online side of the game as the rest of the program calls it.
#include <string>

namespace gv {

class GameSession;

// Sends one protocol message to the peer (raises a run-time error when the peer is gone).
void SendToPeer(GameSession& session, const std::string& message);
// The fall-back to offline play after an error in an online-sensitive routine.
void ForcedDisconnection(GameSession& session);
// "Play online" from the game menu.
void ShowOnlineMenu(GameSession& session);
// Key 6 in an online game: hide the main window and open the chat form.
void OpenChat(GameSession& session);
// Key 8: the sound taunt form.
void OpenSoundTaunts(GameSession& session);

}  // namespace gv
