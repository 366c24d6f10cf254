/*
 * Implements the Network interface over non-blocking IPv4 sockets, keyed by their file descriptors
 * in sockets_. A socket gets one message-loop watch once it has a handler. Watch derives the
 * watch's interest from the socket's role and armed flags. OnReady and OnStreamReady turn
 * readiness into accept, connect, read, write and close notifications and disarm them, while
 * Listen, Accept, Receive and Send arm them again. Host lookups run on detached threads that post
 * their answers to the loop through a shared Mailbox, and a Lookups table keyed by id lets them be
 * cancelled. Errno and getaddrinfo codes are translated into the Windows Sockets numbers the
 * interface returns.
 */
#include "platform/linux/PosixNetwork.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <thread>
#include <utility>

namespace gv {

namespace {

constexpr int32_t kLargestDatagram = 65507;  // an IPv4 UDP payload
constexpr int32_t kNotASocket = 10038;

struct ErrnoRow {
  int error;
  int32_t number;
};

// Several errno values share one number, such as EACCES and EPERM, or ENOBUFS and ENOMEM; values
// not listed become kNetUnknownError in ErrorFromErrno.
constexpr ErrnoRow kErrnoTable[] = {
    {EINTR, 10004},           {EACCES, 10013},          {EPERM, 10013},         {EFAULT, 10014},
    {EINVAL, 10022},          {EMFILE, 10024},          {ENFILE, 10024},        {EAGAIN, 10035},
    {EINPROGRESS, 10036},     {EALREADY, 10037},        {ENOTSOCK, 10038},      {EBADF, 10038},
    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051},     {ENETRESET, 10052},       {ECONNABORTED, 10053},  {ECONNRESET, 10054},
    {ENOBUFS, 10055},         {ENOMEM, 10055},          {EISCONN, 10056},       {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},       {EPIPE, 10058},           {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061},
    {EHOSTUNREACH, 10065},    {EHOSTDOWN, 10065},
};

int32_t LastError() {
  return PosixNetwork::ErrorFromErrno(errno);
}

// Takes a getaddrinfo result code, not an errno value; only EAI_SYSTEM consults errno, and every
// unlisted code becomes 11003.
int32_t LookupError(int code) {
  switch (code) {
    case EAI_NONAME:
      return kNetHostNotFound;
    case EAI_AGAIN:
      return 11002;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return 11004;
    case EAI_MEMORY:
      return 10055;
    case EAI_SYSTEM:
      return LastError();
    default:
      return 11003;
  }
}

// An empty ip means every local interface; otherwise ip must be a dotted IPv4 literal, since
// inet_pton accepts no host names, and callers turn a false result into kNetAddressNotAvailable.
bool ToAddress(const std::string& ip, int32_t port, sockaddr_in& address) {
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (ip.empty()) {
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  return inet_pton(AF_INET, ip.c_str(), &address.sin_addr) == 1;
}

NetAddress FromAddress(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return {text, ntohs(address.sin_port)};
}

int32_t ReadAddress(int (*query)(int, sockaddr*, socklen_t*), int fd, NetAddress& out) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return LastError();
  out = FromAddress(address);
  return kNetOk;
}

// The first IPv4 address of a name, looked up the blocking way.
int32_t LookUp(const std::string& host, std::string& ip) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Fixing the socket type keeps getaddrinfo from returning the same address once per type; only
  // the first result is used.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (code != 0) return LookupError(code);
  ip = FromAddress(*reinterpret_cast<const sockaddr_in*>(found->ai_addr)).ip;
  freeaddrinfo(found);
  return kNetOk;
}

int IntOption(int fd, int name, int32_t& value) {
  int number = 0;
  socklen_t length = sizeof number;
  if (getsockopt(fd, SOL_SOCKET, name, &number, &length) != 0) return LastError();
  value = number;
  return kNetOk;
}

// Failures of a connect that Windows Sockets reports later, with the connect notification.
bool FailsLater(int error) {
  return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH || error == ETIMEDOUT ||
         error == ECONNRESET;
}

enum class Role { Idle, Listening, Connecting, Connected };

}  // namespace

struct PosixNetwork::Socket {
  int fd = -1;
  bool datagram = false;
  Role role = Role::Idle;
  int watch = 0;
  bool closed = false;
  NotifyHandler handler;
  // What the owner waits for: the notifications that are enabled now.
  bool readArmed = true;
  bool acceptArmed = true;
  bool writeArmed = false;
  bool closeSent = false;

