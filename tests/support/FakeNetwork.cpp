/*
 * Simulates sockets in memory for tests, each a record in sockets_ keyed by its handle. Update
 * alone decides which notification a socket gets, and each kind is posted only while its armed
 * flag is set, so Accept, Receive and a blocked Send re-arm them as a non-blocking socket would.
 * Notifications travel through the loop's Post and reach handlers only when the loop runs posted
 * work. Connect to a local listener builds a partnered pair whose Send fills the other's inbox;
 * unpartnered sockets collect output in sent, and Arrive, CloseFromPeer, CallIn and SetSendRoom
 * let a test play the far side.
 */
#include "support/FakeNetwork.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace gv::test {
namespace {

constexpr int32_t kNotASocket = 10038;
constexpr int32_t kAddressInUse = 10048;
constexpr int32_t kNotConnected = 10057;
constexpr int32_t kShutDown = 10058;
constexpr int32_t kLargestDatagram = 65507;
constexpr int32_t kStreamChunk = 8192;

std::string Key(const std::string& ip, int32_t port) {
  return ip + ":" + std::to_string(port);
}

}  // namespace

// Null for an unknown handle; At throws instead, for scripting calls where a missing socket is a
// test error.
FakeNetwork::Socket* FakeNetwork::Find(NetHandle socket) {
  const auto found = sockets_.find(socket);
  return found == sockets_.end() ? nullptr : &found->second;
}

FakeNetwork::Socket& FakeNetwork::At(NetHandle socket) {
  Socket* found = Find(socket);
  if (!found) throw std::logic_error("FakeNetwork: no open socket " + std::to_string(socket));
  return *found;
}

NetHandle FakeNetwork::NewSocket(Socket socket) {
  const NetHandle handle = nextHandle_++;
  sockets_[handle] = std::move(socket);
  return handle;
}

int32_t FakeNetwork::FreePort() {
  return nextPort_++;
}

void FakeNetwork::Post(NetHandle socket, int32_t notification, int32_t error) {
  // The weak_ptr to life_ drops the callback if the network is gone before the loop runs it; the
  // lookup drops it if the socket has closed meanwhile.
  loop_.Post([this, alive = std::weak_ptr<bool>(life_), socket, notification, error] {
    if (alive.expired()) return;
    Socket* target = Find(socket);
    if (!target || !target->handler) return;
    // Copied first so that a handler which closes its own socket does not destroy the function it
    // is running in.
    const NotifyHandler handler = target->handler;
    handler(socket, notification, error);
  });
}

void FakeNetwork::Update(NetHandle handle) {
  Socket* socket = Find(handle);
  if (!socket || !socket->handler) return;
  if (socket->role == Role::Listening) {
    if (!socket->backlog.empty() && socket->acceptArmed) {
      socket->acceptArmed = false;
      Post(handle, kNetAccept, kNetOk);
    }
    return;
  }
  if (!socket->readArmed) return;
  const bool waiting = socket->datagram ? !socket->datagrams.empty() : !socket->inbox.empty();
  if (waiting) {
    socket->readArmed = false;
    Post(handle, kNetRead, kNetOk);
  } else if (socket->peerClosed && !socket->closeSent) {
    // Close is reported once and only after the inbox is empty, so a reader gets every pending
    // byte first.
    socket->closeSent = true;
    Post(handle, kNetClose, kNetOk);
  }
}

NetHandle FakeNetwork::ListenerAt(const std::string& ip, int32_t port) const {
  if (!IsThisMachine(ip)) return kNoSocket;
  for (const auto& [handle, socket] : sockets_) {
    const bool anyAddress = socket.local.ip == "0.0.0.0";
    if (socket.role == Role::Listening && socket.local.port == port &&
        (anyAddress || socket.local.ip == ip)) {
      return handle;
    }
  }
  return kNoSocket;
}

// ---- Scripting

NetHandle FakeNetwork::ConnectedTo(const std::string& ip, int32_t port) const {
  const auto found = lastConnections_.find(Key(ip, port));
  return found == lastConnections_.end() ? kNoSocket : found->second;
}

std::string FakeNetwork::TakeSent(NetHandle socket) {
  return std::exchange(At(socket).sent, std::string());
}

void FakeNetwork::Arrive(NetHandle socket, const std::string& bytes) {
  At(socket).inbox += bytes;
  Update(socket);
}

void FakeNetwork::CloseFromPeer(NetHandle socket) {
  At(socket).peerClosed = true;
  Update(socket);
}

