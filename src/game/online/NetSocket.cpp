#include "game/online/NetSocket.h"

#include "rules/RuntimeError.h"

namespace gv {

// Until hosting and joining exist the socket is never opened, so it stays closed and a send
// fails as it does on any closed socket.
void CNetSocket::SendData(const std::string& /*data*/) {
  if (state_ != sckConnected) {
    throw RuntimeError(kErrWrongProtocolOrConnectionState, "CNetSocket.SendData");
  }
}

void CNetSocket::CloseSck() {
  state_ = sckClosed;
}

}  // namespace gv