  // A listener waits to accept and a connecting socket waits to become writable. A stream whose
  // connect failed (Idle, not datagram) waits for nothing, and once closeSent is set reads are
  // never watched again.
  int Interest() const {
    switch (role) {
      case Role::Listening:
        return acceptArmed ? kFdReadable : 0;
      case Role::Connecting:
        return kFdWritable;
      case Role::Connected:
        return (readArmed && !closeSent ? kFdReadable : 0) | (writeArmed ? kFdWritable : 0);
      case Role::Idle:
        return datagram ? (readArmed ? kFdReadable : 0) | (writeArmed ? kFdWritable : 0) : 0;
    }
    return 0;
  }

  void Deliver(int32_t notification, int32_t error) const {
    // The closed flag stops notifications after Close even while readiness for this socket is
    // still being handled.
    if (closed || !handler) return;
    const NotifyHandler call = handler;  // the owner may close the socket from inside
    call(fd, notification, error);
  }
};

struct PosixNetwork::Lookups {
  int32_t next = 1;
  std::map<int32_t, LookupHandler> handlers;
};

// Where lookup threads post their answers; emptied when the network goes.
struct PosixNetwork::Mailbox {
  std::mutex mutex;
  MessageLoop* loop = nullptr;
};

int32_t PosixNetwork::ErrorFromErrno(int error) {
  // EWOULDBLOCK is tested before the table so that it yields kNetWouldBlock rather than a table
  // number.
  if (error == EWOULDBLOCK) return kNetWouldBlock;
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.error == error) return row.number;
  }
  return kNetUnknownError;
}

PosixNetwork::PosixNetwork(MessageLoop& loop)
    : loop_(loop), lookups_(std::make_shared<Lookups>()), mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->loop = &loop;
}

PosixNetwork::~PosixNetwork() {
  {
    const std::lock_guard lock(mailbox_->mutex);
    // Cleared first, under the lock that lookup threads hold while posting, so a thread finishing
    // later finds no loop and drops its answer.
    mailbox_->loop = nullptr;
  }
  while (!sockets_.empty()) Close(sockets_.begin()->first);
}

PosixNetwork::Socket* PosixNetwork::Find(NetHandle socket) {
  const auto found = sockets_.find(socket);
  return found == sockets_.end() ? nullptr : found->second.get();
}

void PosixNetwork::Watch(Socket& socket) {
  // A socket without a handler is not watched at all; Notify calls this again once one is set.
  if (!socket.handler) return;
  if (socket.watch == 0) {
    // The callback captures the descriptor, not the Socket, and OnReady looks it up again, so a
    // call after Close finds nothing.
    socket.watch = loop_.WatchFd(socket.fd, socket.Interest(),
                                 [this, fd = socket.fd](int ready) { OnReady(fd, ready); });
  } else {
    loop_.ChangeWatch(socket.watch, socket.Interest());
  }
}

int32_t PosixNetwork::Open(bool datagram, NetHandle& socket) {
  const int fd = ::socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return LastError();
  if (!datagram) {
    // A host who starts again at once gets its port back, though the last game's connection lingers.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  auto opened = std::make_shared<Socket>();
  opened->fd = fd;
  opened->datagram = datagram;
  sockets_[fd] = opened;
  socket = fd;
  return kNetOk;
}

int32_t PosixNetwork::Close(NetHandle socket) {
  const auto found = sockets_.find(socket);
  if (found == sockets_.end()) return kNotASocket;
  // The reference outlives the erase so the socket can be marked closed; a connect failure posted
  // earlier holds only a weak pointer and finds it gone.
  const std::shared_ptr<Socket> closing = found->second;
  sockets_.erase(found);
  closing->closed = true;
  if (closing->watch != 0) loop_.Unwatch(closing->watch);
  return ::close(closing->fd) == 0 ? kNetOk : LastError();
}

int32_t PosixNetwork::Bind(NetHandle socket, const std::string& ip, int32_t port) {
  if (!Find(socket)) return kNotASocket;
  sockaddr_in address;
  if (!ToAddress(ip, port, address)) return kNetAddressNotAvailable;
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return LastError();
  return kNetOk;
}

int32_t PosixNetwork::Listen(NetHandle socket, int32_t backlog) {
  Socket* listener = Find(socket);
  if (!listener) return kNotASocket;
  if (::listen(socket, backlog) != 0) return LastError();
  listener->role = Role::Listening;
  listener->acceptArmed = true;
  Watch(*listener);
  return kNetOk;
}

int32_t PosixNetwork::Accept(NetHandle listener, NetHandle& connection) {
  Socket* from = Find(listener);
  if (!from) return kNotASocket;
  const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Accept notifications are re-armed before the result is checked, so even a failed accept, such
  // as one that would block, resumes them.
  from->acceptArmed = true;
  Watch(*from);
  if (fd < 0) return LastError();
  auto accepted = std::make_shared<Socket>();
  accepted->fd = fd;
  accepted->role = Role::Connected;
  accepted->handler = from->handler;
  sockets_[fd] = accepted;
  Watch(*accepted);
  connection = fd;
  return kNetOk;
}

int32_t PosixNetwork::Connect(NetHandle socket, const std::string& ip, int32_t port) {
  const auto found = sockets_.find(socket);
  if (found == sockets_.end()) return kNotASocket;
  Socket& connecting = *found->second;
  sockaddr_in address;
  if (!ToAddress(ip, port, address)) return kNetAddressNotAvailable;
  // An immediate success is also reported as kNetWouldBlock; the writable notification delivers
  // kNetConnect either way.
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
      errno == EINPROGRESS) {
    connecting.role = Role::Connecting;  // the outcome comes when the socket turns writable
    Watch(connecting);
    return kNetWouldBlock;
  }
  const int error = errno;
  // Errors in FailsLater are not returned but posted as a kNetConnect notification, so the owner
  // sees them as it sees an asynchronous failure.
  if (!FailsLater(error)) return ErrorFromErrno(error);
  loop_.Post([weak = std::weak_ptr<Socket>(found->second), code = ErrorFromErrno(error)] {
    if (const std::shared_ptr<Socket> failed = weak.lock()) failed->Deliver(kNetConnect, code);
  });
  return kNetWouldBlock;
}

