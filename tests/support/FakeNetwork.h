#pragma once
// An in-memory network on the message loop (the fake one in game tests). Its sockets connect to each
// other, so a host and a joiner can play in one test; and a test can play the far end of a connection
// itself: let an address accept, read what a socket sent, deliver bytes in chunks of its choosing,
// close from the far end, answer host lookups. Everything else is refused as a network would refuse it.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/MessageLoop.h"
#include "platform/Network.h"

namespace gv::test {

class FakeNetwork : public Network {
 public:
  explicit FakeNetwork(MessageLoop& loop) : loop_(loop) {}

  // ---- What a test scripts
  // Connections to ip:port are taken by a peer the test plays (see SentBy, Arrive, CloseFromPeer).
  void AcceptAt(const std::string& ip, int32_t port) { scriptedPeers_.insert({ip, port}); }
  // A name that host lookups resolve; any other name is not found (11001).
  void AddHost(const std::string& name, const std::string& ip) { hosts_[name] = ip; }
  // The socket that connected to ip:port last, or kNoSocket.
  NetHandle ConnectedTo(const std::string& ip, int32_t port) const;
  // What the socket has sent to a peer the test plays since the last call.
  std::string TakeSent(NetHandle socket);
  // Bytes from the far end, as one arrival.
  void Arrive(NetHandle socket, const std::string& bytes);
  void CloseFromPeer(NetHandle socket);
  // A peer the test plays calls the socket listening on port; returns the connection's handle.
  NetHandle CallIn(int32_t port, const NetAddress& from);
  // How many more bytes the socket may send before a send would block (-1: no limit). Room given
  // back after a send blocked is announced by a write notification.
  void SetSendRoom(NetHandle socket, int32_t bytes);
  size_t OpenSockets() const { return sockets_.size(); }

  std::string machineAddress = "10.0.0.2";  // this machine's address besides 127.0.0.1

  // ---- Network
  int32_t Open(bool datagram, NetHandle& socket) override;
  int32_t Close(NetHandle socket) override;
  int32_t Bind(NetHandle socket, const std::string& ip, int32_t port) override;
  int32_t Listen(NetHandle socket, int32_t backlog) override;
  int32_t Accept(NetHandle listener, NetHandle& connection) override;
  int32_t Connect(NetHandle socket, const std::string& ip, int32_t port) override;
  int32_t Send(NetHandle socket, std::string_view bytes, int32_t& sent) override;
  int32_t SendTo(NetHandle socket, std::string_view bytes, const std::string& ip, int32_t port) override;
  int32_t Receive(NetHandle socket, int32_t max, bool peek, std::string& into) override;
  int32_t PendingBytes(NetHandle socket, int32_t& bytes) override;
  int32_t LocalAddress(NetHandle socket, NetAddress& address) override;
  int32_t PeerAddress(NetHandle socket, NetAddress& address) override;
  int32_t ChunkSizes(NetHandle socket, int32_t& send, int32_t& receive) override;
  int32_t EnableBroadcast(NetHandle socket) override;
  int32_t HostName(std::string& name) override;
  int32_t Resolve(const std::string& host, std::string& ip) override;
  int32_t Notify(NetHandle socket, NotifyHandler handler) override;
  int32_t StartLookup(const std::string& host, LookupHandler handler, int32_t& lookup) override;
  bool CancelLookup(int32_t lookup) override;

 private:
  enum class Role { Idle, Listening, Connected };
  struct Socket {
    bool datagram = false;
    Role role = Role::Idle;
    NetAddress local;
    NetAddress peer;
    NotifyHandler handler;
    std::string inbox;                  // a stream's bytes not yet received
    std::deque<std::string> datagrams;  // a datagram socket's
    std::deque<NetHandle> backlog;      // a listener's connections not yet accepted
    NetHandle partner = kNoSocket;      // the far end when it is a socket of this network
    std::string sent;                   // what went to a peer the test plays
    int32_t room = -1;
    bool peerClosed = false;
    bool readArmed = true;
    bool acceptArmed = true;
    bool writeArmed = false;
    bool closeSent = false;
  };

  Socket* Find(NetHandle socket);
  Socket& At(NetHandle socket);
  // Posts what the socket has become ready for and its owner has not been told yet.
  void Update(NetHandle socket);
  void Post(NetHandle socket, int32_t notification, int32_t error);
  NetHandle ListenerAt(const std::string& ip, int32_t port) const;
  bool IsThisMachine(const std::string& ip) const { return ip == "127.0.0.1" || ip == machineAddress; }
  NetHandle NewSocket(Socket socket);
  int32_t FreePort();

  MessageLoop& loop_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  NetHandle nextHandle_ = 100;
  int32_t nextPort_ = 49152;
  int32_t nextLookup_ = 1;
  std::map<NetHandle, Socket> sockets_;
  std::set<std::pair<std::string, int32_t>> scriptedPeers_;
  std::map<std::string, std::string> hosts_;
  std::map<std::string, NetHandle> lastConnections_;  // "ip:port" -> socket
  std::set<int32_t> lookups_;
};

}  // namespace gv::test
