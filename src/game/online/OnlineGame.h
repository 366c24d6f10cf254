#pragma once
// Online play: the socket's events, the start of an online game, the joiner's wait and the
// fall-backs to offline play.
#include <cstdint>
#include <string>

#include "platform/Shell.h"

namespace gv {

class GameSession;

// Sends one protocol message to the peer (raises a run-time error when the peer is gone).
void SendToPeer(GameSession& session, const std::string& message);
// The fall-back to offline play after an error in an online-sensitive routine, or when the peer
// vanished during a game. Offline it does nothing.
void ForcedDisconnection(GameSession& session);
// Every fall-back ends so: its box (title "error"), the computer's remark, the socket closed, and
// the Difficulty form, so that play goes on offline.
void FallBackOffline(GameSession& session, const std::string& text, MsgIcon icon = MsgIcon::Information);

// The socket's events.
void TCP_Connect(GameSession& session);
void TCP_ConnectionRequest(GameSession& session, int32_t requestID);
void TCP_DataArrival(GameSession& session, int32_t bytesTotal);
// The peer closed the connection or the socket failed.
void TCP_PeerGone(GameSession& session);
// Takes every message that is ready off the receive buffer and handles it.
void TakeMessages(GameSession& session, bool settled);

// Both sides, at the end of the handshake.
void OnlineGameStart(GameSession& session);
// The joiner, right after connecting: waits until the socket fails, then falls back offline.
void ConnectionWatch(GameSession& session);

// "Play online" from the game menu.
void ShowOnlineMenu(GameSession& session);
// Key 6 in an online game: hide the main window and open the chat form.
void OpenChat(GameSession& session);
// Key 8: the sound taunt form.
void OpenSoundTaunts(GameSession& session);
// The receiver's side of "UserTyping": the typing sound at double pitch.
void RemoteTypingNotice(GameSession& session);

}  // namespace gv