int32_t PosixNetwork::Send(NetHandle socket, std::string_view bytes, int32_t& sent) {
  Socket* to = Find(socket);
  if (!to) return kNotASocket;
  // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE; count may
  // be smaller than bytes, and sent tells the caller how much went.
  const ssize_t count = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (count < 0) {
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      to->writeArmed = true;  // a write notification says when there is room again
      Watch(*to);
    }
    return ErrorFromErrno(error);
  }
  sent = static_cast<int32_t>(count);
  return kNetOk;
}

int32_t PosixNetwork::SendTo(NetHandle socket, std::string_view bytes, const std::string& ip, int32_t port) {
  if (!Find(socket)) return kNotASocket;
  sockaddr_in address;
  if (!ToAddress(ip, port, address)) return kNetAddressNotAvailable;
  const ssize_t count = ::sendto(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                                 reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return count < 0 ? LastError() : kNetOk;
}

int32_t PosixNetwork::Receive(NetHandle socket, int32_t max, bool peek, std::string& into) {
  Socket* from = Find(socket);
  if (!from) return kNotASocket;
  const size_t before = into.size();
  // into grows by max first and is then cut back to what arrived: with 10 bytes already in into,
  // max 100 and 30 received, it ends at 40, and on failure it returns to 10. A negative max reads
  // nothing.
  into.resize(before + static_cast<size_t>(std::max(max, 0)));
  const ssize_t count =
      ::recv(socket, into.data() + before, into.size() - before, (peek ? MSG_PEEK : 0) | MSG_DONTWAIT);
  // errno is saved before resize or any later library call can change it.
  const int error = errno;
  into.resize(before + static_cast<size_t>(std::max<ssize_t>(count, 0)));
  from->readArmed = true;
  Watch(*from);
  return count < 0 ? ErrorFromErrno(error) : kNetOk;
}

int32_t PosixNetwork::PendingBytes(NetHandle socket, int32_t& bytes) {
  if (!Find(socket)) return kNotASocket;
  int count = 0;
  if (ioctl(socket, FIONREAD, &count) != 0) return LastError();
  bytes = count;
  return kNetOk;
}

int32_t PosixNetwork::LocalAddress(NetHandle socket, NetAddress& address) {
  if (!Find(socket)) return kNotASocket;
  return ReadAddress(getsockname, socket, address);
}

int32_t PosixNetwork::PeerAddress(NetHandle socket, NetAddress& address) {
  if (!Find(socket)) return kNotASocket;
  return ReadAddress(getpeername, socket, address);
}

int32_t PosixNetwork::ChunkSizes(NetHandle socket, int32_t& send, int32_t& receive) {
  const Socket* found = Find(socket);
  if (!found) return kNotASocket;
  if (found->datagram) {
    // Datagram sockets report the largest IPv4 UDP payload both ways; streams report the kernel's
    // send and receive buffer sizes, receive only after send succeeds.
    send = receive = kLargestDatagram;
    return kNetOk;
  }
  const int32_t error = IntOption(socket, SO_SNDBUF, send);
  return error != kNetOk ? error : IntOption(socket, SO_RCVBUF, receive);
}

int32_t PosixNetwork::EnableBroadcast(NetHandle socket) {
  if (!Find(socket)) return kNotASocket;
  const int on = 1;
  return setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 ? kNetOk : LastError();
}

int32_t PosixNetwork::HostName(std::string& name) {
  char text[HOST_NAME_MAX + 1] = {};
  if (gethostname(text, sizeof text - 1) != 0) return LastError();
  name = text;
  return kNetOk;
}

int32_t PosixNetwork::Resolve(const std::string& host, std::string& ip) {
  in_addr parsed{};
  // A dotted IPv4 literal comes back unchanged without any lookup; anything else blocks in
  // getaddrinfo.
  if (inet_pton(AF_INET, host.c_str(), &parsed) == 1) {
    ip = host;
    return kNetOk;
  }
  return LookUp(host, ip);
}

int32_t PosixNetwork::Notify(NetHandle socket, NotifyHandler handler) {
  Socket* found = Find(socket);
  if (!found) return kNotASocket;
  found->handler = std::move(handler);
  Watch(*found);
  return kNetOk;
}

void PosixNetwork::OnReady(NetHandle fd, int ready) {
  const auto found = sockets_.find(fd);
  if (found == sockets_.end()) return;
  // The copy keeps the Socket alive if a handler closes it during delivery.
  const std::shared_ptr<Socket> socket = found->second;
  switch (socket->role) {
    case Role::Listening:
      socket->acceptArmed = false;  // until the owner accepts
      Watch(*socket);
      socket->Deliver(kNetAccept, kNetOk);
      return;
    case Role::Connecting: {
      int error = 0;
      socklen_t length = sizeof error;
      // SO_ERROR holds the outcome of the non-blocking connect: 0 for success, else an errno
      // value. A failed stream goes to Idle, whose interest is empty.
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      socket->role = error == 0 ? Role::Connected : Role::Idle;
      // Watch runs before Deliver so the new interest is in place before the handler acts on the
      // socket.
      Watch(*socket);
      socket->Deliver(kNetConnect, error == 0 ? kNetOk : ErrorFromErrno(error));
      return;
    }
    default:
      OnStreamReady(socket, ready);
  }
}

void PosixNetwork::OnStreamReady(const std::shared_ptr<Socket>& socket, int ready) {
  if ((ready & kFdWritable) && socket->writeArmed) {
    socket->writeArmed = false;
    Watch(*socket);
    socket->Deliver(kNetWrite, kNetOk);
    if (socket->closed) return;
  }
  // Hangup counts too, so a peer's close is noticed even with nothing to read; after closeSent no
  // further read or close notification is sent.
  if (!(ready & (kFdReadable | kFdHangup)) || !socket->readArmed || socket->closeSent) return;
  if (socket->datagram) {
    socket->readArmed = false;  // until the owner receives
    Watch(*socket);
    socket->Deliver(kNetRead, kNetOk);
    return;
  }
  // Data, or the peer's end of the stream (nothing to read), or a failed connection.
  char byte = 0;
  // MSG_PEEK leaves the byte for Receive to read.
  const ssize_t count = ::recv(socket->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  const int error = errno;
  if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)) return;
  if (count > 0) {
    socket->readArmed = false;
  } else {
    // End of stream or a connection error disarms reading for good, so kNetClose is sent once.
    socket->closeSent = true;
  }
  Watch(*socket);
  if (count > 0) {
    socket->Deliver(kNetRead, kNetOk);
  } else {
    socket->Deliver(kNetClose, count == 0 ? kNetOk : ErrorFromErrno(error));
  }
}

