#pragma once
// The game session's socket.
#include <cstdint>
#include <string>

namespace gv {

enum SocketState : int32_t {
  sckClosed = 0,
  sckOpen = 1,
  sckListening = 2,
  sckConnectionPending = 3,
  sckResolvingHost = 4,
  sckHostResolved = 5,
  sckConnecting = 6,
  sckConnected = 7,
  sckClosing = 8,
  sckError = 9,
};

class CNetSocket {
 public:
  CNetSocket() = default;
  CNetSocket(const CNetSocket&) = delete;
  CNetSocket& operator=(const CNetSocket&) = delete;

  SocketState State() const { return state_; }
  // Raises run-time error 40006 unless connected.
  void SendData(const std::string& data);
  void CloseSck();

 private:
  SocketState state_ = sckClosed;
};

}  // namespace gv
