#include "game/online/OnlineGame.h"

#include "game/session/GameState.h"
#include "game/session/MainWindow.h"

namespace gv {

void SendToPeer(const std::string& message) {
  Gorvane().TCP.SendData(message);
}

// Offline there is nothing to fall back from: the interrupted routine simply ends. The online
// fall-back arrives with online play.
void ForcedDisconnection() {}

// Online play, chat and sound taunts are not built yet.
void ShowOnlineMenu() {}
void OpenChat() {}
void OpenSoundTaunts() {}

}  // namespace gv