int32_t PosixNetwork::StartLookup(const std::string& host, LookupHandler handler, int32_t& lookup) {
  const int32_t id = lookups_->next++;
  lookups_->handlers[id] = std::move(handler);
  // The thread holds the mailbox strongly but the lookup table only weakly, so an answer arriving
  // after the network is destroyed finds no table and is dropped.
  std::thread([mailbox = mailbox_, table = std::weak_ptr<Lookups>(lookups_), id, host] {
    std::string ip;
    const int32_t error = LookUp(host, ip);
    // The lock is held through Post so the destructor cannot clear the loop between the check and
    // the post.
    const std::lock_guard lock(mailbox->mutex);
    if (!mailbox->loop) return;
    mailbox->loop->Post([table, id, error, ip] {
      const std::shared_ptr<Lookups> lookups = table.lock();
      if (!lookups) return;
      const auto found = lookups->handlers.find(id);
      if (found == lookups->handlers.end()) return;  // cancelled
      // The handler is moved out and erased before it runs, so CancelLookup from inside it returns
      // false.
      const LookupHandler handler = std::move(found->second);
      lookups->handlers.erase(found);
      handler(id, error, ip);
    });
  }).detach();
  lookup = id;
  return kNetOk;
}

bool PosixNetwork::CancelLookup(int32_t lookup) {
  // Cancelling only forgets the handler; the worker thread still finishes its blocking lookup, and
  // its posted answer finds no entry.
  return lookups_->handlers.erase(lookup) > 0;
}

}  // namespace gv
