/*
 * Implements a socket object on top of a NetworkContext and its net_ backend, kept as a state
 * machine in state_ (closed, open, listening, resolving, resolved, connecting, connected, closing,
 * error) that setters and operations check before acting. Operations the program calls (Bind,
 * Listen, Connect, Accept, SendData, GetData, PeekData, CloseSck) throw RuntimeError on misuse.
 * Failures found while handling a notification go through ReportError to the Error event instead,
 * since nothing can catch a throw there. The context feeds network events in through PostSocket
 * and PostResolution; these move the state on and raise events through Raise, which reports
 * whether a handler destroyed the object. TCP input gathers in recvBuffer_ until GetData takes it,
 * and output queues in sendBuffer_ and drains in chunks as write notifications arrive.
 */
#include "game/online/NetSocket.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "game/online/SocketErrors.h"
#include "rules/RuntimeError.h"

namespace gv {
namespace {

// Queue length handed to net_.Listen for connections not yet accepted.
constexpr int32_t kListenBacklog = 5;
constexpr int32_t kMaxPort = 65535;

// Every thrown error carries "CNetSocket." plus the operation name as its source, e.g.
// "CNetSocket.Connect".
[[noreturn]] void Fail(int32_t number, const std::string& description, const std::string& operation) {
  throw RuntimeError(number, description, "CNetSocket." + operation);
}

// For backend error numbers, whose description comes from ErrorText rather than a fixed text.
[[noreturn]] void FailNet(int32_t number, const std::string& operation) {
  Fail(number, ErrorText(number), operation);
}

// "a.b.c.d" with four decimal parts from 0 to 255: used as it is, without a lookup.
bool IsDottedAddress(const std::string& host) {
  int parts = 0;
  size_t start = 0;
  for (;;) {
    // find gives npos for the last part, and min clamps that to the end of the string so the final
    // part is still read.
    const size_t end = std::min(host.find('.', start), host.size());
    const std::string part = host.substr(start, end - start);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    if (std::stoi(part) > 255) return false;
    ++parts;
    if (end == host.size()) return parts == 4;
    start = end + 1;
  }
}

// The number a port argument holds, or nothing when it holds no number.
struct NumberVisitor {
  std::optional<double> operator()(std::monostate) const { return {}; }
  // A true flag becomes -1, which then fails every port range, so a boolean can only ever give
  // port 0.
  std::optional<double> operator()(bool flag) const { return flag ? -1 : 0; }
  std::optional<double> operator()(NetCurrency money) const {
    // Currency is held scaled by 10000, so a scaled value of 400000 gives 40.
    return static_cast<double>(money.scaled) / 10000;
  }
  std::optional<double> operator()(NetDate) const { return {}; }
  std::optional<double> operator()(const std::vector<uint8_t>&) const { return {}; }
  std::optional<double> operator()(const std::string& text) const {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    char* end = nullptr;
    const double number = std::strtod(text.c_str() + first, &end);
    const size_t used = static_cast<size_t>(end - text.c_str());
    // Only spaces may surround the number: " 80 " gives 80, while "80x", "" and "   " give nothing
    // and so count as an unsupported type.
    if (used == first || text.find_first_not_of(' ', used) != std::string::npos) return {};
    return number;
  }
  // Every remaining numeric alternative converts directly.
  std::optional<double> operator()(auto number) const { return static_cast<double>(number); }
};

// A port argument as a whole number within lo..65535: 40018 when it is no number, 40014 out of range.
int32_t PortArgument(const NetValue& value, int32_t lo, const std::string& operation) {
  const std::optional<double> number = std::visit(NumberVisitor{}, value);
  if (!number) Fail(kErrUnsupportedType, kTextUnsupportedType, operation);
  // Rounds to the nearest whole number, so 80.4 becomes 80. The negated range test also rejects
  // NaN. Bind passes lo 0 and Connect passes lo 1, so Connect refuses port 0.
  const double rounded = std::nearbyint(*number);
  if (!(rounded >= lo && rounded <= kMaxPort)) Fail(kErrBadArgument, kTextBadArgument, operation);
  return static_cast<int32_t>(rounded);
}

// The property setters use this integer check, which allows port 0.
void CheckPort(int32_t port, const std::string& operation) {
  if (port < 0 || port > kMaxPort) Fail(kErrBadArgument, kTextBadArgument, operation);
}

template <typename T>
std::string BytesOf(T value) {
  // Copies the value's bytes in host order with no byte-order change, so both ends must share a
  // layout.
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

template <typename T>
T ValueOf(const std::string& bytes) {
  // Reads sizeof(T) bytes with no length check of its own; ReadValue checks the size before
  // calling it.
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// The bytes SendData sends for a value; nothing for a value of no supported type.
struct BytesVisitor {
  std::optional<std::string> operator()(std::monostate) const { return {}; }
  // A boolean goes out as a 16-bit -1 or 0, which is the form the vbBoolean branch of ReadValue
  // reads back.
  std::optional<std::string> operator()(bool flag) const { return BytesOf<int16_t>(flag ? -1 : 0); }
  std::optional<std::string> operator()(NetCurrency money) const { return BytesOf(money.scaled); }
  std::optional<std::string> operator()(NetDate date) const { return BytesOf(date.days); }
  // Text goes out as its raw bytes; an empty string yields no bytes, and SendData then sends
  // nothing.
  std::optional<std::string> operator()(const std::string& text) const { return text; }
  std::optional<std::string> operator()(const std::vector<uint8_t>& bytes) const {
    return std::string(bytes.begin(), bytes.end());
  }
  // The other numbers go out at their native width: 2 bytes for int16_t, 8 for double.
  std::optional<std::string> operator()(auto number) const { return BytesOf(number); }
};

// The type code of the value a Data variable holds; an empty one reads as a String.
int32_t VarTypeOf(const NetValue& data) {
  // The entries must follow NetValue's alternatives in order. The static_assert checks only the
  // count, so a reordered variant would still compile. Index 0 (monostate) maps to vbString, and
  // so does the std::string alternative.
  constexpr int32_t kCodes[] = {vbString,   vbByte, vbInteger, vbLong,   vbSingle,   vbDouble,
                                vbCurrency, vbDate, vbBoolean, vbString, vbByteArray};
  static_assert(std::size(kCodes) == std::variant_size_v<NetValue>);
  return kCodes[data.index()];
}

// Reads a value of the given type from the front of `bytes`; the count of bytes it used, 0 when too
// few are there for a number, or nothing for a type it cannot read.
std::optional<size_t> ReadValue(int32_t varType, const std::string& bytes, size_t maxLen, NetValue& data) {
  // Reports 0 and leaves data untouched when too few bytes are there: vbLong with 3 bytes buffered
  // reads nothing, and GetData then erases nothing.
  const auto number = [&]<typename T>(auto make) -> size_t {
    if (bytes.size() < sizeof(T)) return 0;
    data = make(ValueOf<T>(bytes));
    return sizeof(T);
  };
  const auto same = [](auto value) { return value; };
  // maxLen limits only String and ByteArray reads; numbers always use their fixed width. With
  // maxLen 5 and 12 bytes buffered, a string read takes 5.
  const size_t length = std::min(maxLen, bytes.size());
  switch (varType) {
    case vbString:
      data = bytes.substr(0, length);
      return length;
    case vbByteArray:
      data = std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
      return length;
    case vbByte:
      return number.operator()<uint8_t>(same);
    case vbInteger:
      return number.operator()<int16_t>(same);
    case vbLong:
      return number.operator()<int32_t>(same);
    case vbSingle:
      return number.operator()<float>(same);
    case vbDouble:
      return number.operator()<double>(same);
    case vbCurrency:
      return number.operator()<int64_t>([](int64_t scaled) { return NetCurrency{scaled}; });
    case vbDate:
      return number.operator()<double>([](double days) { return NetDate{days}; });
    case vbBoolean:
      return number.operator()<int16_t>([](int16_t flag) { return flag != 0; });
    default:
      return {};
  }
}

}  // namespace

// Pairs with FinalizeProcesses in the destructor; every socket object brackets the context's
// processing with these two calls.
CNetSocket::CNetSocket(NetworkContext& context) : context_(context), net_(context.Net()) {
  context_.InitiateProcesses();
}

CNetSocket::~CNetSocket() {
  // Resetting life_ first expires any weak_ptr that Raise is holding, so a destructor run from
  // inside an event handler makes that Raise return false.
  life_.reset();
  CancelResolutions();
  // A handle adopted in Accept is only unregistered here, not closed.
  if (acceptedHandle_) {
    context_.UnregisterSocket(socket_, *this);
  } else if (socket_ != kNoSocket) {
    try {
      DestroySocket();
    } catch (const RuntimeError&) {
      // A close that fails while the object goes has nobody to report to.
    }
  }
  context_.FinalizeProcesses();
}

template <typename Handler, typename... Args>
bool CNetSocket::Raise(const Handler& handler, Args&&... args) {
  // With no handler attached, the object surely survives, so the call reports it alive.
  if (!handler) return true;
  const std::weak_ptr<bool> alive = life_;
  const Handler call = handler;  // the handler may replace itself
  call(std::forward<Args>(args)...);
  return !alive.expired();
}

// Sets the error state before raising the event. cancelDisplay starts true, so ShowError runs only
// when a handler sets it false. The context is copied to a local reference because the object may
// be destroyed during Raise, and the context_ member cannot be read after that.
bool CNetSocket::ReportError(int32_t number, const std::string& operation) {
  state_ = sckError;
  const std::string description = ErrorText(number);
  const std::string source = "CNetSocket." + operation;
  bool cancelDisplay = true;
  NetworkContext& context = context_;
  const bool alive = Raise(Events.Error, static_cast<int16_t>(number), description, 0, source, std::string(),
                           0, cancelDisplay);
  if (!cancelDisplay && context.ShowError) context.ShowError(description, source);
  return alive;
}

// ---- Properties

void CNetSocket::SetRemotePort(int32_t lngPort) {
  // The remote address is frozen only for TCP once it leaves the closed state. UDP can change
  // target at any time, since each datagram resolves remoteHost_ again when it is sent.
  if (protocol_ == sckTCPProtocol && state_ != sckClosed) {
    Fail(kErrInvalidOperation, kTextInvalidOperation, "RemotePort");
  }
  CheckPort(lngPort, "RemotePort");
  remotePort_ = lngPort;
}

void CNetSocket::SetRemoteHost(const std::string& strHost) {
  if (protocol_ == sckTCPProtocol && state_ != sckClosed) {
    Fail(kErrInvalidOperation, kTextInvalidOperation, "RemoteHost");
  }
  remoteHost_ = strHost;
}

void CNetSocket::SetLocalPort(int32_t lngPort) {
  if (state_ != sckClosed) Fail(kErrInvalidOperation, kTextInvalidOperation, "LocalPort");
  CheckPort(lngPort, "LocalPort");
  localPort_ = lngPort;
}

void CNetSocket::SetProtocol(ProtocolConstants enmProtocol) {
  if (state_ != sckClosed) Fail(kErrInvalidOperation, kTextInvalidOperation, "Protocol");
  protocol_ = enmProtocol;
}

std::string CNetSocket::LocalHostName() const {
  // Throws on failure, unlike LocalIP, which falls back to an empty string.
  std::string name;
  const int32_t error = net_.HostName(name);
  if (error != kNetOk) FailNet(error, "LocalHostName");
  return name;
}

std::string CNetSocket::LocalIP() const {
  // When connected, returns the address recorded by ReadAddresses; otherwise it resolves the host
  // name again on each call.
  if (state_ == sckConnected) return localIP_;
  std::string name;
  std::string ip;
  if (net_.HostName(name) != kNetOk || net_.Resolve(name, ip) != kNetOk) return "";
  return ip;
}

int32_t CNetSocket::BytesReceived() const {
  // For TCP, the bytes waiting in recvBuffer_. For UDP, what the backend has pending, or 0 when
  // there is no socket or the query fails.
  if (protocol_ == sckTCPProtocol) return static_cast<int32_t>(recvBuffer_.size());
  int32_t bytes = 0;
  if (socket_ == kNoSocket || net_.PendingBytes(socket_, bytes) != kNetOk) return 0;
  return bytes;
}

// ---- Making the socket

bool CNetSocket::SocketExists() {
  // Creates the handle lazily on first need. A failure here is reported through the Error event
  // and returns false rather than throwing.
  if (socket_ != kNoSocket) return true;
  NetHandle socket = kNoSocket;
  const int32_t error = net_.Open(protocol_ == sckUDPProtocol, socket);
  if (error != kNetOk) {
    ReportError(error, "SocketExists");
    return false;
  }
  socket_ = socket;
  ProcessOptions();
  context_.RegisterSocket(socket_, *this, true);
  return true;
}

void CNetSocket::ProcessOptions() {
  // Broadcast is enabled only for UDP. The chunk sizes read here bound each send in
  // SendBufferedData and each receive in OnReadable.
  int32_t error = protocol_ == sckUDPProtocol ? net_.EnableBroadcast(socket_) : kNetOk;
  if (error == kNetOk) error = net_.ChunkSizes(socket_, sendChunkSize_, recvChunkSize_);
  if (error != kNetOk) FailNet(error, "ProcessOptions");
}

bool CNetSocket::BindInternal(const std::optional<NetValue>& port, const std::optional<std::string>& ip) {
  // An already bound socket is not bound again, so Listen or Connect after Bind reuses that
  // binding.
  if (state_ == sckOpen) return true;
  int32_t localPort = localPort_;
  // An explicit port argument overrides the LocalPort property.
  if (port) localPort = PortArgument(*port, 0, "BindInternal");
  std::string address = ip.value_or("");
  if (!address.empty() && net_.Resolve(*ip, address) != kNetOk) {
    Fail(kErrBadArgument, kTextInvalidArgument, "BindInternal");
  }
  if (!SocketExists()) return false;
  const int32_t error = net_.Bind(socket_, address, localPort);
  if (error != kNetOk) FailNet(error, "BindInternal");
  // Port 0 lets the backend choose a port. The chosen port goes to boundLocalPort_ while
  // localPort_ stays 0, so a later bind again asks for any port.
  if (localPort != 0) {
    localPort_ = localPort;
  } else {
    NetAddress bound;
    if (net_.LocalAddress(socket_, bound) == kNetOk) boundLocalPort_ = bound.port;
  }
  return true;
}

void CNetSocket::Bind(std::optional<NetValue> LocalPort, std::optional<std::string> LocalIP) {
  if (state_ != sckClosed) Fail(kErrInvalidOperation, kTextInvalidOperation, "Bind");
  // The state moves to open only when binding succeeded; a socket that could not be created leaves
  // the state closed.
  if (BindInternal(LocalPort, LocalIP)) state_ = sckOpen;
}

void CNetSocket::Listen() {
  if (state_ != sckClosed && state_ != sckOpen) Fail(kErrInvalidOperation, kTextInvalidOperation, "Listen");
  // Listen binds first (to localPort_ unless Bind already ran) and becomes listening only after
  // net_.Listen succeeds.
  if (!SocketExists() || !BindInternal({}, {})) return;
  const int32_t error = net_.Listen(socket_, kListenBacklog);
  if (error != kNetOk) FailNet(error, "Listen");
  state_ = sckListening;
}

// ---- Connecting

void CNetSocket::Connect(std::optional<std::string> RemoteHost, std::optional<NetValue> RemotePort) {
  if (state_ != sckClosed) Fail(kErrInvalidOperation, kTextInvalidOperation, "Connect");
  if (RemoteHost) remoteHost_ = *RemoteHost;
  // Unlike the RemotePort setter, the argument here must lie in 1..65535.
  if (RemotePort) remotePort_ = PortArgument(*RemotePort, 1, "Connect");
  if (!SocketExists() || !BindInternal({}, {})) return;
  // UDP makes no connection: connecting only creates, binds and opens the socket for later sends.
  if (protocol_ == sckUDPProtocol) {
    state_ = sckOpen;
    return;
  }
  ResolveIfHostname(remoteHost_);
}

void CNetSocket::ResolveIfHostname(const std::string& host) {
  // A dotted address connects within this call. Any other host starts an asynchronous lookup whose
  // result comes back through PostResolution.
  if (IsDottedAddress(host)) {
    ConnectToIP(host, kNetOk);
    return;
  }
  state_ = sckResolvingHost;
  int32_t lookup = 0;
  int32_t error = kNetOk;
  try {
    error = context_.StartLookup(host, *this, lookup);
  } catch (const std::bad_alloc&) {
    state_ = sckError;
    Fail(kErrOutOfMemory, kTextOutOfMemory, "ResolveIfHostname");
  }
  if (error != kNetOk) {
    ReportError(error, "ResolveIfHostname");
    return;
  }
  // The lookup is recorded so that CloseSck and the destructor can cancel it.
  pendingResolutions_.insert(lookup);
}

void CNetSocket::PostResolution(int32_t lookup, int32_t error, const std::string& ip) {
  // The lookup is forgotten first, so a result that arrives after the socket has left the
  // resolving state is still unregistered before it is ignored.
  pendingResolutions_.erase(lookup);
  context_.UnregisterResolution(lookup);
  if (state_ != sckResolvingHost) return;
  if (error == kNetOk) state_ = sckHostResolved;
  ConnectToIP(ip, error);
}

void CNetSocket::ConnectToIP(const std::string& address, int32_t error) {
  if (error != kNetOk) {
    ReportError(error, "ConnectToIP");
    return;
  }
  const bool resolved = state_ == sckHostResolved;  // after a lookup, so inside a notification
  state_ = sckConnecting;
  error = net_.Connect(socket_, address, remotePort_);
  // For a non-blocking connect, kNetWouldBlock is the normal answer; completion comes later as a
  // kNetConnect notification handled by OnConnected.
  if (error == kNetOk || error == kNetWouldBlock) return;
  // Raised to the caller of Connect; after a lookup there is no caller, so it is reported instead.
  if (error == kNetAddressNotAvailable && !resolved) {
    state_ = sckError;
    FailNet(error, "ConnectToIP");
  }
  ReportError(error, "ConnectToIP");
}

// ---- Notifications

void CNetSocket::PostSocket(int32_t event, int32_t error) {
  if (error != kNetOk) {
    ReportError(error, "PostSocket");
    return;
  }
  switch (event) {
    case kNetRead:
      OnReadable();
      break;
    case kNetWrite:
      // A write notification drains the queue only when connected and bytes are waiting.
      if (state_ == sckConnected && !sendBuffer_.empty()) SendPending();
      break;
    case kNetAccept:
      if (state_ == sckListening) OnIncomingConnection();
      break;
    case kNetConnect:
      if (state_ == sckConnecting) OnConnected();
      break;
    case kNetClose:
      // A peer close acts once: the move to closing stops a repeat notification from raising
      // CloseSck again.
      if (state_ == sckConnected) {
        state_ = sckClosing;
        Raise(Events.CloseSck);
      }
      break;
    default:
      break;
  }
}

void CNetSocket::OnReadable() {
  if (protocol_ == sckTCPProtocol) {
    if (state_ != sckConnected) return;
    const size_t before = recvBuffer_.size();
    // Appends up to recvChunkSize_ bytes to recvBuffer_. DataArrival reports the whole buffered
    // count, so 10 bytes already held plus 6 new reports 16.
    const int32_t error = net_.Receive(socket_, recvChunkSize_, false, recvBuffer_);
    if (error != kNetOk && error != kNetWouldBlock) {
      ReportError(error, "RecvDataToBuffer");
      return;
    }
    if (recvBuffer_.size() > before) Raise(Events.DataArrival, static_cast<int32_t>(recvBuffer_.size()));
    return;
  }
  if (state_ != sckOpen) return;
  // GetData raises datagramsTaken_, so comparing against this snapshot shows whether the handler
  // took the datagram.
  const int32_t taken = datagramsTaken_;
  int32_t pending = 0;
  if (net_.PendingBytes(socket_, pending) == kNetOk && pending > 0) {
    // When the handler destroyed the object, it returns before touching socket_.
    if (!Raise(Events.DataArrival, pending)) return;
  }
  // A datagram the handler did not take is dropped, so that the next one is notified.
  std::string discarded;
  if (datagramsTaken_ == taken && socket_ != kNoSocket) net_.Receive(socket_, 1, false, discarded);
}

void CNetSocket::OnIncomingConnection() {
  NetHandle connection = kNoSocket;
  const int32_t error = net_.Accept(socket_, connection);
  if (error == kNetWouldBlock) return;  // the caller gave up before we got to it
  if (error != kNetOk) {
    ReportError(error, "PostSocket");
    return;
  }
  try {
    // If the context cannot record the new connection, the connection is closed and the failure is
    // reported, and no ConnectionRequest is raised.
    context_.RegisterAccept(connection);
  } catch (const RuntimeError& failure) {
    net_.Close(connection);
    ReportError(failure.Number(), "PostSocket");
    return;
  }
  // While the handler runs, the remote properties tell who is calling.
  const int32_t savedPort = remotePort_;
  // The listener's own remote properties are saved and restored only if it is still alive and
  // still listening after the handler, so an object that changed state in the handler keeps its
  // new values.
  std::string savedIP = remoteHostIP_;
  std::string savedHost = remoteHost_;
  remoteHost_.clear();
  NetAddress peer;
  if (net_.PeerAddress(connection, peer) == kNetOk) {
    remotePort_ = peer.port;
    remoteHostIP_ = peer.ip;
  }
  NetworkContext& context = context_;
  const bool alive = Raise(Events.ConnectionRequest, connection);
  if (alive && state_ == sckListening) {
    remotePort_ = savedPort;
    remoteHostIP_ = std::move(savedIP);
    remoteHost_ = std::move(savedHost);
  }
  context.CloseAccept(connection);  // unless someone accepted it
}

void CNetSocket::OnConnected() {
  // Addresses are read before the state becomes connected and Connect is raised, so the handler
  // already sees them.
  ReadAddresses();
  state_ = sckConnected;
  Raise(Events.Connect);
}

void CNetSocket::ReadAddresses() {
  NetAddress local;
  if (net_.LocalAddress(socket_, local) == kNetOk) {
    boundLocalPort_ = local.port;
    localIP_ = local.ip;
  }
  NetAddress peer;
  if (net_.PeerAddress(socket_, peer) == kNetOk) {
    remotePort_ = peer.port;
    remoteHostIP_ = peer.ip;
  }
}

// ---- Accepting

void CNetSocket::Accept(int32_t requestID) {
  if (state_ != sckClosed) Fail(kErrInvalidOperation, kTextInvalidOperation, "Accept");
  // Accept always makes the object TCP, and requestID is the handle passed to ConnectionRequest.
  protocol_ = sckTCPProtocol;
  socket_ = requestID;
  try {
    ProcessOptions();
  } catch (const RuntimeError&) {
    socket_ = kNoSocket;  // not ours to close
    throw;
  }
  // There are three cases. If the context holds a pending object for this handle, it is taken over
  // with its data. If the handle is unregistered, it is adopted directly. If another object owns
  // it, Accept is refused as a wrong state.
  if (std::unique_ptr<CNetSocket> holder = context_.TakeAccept(requestID)) {
    TakeOverPending(std::move(holder));
  } else if (!context_.IsSocketRegistered(requestID)) {
    // A connection nobody owns: its notifications already come (from the listener it was accepted on).
    acceptedHandle_ = true;
    state_ = sckConnected;
    ReadAddresses();
    context_.RegisterSocket(requestID, *this, false);
  } else {
    // The handle and chunk sizes are undone before throwing, so the object stays a plain closed
    // socket.
    socket_ = kNoSocket;
    sendChunkSize_ = 0;
    recvChunkSize_ = 0;
    Fail(kErrWrongState, kTextWrongState, "Accept");
  }
}

void CNetSocket::TakeOverPending(std::unique_ptr<CNetSocket> holder) {
  ReadAddresses();
  state_ = sckConnected;
  // Data that arrived before acceptance moves over, and the peer's close is read from the holder
  // before the holder is destroyed.
  recvBuffer_ = std::move(holder->recvBuffer_);
  const bool peerClosed = holder->state_ == sckClosing;
  context_.RegisterSocket(socket_, *this, false);
  holder.reset();
  // Buffered data is raised before the close, so the handler can read it first. If the handler
  // destroyed the object or closed it, the close is not raised.
  if (!recvBuffer_.empty() && !Raise(Events.DataArrival, static_cast<int32_t>(recvBuffer_.size()))) return;
  if (peerClosed && state_ == sckConnected) {
    state_ = sckClosing;
    Raise(Events.CloseSck);
  }
}

// ---- Sending

void CNetSocket::SendData(const NetValue& Data) {
  // UDP sends create and bind the socket on demand, then mark it open.
  if (protocol_ == sckUDPProtocol) {
    if (!SocketExists() || !BindInternal({}, {})) return;
    state_ = sckOpen;
  } else if (state_ != sckConnected) {
    Fail(kErrWrongState, kTextWrongState, "SendData");
  }
  const std::optional<std::string> bytes = std::visit(BytesVisitor{}, Data);
  if (!bytes) Fail(kErrUnsupportedType, kTextUnsupportedType, "SendData");
  // An empty payload sends nothing and raises no events.
  if (bytes->empty()) return;
  // Sending starts here only when the queue was empty. Otherwise a send is already waiting on a
  // write notification, and the new bytes join the queue behind it.
  const bool idle = sendBuffer_.empty();
  sendBuffer_ += *bytes;
  if (idle) SendPending();
}

void CNetSocket::SendPending() {
  if (protocol_ == sckTCPProtocol) {
    SendBufferedData();
  } else {
    SendBufferedDataUDP();
  }
}

void CNetSocket::SendBufferedData() {
  int64_t total = 0;
  size_t done = 0;  // sent in this run; dropped from the buffer once, when the run ends
  while (done < sendBuffer_.size()) {
    const size_t chunk =
        std::min(sendBuffer_.size() - done, static_cast<size_t>(std::max(sendChunkSize_, 1)));
    int32_t sent = 0;
    const int32_t error = net_.Send(socket_, std::string_view(sendBuffer_).substr(done, chunk), sent);
    if (error == kNetWouldBlock) {
      // The rest goes when the network has room again (a write notification).
      sendBuffer_.erase(0, done);
      if (total > 0) {
        Raise(Events.SendProgress, static_cast<int32_t>(total), static_cast<int32_t>(sendBuffer_.size()));
      }
      return;
    }
    if (error != kNetOk) {
      sendBuffer_.erase(0, done);
      ReportError(error, "SendBufferedData");
      return;
    }
    total += sent;
    // Advances by what was actually sent, which may be less than the chunk, so the rest of that
    // chunk is offered again.
    done += static_cast<size_t>(sent);
  }
  // Raises SendProgress with nothing remaining, then SendComplete, unless the first handler
  // destroyed the object.
  sendBuffer_.clear();
  if (!Raise(Events.SendProgress, static_cast<int32_t>(total), 0)) return;
  Raise(Events.SendComplete);
}

void CNetSocket::SendBufferedDataUDP() {
  // The whole queue goes out as one datagram, and the queue is empty whether or not the send
  // works.
  const std::string datagram = std::exchange(sendBuffer_, std::string());
  std::string address;
  if (net_.Resolve(remoteHost_, address) != kNetOk) {
    Fail(kErrBadArgument, kTextInvalidArgument, "SendBufferedDataUDP");
  }
  const int32_t error = net_.SendTo(socket_, datagram, address, remotePort_);
  // No write notification resends for UDP, since that needs the connected state, so kNetWouldBlock
  // is thrown to the caller.
  if (error == kNetWouldBlock) FailNet(error, "SendBufferedDataUDP");
  if (error != kNetOk) ReportError(error, "SendBufferedDataUDP");
}

// ---- Receiving

void CNetSocket::GetData(NetValue& Data, std::optional<int32_t> varType, std::optional<int32_t> maxLen) {
  RecvData(Data, varType, maxLen, true, "GetData");
}

void CNetSocket::PeekData(NetValue& Data, std::optional<int32_t> varType, std::optional<int32_t> maxLen) {
  RecvData(Data, varType, maxLen, false, "PeekData");
}

void CNetSocket::RecvData(NetValue& data, std::optional<int32_t> varType, std::optional<int32_t> maxLen,
                          bool take, const std::string& operation) {
  const bool udp = protocol_ == sckUDPProtocol;
  // TCP can be read when connected or on a handle adopted in Accept.
  const bool ready = udp ? state_ == sckOpen : state_ == sckConnected || acceptedHandle_;
  if (!ready) Fail(kErrWrongState, kTextWrongState, operation);
  if (maxLen && *maxLen < 0) Fail(kErrBadArgument, kTextBadArgument, operation);
  // Without varType, the variable's current alternative picks the read: a Data holding an int32_t
  // reads 4 bytes.
  const int32_t type = varType.value_or(VarTypeOf(data));
  const size_t limit = maxLen ? static_cast<size_t>(*maxLen) : std::string::npos;
  if (!udp) {
    const std::optional<size_t> used = ReadValue(type, recvBuffer_, limit, data);
    if (!used) Fail(kErrUnsupportedType, kTextUnsupportedType, operation);
    // Only GetData consumes; PeekData leaves recvBuffer_ as it was.
    if (take) recvBuffer_.erase(0, *used);
    return;
  }
  int32_t pending = 0;
  // With no datagram pending, Data is left unchanged and no error is raised.
  if (net_.PendingBytes(socket_, pending) != kNetOk || pending == 0) return;
  // A datagram longer than maxLen is refused before it is received, so it stays queued.
  if (maxLen && *maxLen < pending) FailNet(kNetMessageTooLong, operation);
  std::string datagram;
  const int32_t error = net_.Receive(socket_, pending, !take, datagram);
  if (error != kNetOk) FailNet(error, operation);
  // Counts taken datagrams so that OnReadable does not discard one a handler already took.
  if (take) ++datagramsTaken_;
  if (!ReadValue(type, datagram, limit, data)) Fail(kErrUnsupportedType, kTextUnsupportedType, operation);
}

// ---- Closing

void CNetSocket::CloseSck() {
  if (socket_ == kNoSocket) return;
  // If DestroySocket throws, the state is left as error and the resets below do not run.
  state_ = sckClosing;
  CancelResolutions();
  DestroySocket();
  boundLocalPort_ = 0;
  remoteHostIP_.clear();
  recvBuffer_.clear();
  sendBuffer_.clear();
  sendChunkSize_ = 0;
  recvChunkSize_ = 0;
  state_ = sckClosed;
}

void CNetSocket::CancelResolutions() {
  for (const int32_t lookup : pendingResolutions_) context_.CancelLookup(lookup);
  pendingResolutions_.clear();
}

void CNetSocket::DestroySocket() {
  // socket_ is cleared before the close, so even a failing close leaves the object holding no
  // handle.
  const NetHandle socket = std::exchange(socket_, kNoSocket);
  acceptedHandle_ = false;
  context_.UnregisterSocket(socket, *this);
  const int32_t error = net_.Close(socket);
  if (error != kNetOk) {
    state_ = sckError;
    FailNet(error, "DestroySocket");
  }
}

// Closes any socket not already closed, including one left in the error state that still holds a
// handle.
void CloseUnlessClosed(CNetSocket& socket) {
  if (socket.State() != sckClosed) socket.CloseSck();
}

}  // namespace gv