// This connection has no partner, so what the game sends on it collects in sent for TakeSent.
NetHandle FakeNetwork::CallIn(int32_t port, const NetAddress& from) {
  const NetHandle listener = ListenerAt("127.0.0.1", port);
  if (listener == kNoSocket)
    throw std::logic_error("FakeNetwork: nobody listens on port " + std::to_string(port));
  Socket connection;
  connection.role = Role::Connected;
  connection.local = {"127.0.0.1", port};
  connection.peer = from;
  const NetHandle handle = NewSocket(std::move(connection));
  At(listener).backlog.push_back(handle);
  Update(listener);
  return handle;
}

void FakeNetwork::SetSendRoom(NetHandle handle, int32_t bytes) {
  Socket& socket = At(handle);
  socket.room = bytes;
  // Room is negative for unlimited, zero for full and positive for bytes left; freeing room
  // notifies only a sender that hit zero.
  if (bytes != 0 && socket.writeArmed) {
    socket.writeArmed = false;
    Post(handle, kNetWrite, kNetOk);
  }
}

// ---- Network

int32_t FakeNetwork::Open(bool datagram, NetHandle& socket) {
  Socket opened;
  opened.datagram = datagram;
  socket = NewSocket(std::move(opened));
  return kNetOk;
}

int32_t FakeNetwork::Close(NetHandle handle) {
  const auto found = sockets_.find(handle);
  if (found == sockets_.end()) return kNotASocket;
  // Erased before notifying so that CloseFromPeer and Update cannot find the closing socket;
  // connections still in its backlog see their peer close.
  const Socket closed = std::move(found->second);
  sockets_.erase(found);
  for (const NetHandle waiting : closed.backlog) CloseFromPeer(waiting);
  if (Socket* partner = Find(closed.partner)) {
    partner->peerClosed = true;
    partner->partner = kNoSocket;
    Update(closed.partner);
  }
  return kNetOk;
}

int32_t FakeNetwork::Bind(NetHandle handle, const std::string& ip, int32_t port) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  // An empty ip binds to any address and port 0 takes the next free port; a clash is any other
  // socket of the same kind on that port, whatever its ip.
  const std::string address = ip.empty() ? "0.0.0.0" : ip;
  if (port == 0) port = FreePort();
  for (const auto& [other, bound] : sockets_) {
    if (other != handle && bound.datagram == socket->datagram && bound.local.port == port)
      return kAddressInUse;
  }
  socket->local = {address, port};
  return kNetOk;
}

int32_t FakeNetwork::Listen(NetHandle handle, int32_t) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  socket->role = Role::Listening;
  Update(handle);
  return kNetOk;
}

int32_t FakeNetwork::Accept(NetHandle listener, NetHandle& connection) {
  Socket* socket = Find(listener);
  if (!socket) return kNotASocket;
  // Armed even with an empty backlog, so the next queued connection posts an accept notification.
  socket->acceptArmed = true;
  if (socket->backlog.empty()) return kNetWouldBlock;
  connection = socket->backlog.front();
  socket->backlog.pop_front();
  // The accepted socket takes the listener's handler, Update reports data that arrived before the
  // accept, and the listener's Update posts another accept if more connections wait.
  At(connection).handler = socket->handler;
  Update(connection);
  Update(listener);
  return kNetOk;
}

int32_t FakeNetwork::Connect(NetHandle handle, const std::string& ip, int32_t port) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  if (socket->local.port == 0) socket->local = {"0.0.0.0", FreePort()};
  if (socket->local.ip == "0.0.0.0") socket->local.ip = ip == "127.0.0.1" ? ip : machineAddress;
  const NetHandle listener = ListenerAt(ip, port);
  // Without a listener only a peer in scriptedPeers_ answers; refused or not, the result arrives
  // as a kNetConnect notification while the call returns kNetWouldBlock.
  if (listener == kNoSocket && !scriptedPeers_.contains({ip, port})) {
    Post(handle, kNetConnect, kNetConnectionRefused);
    return kNetWouldBlock;
  }
  socket->role = Role::Connected;
  socket->peer = {ip, port};
  lastConnections_[Key(ip, port)] = handle;
  if (listener != kNoSocket) {
    Socket far;
    far.role = Role::Connected;
    far.local = {ip, port};
    far.peer = socket->local;
    far.partner = handle;
    const NetHandle farHandle = NewSocket(std::move(far));
    At(handle).partner = farHandle;
    At(listener).backlog.push_back(farHandle);
    Update(listener);
  }
  Post(handle, kNetConnect, kNetOk);
  return kNetWouldBlock;
}

