#pragma once
// The network on POSIX sockets: non-blocking IPv4 sockets, one message-loop watch each whose read and
// write interest follows what the owner is waiting for, and host names looked up on worker threads
// that post the answer back to the loop. Linux errno values come back as Windows Sockets numbers.
#include <map>
#include <memory>

#include "platform/MessageLoop.h"
#include "platform/Network.h"

namespace gv {

class PosixNetwork : public Network {
 public:
  explicit PosixNetwork(MessageLoop& loop);
  PosixNetwork(const PosixNetwork&) = delete;
  PosixNetwork& operator=(const PosixNetwork&) = delete;
  // Closes every socket still open; answers of lookups still running are dropped.
  ~PosixNetwork() override;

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

  // The Windows Sockets number for an errno value.
  static int32_t ErrorFromErrno(int error);

 private:
  struct Socket;
  struct Lookups;
  struct Mailbox;

  Socket* Find(NetHandle socket);
  void Watch(Socket& socket);
  void OnReady(NetHandle fd, int ready);
  void OnStreamReady(const std::shared_ptr<Socket>& socket, int ready);

  MessageLoop& loop_;
  std::map<NetHandle, std::shared_ptr<Socket>> sockets_;
  std::shared_ptr<Lookups> lookups_;
  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace gv
