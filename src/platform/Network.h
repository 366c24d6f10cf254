#pragma once
// The network as the socket object needs it: non-blocking IPv4 sockets named by a handle, calls that
// answer 0 or a Windows Sockets error number, and notifications in the style of an asynchronous select
// (read, write, accept, connect, close, each with an error code) delivered from the message loop.
//
// The notifications are re-enabled the way the socket object expects: read after a Receive, accept
// after an Accept, write only after a Send that would have blocked; connect and close come once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gv {

using NetHandle = int32_t;
inline constexpr NetHandle kNoSocket = -1;

// The Windows Sockets error numbers the network answers with by name; any other is just its number.
enum NetError : int32_t {
  kNetOk = 0,
  kNetUnknownError = 10000,  // a failure with no Windows Sockets equivalent
  kNetWouldBlock = 10035,
  kNetMessageTooLong = 10040,
  kNetAddressNotAvailable = 10049,
  kNetConnectionRefused = 10061,
  kNetHostNotFound = 11001,
};

enum NetNotification : int32_t {
  kNetRead = 1,
  kNetWrite = 2,
  kNetAccept = 8,
  kNetConnect = 16,
  kNetClose = 32
};

struct NetAddress {
  std::string ip;  // dotted decimal
  int32_t port = 0;
};

class Network {
 public:
  using NotifyHandler = std::function<void(NetHandle socket, int32_t notification, int32_t error)>;
  using LookupHandler = std::function<void(int32_t lookup, int32_t error, const std::string& ip)>;

  virtual ~Network() = default;

  virtual int32_t Open(bool datagram, NetHandle& socket) = 0;
  // Closes the socket; nothing more is notified for it.
  virtual int32_t Close(NetHandle socket) = 0;
  // An empty ip binds to every address; port 0 to any free port.
  virtual int32_t Bind(NetHandle socket, const std::string& ip, int32_t port) = 0;
  virtual int32_t Listen(NetHandle socket, int32_t backlog) = 0;
  // Takes the next incoming connection. It is notified to the listener's handler, as Windows Sockets
  // hands an accepted socket the notifications of its listener.
  virtual int32_t Accept(NetHandle listener, NetHandle& connection) = 0;
  // Starts connecting: kNetWouldBlock, then a connect notification with the outcome.
  virtual int32_t Connect(NetHandle socket, const std::string& ip, int32_t port) = 0;
  virtual int32_t Send(NetHandle socket, std::string_view bytes, int32_t& sent) = 0;
  virtual int32_t SendTo(NetHandle socket, std::string_view bytes, const std::string& ip, int32_t port) = 0;
  // Appends up to max bytes to `into`; peek leaves them queued. A datagram is taken whole, cut to max.
  // A stream whose peer has closed gives 0 bytes and no error.
  virtual int32_t Receive(NetHandle socket, int32_t max, bool peek, std::string& into) = 0;
  // Bytes waiting: on a datagram socket the size of the next datagram.
  virtual int32_t PendingBytes(NetHandle socket, int32_t& bytes) = 0;
  virtual int32_t LocalAddress(NetHandle socket, NetAddress& address) = 0;
  virtual int32_t PeerAddress(NetHandle socket, NetAddress& address) = 0;
  // The most one call should send and receive: a stream's buffer sizes, or the largest datagram.
  virtual int32_t ChunkSizes(NetHandle socket, int32_t& send, int32_t& receive) = 0;
  virtual int32_t EnableBroadcast(NetHandle socket) = 0;
  virtual int32_t HostName(std::string& name) = 0;
  // The first IPv4 address of a host name or dotted address; blocks while the name is looked up.
  virtual int32_t Resolve(const std::string& host, std::string& ip) = 0;
  // From now on the socket's notifications go to the handler, from the message loop.
  virtual int32_t Notify(NetHandle socket, NotifyHandler handler) = 0;
  // Looks a host name up without blocking; the answer comes from the message loop. Sets lookup > 0.
  virtual int32_t StartLookup(const std::string& host, LookupHandler handler, int32_t& lookup) = 0;
  // False when the lookup is not outstanding (answered, cancelled or unknown).
  virtual bool CancelLookup(int32_t lookup) = 0;
};

}  // namespace gv