int32_t FakeNetwork::Send(NetHandle handle, std::string_view bytes, int32_t& sent) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  if (socket->role != Role::Connected) return kNotConnected;
  if (socket->peerClosed) return kShutDown;
  if (socket->room == 0) {
    socket->writeArmed = true;
    return kNetWouldBlock;
  }
  // With room 5, sending "hello world" takes 5 bytes and leaves room 0, so the next Send returns
  // kNetWouldBlock and arms the write notification.
  const size_t count =
      socket->room < 0 ? bytes.size() : std::min(bytes.size(), static_cast<size_t>(socket->room));
  if (socket->room > 0) socket->room -= static_cast<int32_t>(count);
  sent = static_cast<int32_t>(count);
  const std::string_view taken = bytes.substr(0, count);
  if (socket->partner != kNoSocket) {
    const NetHandle partner = socket->partner;
    At(partner).inbox += taken;
    Update(partner);
  } else {
    socket->sent += taken;
  }
  return kNetOk;
}

int32_t FakeNetwork::SendTo(NetHandle handle, std::string_view bytes, const std::string& ip, int32_t port) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  socket->sent += bytes;
  for (auto& [other, target] : sockets_) {
    // Every datagram socket on the port gets a copy, the sender included if bound there; sent
    // records the bytes even when nobody receives them.
    if (target.datagram && target.local.port == port && IsThisMachine(ip)) {
      target.datagrams.emplace_back(bytes);
      Update(other);
    }
  }
  return kNetOk;
}

int32_t FakeNetwork::Receive(NetHandle handle, int32_t max, bool peek, std::string& into) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  const size_t limit = static_cast<size_t>(std::max(max, 0));
  if (socket->datagram) {
    if (socket->datagrams.empty()) return kNetWouldBlock;
    // A datagram longer than max is cut, and without peek its rest is dropped with it.
    into += socket->datagrams.front().substr(0, limit);
    if (!peek) socket->datagrams.pop_front();
  } else {
    // Once the peer has closed, an empty inbox reads as success with nothing added, marking the
    // end of the stream.
    if (socket->inbox.empty() && !socket->peerClosed) return kNetWouldBlock;
    into += socket->inbox.substr(0, limit);
    if (!peek) socket->inbox.erase(0, limit);
  }
  // Reading re-arms the read notification; Update posts it again at once if data remains.
  socket->readArmed = true;
  Update(handle);
  return kNetOk;
}

int32_t FakeNetwork::PendingBytes(NetHandle handle, int32_t& bytes) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  if (socket->datagram) {
    bytes = socket->datagrams.empty() ? 0 : static_cast<int32_t>(socket->datagrams.front().size());
  } else {
    bytes = static_cast<int32_t>(socket->inbox.size());
  }
  return kNetOk;
}

int32_t FakeNetwork::LocalAddress(NetHandle handle, NetAddress& address) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  address = socket->local;
  return kNetOk;
}

int32_t FakeNetwork::PeerAddress(NetHandle handle, NetAddress& address) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  if (socket->role != Role::Connected) return kNotConnected;
  address = socket->peer;
  return kNetOk;
}

int32_t FakeNetwork::ChunkSizes(NetHandle handle, int32_t& send, int32_t& receive) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  send = receive = socket->datagram ? kLargestDatagram : kStreamChunk;
  return kNetOk;
}

int32_t FakeNetwork::EnableBroadcast(NetHandle handle) {
  return Find(handle) ? kNetOk : kNotASocket;
}

int32_t FakeNetwork::HostName(std::string& name) {
  name = "gorvane-test";
  return kNetOk;
}

int32_t FakeNetwork::Resolve(const std::string& host, std::string& ip) {
  // Any string of only digits and dots passes through unchanged; the machine's own host name maps
  // to machineAddress, anything else to hosts_.
  const bool dotted = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
  if (dotted) {
    ip = host;
    return kNetOk;
  }
  if (host == "gorvane-test") {
    ip = machineAddress;
    return kNetOk;
  }
  const auto found = hosts_.find(host);
  if (found == hosts_.end()) return kNetHostNotFound;
  ip = found->second;
  return kNetOk;
}

int32_t FakeNetwork::Notify(NetHandle handle, NotifyHandler handler) {
  Socket* socket = Find(handle);
  if (!socket) return kNotASocket;
  socket->handler = std::move(handler);
  Update(handle);
  return kNetOk;
}

int32_t FakeNetwork::StartLookup(const std::string& host, LookupHandler handler, int32_t& lookup) {
  lookup = nextLookup_++;
  lookups_.insert(lookup);
  std::string ip;
  // Resolved at once but reported through the loop; CancelLookup erasing the id first makes the
  // posted callback drop the result.
  const int32_t error = Resolve(host, ip);
  loop_.Post(
      [this, alive = std::weak_ptr<bool>(life_), id = lookup, error, ip, handler = std::move(handler)] {
        if (alive.expired() || lookups_.erase(id) == 0) return;  // cancelled
        handler(id, error, ip);
      });
  return kNetOk;
}

bool FakeNetwork::CancelLookup(int32_t lookup) {
  return lookups_.erase(lookup) > 0;
}

}  // namespace gv::test
