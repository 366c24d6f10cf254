#pragma once
// The game's socket object: a non-blocking TCP or UDP socket whose notifications (connect finished,
// data readable, room to write, peer closed, incoming connection, host name resolved) become events.
// A call that cannot be done raises a run-time error; a failure that happens later comes through the
// Error event and leaves the object in sckError.
//
// Events are raised synchronously from the message loop, or from inside a call (SendData raises the
// send events); a handler may call back into the object, pump the loop, or destroy the object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/online/NetworkContext.h"

namespace gv {

enum SocketState : int32_t {
  sckClosed = 0,
  sckOpen = 1,
  sckListening = 2,
  sckResolvingHost = 4,
  sckHostResolved = 5,
  sckConnecting = 6,
  sckConnected = 7,
  sckClosing = 8,
  sckError = 9,
};

enum ProtocolConstants : int32_t { sckTCPProtocol = 0, sckUDPProtocol = 1 };

// The values SendData converts to bytes and GetData makes of them. Currency is a whole number of
// ten-thousandths; Date is days as a double. Empty (monostate) is a value of no supported type.
struct NetCurrency {
  int64_t scaled = 0;
  friend bool operator==(const NetCurrency&, const NetCurrency&) = default;
};
struct NetDate {
  double days = 0;
  friend bool operator==(const NetDate&, const NetDate&) = default;
};
using NetValue = std::variant<std::monostate, uint8_t, int16_t, int32_t, float, double, NetCurrency, NetDate,
                              bool, std::string, std::vector<uint8_t>>;

// The type codes GetData and PeekData take.
enum NetVarType : int32_t {
  vbInteger = 2,
  vbLong = 3,
  vbSingle = 4,
  vbDouble = 5,
  vbCurrency = 6,
  vbDate = 7,
  vbString = 8,
  vbBoolean = 11,
  vbByte = 17,
  vbByteArray = 8209,
};

struct SocketEvents {
  std::function<void()> CloseSck;
  std::function<void()> Connect;
  std::function<void(int32_t requestID)> ConnectionRequest;
  std::function<void(int32_t bytesTotal)> DataArrival;
  std::function<void(int16_t Number, const std::string& Description, int32_t sCode, const std::string& Source,
                     const std::string& HelpFile, int32_t HelpContext, bool& CancelDisplay)>
      Error;
  std::function<void()> SendComplete;
  std::function<void(int32_t bytesSent, int32_t bytesRemaining)> SendProgress;
};

class CNetSocket {
 public:
  explicit CNetSocket(NetworkContext& context);
  CNetSocket(const CNetSocket&) = delete;
  CNetSocket& operator=(const CNetSocket&) = delete;
  ~CNetSocket();

  SocketEvents Events;

  int32_t RemotePort() const { return remotePort_; }
  void SetRemotePort(int32_t lngPort);
  const std::string& RemoteHost() const { return remoteHost_; }
  void SetRemoteHost(const std::string& strHost);
  const std::string& RemoteHostIP() const { return remoteHostIP_; }
  // The port bound when it was chosen by the system, else the one asked for.
  int32_t LocalPort() const { return boundLocalPort_ != 0 ? boundLocalPort_ : localPort_; }
  void SetLocalPort(int32_t lngPort);
  SocketState State() const { return state_; }
  std::string LocalHostName() const;
  // When connected the connection's own address; otherwise the first address of the host name.
  std::string LocalIP() const;
  int32_t BytesReceived() const;
  NetHandle SocketHandle() const { return socket_; }
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& strTag) { tag_ = strTag; }
  ProtocolConstants Protocol() const { return protocol_; }
  void SetProtocol(ProtocolConstants enmProtocol);

  void CloseSck();
  // Given values replace RemoteHost and RemotePort; the port must be a number from 1 to 65535.
  void Connect(std::optional<std::string> RemoteHost = {}, std::optional<NetValue> RemotePort = {});
  void Bind(std::optional<NetValue> LocalPort = {}, std::optional<std::string> LocalIP = {});
  void SendData(const NetValue& Data);
  // Reads as varType, else as the type Data holds, else as a String; maxLen limits String and Byte
  // array reads. GetData takes what it reads; PeekData leaves it.
  void GetData(NetValue& Data, std::optional<int32_t> varType = {}, std::optional<int32_t> maxLen = {});
  void PeekData(NetValue& Data, std::optional<int32_t> varType = {}, std::optional<int32_t> maxLen = {});
  void Listen();
  void Accept(int32_t requestID);

 private:
  friend class NetworkContext;

  // Notifications, from the context.
  void PostSocket(int32_t event, int32_t error);
  void PostResolution(int32_t lookup, int32_t error, const std::string& ip);

  // Raises an event; false when its handler destroyed this object.
  template <typename Handler, typename... Args>
  bool Raise(const Handler& handler, Args&&... args);
  // Reports an asynchronous failure through the Error event; false when the handler destroyed this object.
  bool ReportError(int32_t number, const std::string& operation);

  bool SocketExists();
  void ProcessOptions();
  bool BindInternal(const std::optional<NetValue>& port, const std::optional<std::string>& ip);
  void ResolveIfHostname(const std::string& host);
  void ConnectToIP(const std::string& address, int32_t error);
  void OnReadable();
  void OnIncomingConnection();
  void OnConnected();
  void SendPending();
  void SendBufferedData();
  void SendBufferedDataUDP();
  void ReadAddresses();
  void TakeOverPending(std::unique_ptr<CNetSocket> holder);
  void RecvData(NetValue& data, std::optional<int32_t> varType, std::optional<int32_t> maxLen, bool take,
                const std::string& operation);
  void CancelResolutions();
  void DestroySocket();

  NetworkContext& context_;
  Network& net_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);  // expires with the object
  NetHandle socket_ = kNoSocket;
  SocketState state_ = sckClosed;
  std::string tag_;
  std::string remoteHost_;
  int32_t remotePort_ = 0;
  std::string remoteHostIP_;
  int32_t localPort_ = 0;
  int32_t boundLocalPort_ = 0;
  std::string localIP_;
  ProtocolConstants protocol_ = sckTCPProtocol;
  int32_t sendChunkSize_ = 0;
  int32_t recvChunkSize_ = 0;
  std::string sendBuffer_;
  std::string recvBuffer_;
  bool acceptedHandle_ = false;
  std::set<int32_t> pendingResolutions_;
  int32_t datagramsTaken_ = 0;  // lets a read notification see whether its handler took the datagram
};

// Closes the socket when it is open, listening, connecting or connected; a closed one is left alone.
void CloseUnlessClosed(CNetSocket& socket);

}  // namespace gv
