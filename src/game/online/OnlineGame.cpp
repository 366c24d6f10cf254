#include "game/online/OnlineGame.h"

#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/online/NetSocket.h"
#include "game/session/MainWindow.h"

namespace gv {

void SendToPeer(GameSession& session, const std::string& message) {
  session.Socket().SendData(message);
}

// Offline there is nothing to fall back from: the interrupted routine simply ends. The online
// fall-back arrives with online play.
void ForcedDisconnection(GameSession& /*session*/) {}

// Online play is not built yet: the menu says so and comes back.
void ShowOnlineMenu(GameSession& session) {
  session.ShowMessage("Online play is not available in this version yet.", "", MsgButtons::Ok,
                      MsgIcon::Information);
  session.Window().Hide();
  ShowForm(session, session.Forms().GameOptions);
}

// Chat and sound taunts are not built yet.
void OpenChat(GameSession& /*session*/) {}
void OpenSoundTaunts(GameSession& /*session*/) {}

}  // namespace gv
