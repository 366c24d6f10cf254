// The socket object on real loopback sockets, driven by the real message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/online/NetSocket.h"
#include "game/online/SocketErrors.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/PosixNetwork.h"
#include "rules/RuntimeError.h"
#include "support/PumpUntil.h"

namespace gv {
namespace {

using namespace std::chrono_literals;

struct ErrorSeen {
  int16_t number;
  std::string description;
  int32_t sCode;
  std::string source;
  std::string helpFile;
  int32_t helpContext;
  bool cancelDisplay;
};

// Records the events of one socket object as lines, in order.
struct EventLog {
  std::vector<std::string> lines;
  std::vector<ErrorSeen> errors;
  std::vector<std::pair<int32_t, int32_t>> progress;

  // Replaces every event handler on the socket, so a test that wants its own handler for one event
  // must set it after Attach, as the close and arrival tests do; handlers set before Attach are
  // lost.
  void Attach(CNetSocket& socket) {
    socket.Events.CloseSck = [this] { lines.push_back("CloseSck"); };
    socket.Events.Connect = [this] { lines.push_back("Connect"); };
    socket.Events.ConnectionRequest = [this](int32_t id) {
      lines.push_back("ConnectionRequest " + std::to_string(id));
    };
    socket.Events.DataArrival = [this](int32_t total) {
      lines.push_back("DataArrival " + std::to_string(total));
    };
    // Copies all of the Error arguments and logs the number. cancelDisplay is left as the socket
    // passed it, so whatever value the socket starts with decides whether ShowError runs
    // afterwards.
    socket.Events.Error = [this](int16_t number, const std::string& description, int32_t sCode,
                                 const std::string& source, const std::string& helpFile, int32_t helpContext,
                                 bool& cancelDisplay) {
      errors.push_back({number, description, sCode, source, helpFile, helpContext, cancelDisplay});
      lines.push_back("Error " + std::to_string(number));
    };
    socket.Events.SendComplete = [this] { lines.push_back("SendComplete"); };
    socket.Events.SendProgress = [this](int32_t sent, int32_t remaining) {
      progress.emplace_back(sent, remaining);
    };
  }
  // Looks for an exact line, so "DataArrival 16" matches only when an arrival reported a total of
  // exactly 16.
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// Reads the buffered bytes as text: GetData consumes them, while PeekData leaves them for a later
// read. The NetValue is seeded with a string, and std::get throws std::bad_variant_access if the
// call left another alternative in it.
std::string Text(CNetSocket& socket, bool take = true) {
  NetValue data = std::string();
  if (take) {
    socket.GetData(data);
  } else {
    socket.PeekData(data);
  }
  return std::get<std::string>(data);
}

class NetSocketTest : public ::testing::Test {
 protected:
  // Each test gets its own GLib main context, so sources left over by one test cannot fire in the
  // next. context_ is declared before loop, so it is already set when loop is built from it. The
  // destructor drops the reference that g_main_context_new returned.
  NetSocketTest() : context_(g_main_context_new()), loop(context_) {}
  ~NetSocketTest() override { g_main_context_unref(context_); }

  // Runs the loop until done returns true or limit has passed. Tests assert on the result, so a
  // condition that never comes true fails the test instead of hanging it.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return test::PumpUntil(loop, done, limit);
  }
  void RunFor(std::chrono::milliseconds time) {
    // A condition that is never met makes the loop run for the whole time, so late events either
    // arrive or are shown not to.
    PumpUntil([] { return false; }, time);
  }

  // A listener on a free loopback port that accepts the first caller the way the game does.
  int32_t ListenAndAccept(CNetSocket& server) {
    // Closing the listener before Accept frees its listening handle, so the same object carries
    // the accepted connection from then on.
    server.Events.ConnectionRequest = [&server](int32_t requestID) {
      server.CloseSck();
      server.Accept(requestID);
    };
    server.Listen();
    // LocalPort reports the port Listen actually bound, which the client then connects to.
    return server.LocalPort();
  }

  // A client and a server connected to each other over loopback.
  void ConnectPair(CNetSocket& client, CNetSocket& server) {
    const int32_t port = ListenAndAccept(server);
    client.Connect("127.0.0.1", port);
    // Both sides must reach sckConnected: the client through its Connect event, the server once
    // Accept in the handler above has run.
    ASSERT_TRUE(PumpUntil([&] { return client.State() == sckConnected && server.State() == sckConnected; }));
  }

  // A port on which nothing listens.
  int32_t UnusedPort() {
    // Binding to port 0 lets the system pick a free port. The probe is destroyed on return, so the
    // port is known but nothing is bound to it.
    CNetSocket probe(sockets);
    probe.Bind(0);
    return probe.LocalPort();  // closed again when the probe goes
  }

  GMainContext* context_;
  GlibLoop loop;
  // Construction follows declaration order: the loop needs the context, the network needs the
  // loop, and sockets needs the network.
  PosixNetwork network{loop};
  NetworkContext sockets{network};
};

class ConnectByHost : public NetSocketTest,
                      public ::testing::WithParamInterface<std::pair<const char*, SocketState>> {};

TEST_P(ConnectByHost, ConnectsAcceptsAndCarriesDataBothWays) {
  // stateAfterConnect is the state right after Connect returns, before any pumping: sckConnecting
  // for a dotted address, sckResolvingHost for a name that must be looked up first.
  const auto [host, stateAfterConnect] = GetParam();
  CNetSocket server(sockets);
  CNetSocket client(sockets);
  EventLog serverEvents;
  EventLog clientEvents;
  clientEvents.Attach(client);
  serverEvents.Attach(server);
  std::string callerIP;
  int32_t callerPort = 0;
  // Replaces the handler that Attach set. It reads the caller's address and port while the request
  // is still pending; a later test shows RemoteHostIP is empty again once the request is over.
  server.Events.ConnectionRequest = [&](int32_t requestID) {
    serverEvents.lines.push_back("ConnectionRequest");
    callerIP = server.RemoteHostIP();
    callerPort = server.RemotePort();
    server.CloseSck();
    server.Accept(requestID);
  };
  server.Listen();
  const int32_t port = server.LocalPort();
  ASSERT_GT(port, 0);
  EXPECT_EQ(server.State(), sckListening);

  client.Connect(host, port);
  EXPECT_EQ(client.State(), stateAfterConnect);
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckConnected && server.State() == sckConnected; }));

  // Exactly one event on each side. The server's line comes from the handler above, not from
  // EventLog.
  EXPECT_EQ(clientEvents.lines, std::vector<std::string>{"Connect"});
  EXPECT_EQ(serverEvents.lines, std::vector<std::string>{"ConnectionRequest"});
  EXPECT_EQ(callerIP, "127.0.0.1");
  // The server's remote port is the client's local port, which the system chose for the outgoing
  // connection.
  EXPECT_EQ(callerPort, client.LocalPort());
  EXPECT_EQ(client.RemoteHostIP(), "127.0.0.1");
  EXPECT_EQ(client.RemotePort(), port);
  EXPECT_EQ(client.LocalIP(), "127.0.0.1");
  EXPECT_EQ(server.RemotePort(), client.LocalPort());

  // Two sends in a row travel as one stream: the wire keeps no boundaries.
  client.SendData(std::string("UserTyping"));
  client.SendData(std::string("hit"));
  // 10 + 3 = 13 bytes. Waiting for all 13 keeps the reads below from seeing only part of the
  // stream.
  ASSERT_TRUE(PumpUntil([&] { return server.BytesReceived() == 13; }));
  // Peek and then Get return the same text, and only Get empties the buffer, so BytesReceived
  // drops from 13 to 0.
  EXPECT_EQ(Text(server, false), "UserTypinghit");
  EXPECT_EQ(Text(server), "UserTypinghit");
  EXPECT_EQ(server.BytesReceived(), 0);

  server.SendData(std::string("ivonne abdi:true"));
  ASSERT_TRUE(PumpUntil([&] { return client.BytesReceived() == 16; }));
  EXPECT_EQ(Text(client), "ivonne abdi:true");
  // DataArrival carries the buffered total, so the last arrival reads 16 even if the bytes came in
  // more than one piece.
  EXPECT_TRUE(clientEvents.Has("DataArrival 16"));
  EXPECT_TRUE(clientEvents.errors.empty());
  EXPECT_TRUE(serverEvents.errors.empty());
}

// Instances are named DottedAndName/0 and /1. Each pair holds the host and the state expected
// right after Connect.
INSTANTIATE_TEST_SUITE_P(DottedAndName, ConnectByHost,
                         ::testing::Values(std::make_pair("127.0.0.1", sckConnecting),
                                           std::make_pair("localhost", sckResolvingHost)));

TEST_F(NetSocketTest, SendLargerThanTheSocketBufferArrivesWholeAndInOrder) {
  CNetSocket server(sockets);
  CNetSocket client(sockets);
  ConnectPair(client, server);
  EventLog events;
  events.Attach(client);
  std::string received;
  // Draining on every arrival keeps the receive buffer small and appends the pieces in arrival
  // order.
  server.Events.DataArrival = [&](int32_t) { received += Text(server); };

  // 16 << 20 = 16,777,216 bytes, far more than a socket buffer takes at once, so SendData cannot
  // write it all immediately.
  std::string payload(16 << 20, '\0');
  // The byte depends on the position and changes every 4096 bytes, so a lost, repeated or swapped
  // block makes the final comparison fail.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 + i / 4096);
  client.SendData(payload);
  // SendProgress is raised inside SendData for the part written at once, before any pumping, and
  // its remaining count shows bytes still queued.
  ASSERT_FALSE(events.progress.empty());
  EXPECT_GT(events.progress.front().second, 0) << "the first send should not have fitted";
  client.SendData(std::string("tail"));  // waits behind the rest
  // Loopback transfer of 16 MB gets a 60 s limit.
  ASSERT_TRUE(PumpUntil([&] { return received.size() >= payload.size() + 4; }, 60s));

  EXPECT_TRUE(received == payload + "tail") << "bytes lost or out of order";
  int64_t total = 0;
  // The sent counts over all progress events must add up to the payload plus 4, so every byte is
  // reported exactly once. A single SendComplete covers both sends.
  for (const auto& [sent, remaining] : events.progress) total += sent;
  EXPECT_EQ(total, static_cast<int64_t>(payload.size() + 4));
  EXPECT_EQ(events.progress.back().second, 0);
  EXPECT_EQ(events.lines, std::vector<std::string>{"SendComplete"});
}

TEST_F(NetSocketTest, PeerCloseComesAfterTheLastDataAndLeavesTheSocketClosing) {
  CNetSocket server(sockets);
  CNetSocket client(sockets);
  ConnectPair(client, server);
  EventLog events;
  events.Attach(client);
  std::string received;
  // Replaces Attach's DataArrival so the handler both logs the arrival and drains the buffer.
  client.Events.DataArrival = [&](int32_t) {
    events.lines.push_back("DataArrival");
    received += Text(client);
  };

  // Sending and closing at once: the server goes to sckClosed immediately, yet the client must
  // still get the bytes before it sees the close.
  server.SendData(std::string("disconnect"));
  server.CloseSck();
  EXPECT_EQ(server.State(), sckClosed);
  // A close from the peer leaves the client in sckClosing. It reaches sckClosed only when it calls
  // CloseSck itself, which also releases its handle.
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckClosing; }));
  EXPECT_EQ(events.lines, (std::vector<std::string>{"DataArrival", "CloseSck"}));
  EXPECT_EQ(received, "disconnect");
  client.CloseSck();
  EXPECT_EQ(client.State(), sckClosed);
  EXPECT_EQ(client.SocketHandle(), kNoSocket);
}

TEST_F(NetSocketTest, RefusedConnectionIsReportedThroughTheErrorEvent) {
  const int32_t port = UnusedPort();
  CNetSocket client(sockets);
  EventLog events;
  events.Attach(client);
  std::vector<std::string> shown;
  // ShowError is the hook that shows an error box for any socket in this context; here it records
  // "source: description" instead.
  sockets.ShowError = [&](const std::string& description, const std::string& source) {
    shown.push_back(source + ": " + description);
  };

  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckError; }));
  ASSERT_EQ(events.errors.size(), 1u);
  const ErrorSeen& error = events.errors.front();
  // 10061 is the number ErrorFromErrno gives ECONNREFUSED, and its text comes from ErrorText, as
  // the last two tests check.
  EXPECT_EQ(error.number, 10061);
  EXPECT_EQ(error.description, "Connection refused.");
  EXPECT_EQ(error.source, "CNetSocket.PostSocket");
  EXPECT_EQ(error.sCode, 0);
  EXPECT_EQ(error.helpFile, "");
  EXPECT_EQ(error.helpContext, 0);
  // cancelDisplay reaches the handler as true, so no box is shown unless a handler clears it.
  EXPECT_TRUE(error.cancelDisplay);
  EXPECT_TRUE(shown.empty()) << "nothing is shown unless the handler asks";

  // From sckError only CloseSck leads on; a handler that clears CancelDisplay gets the box.
  client.CloseSck();
  EXPECT_EQ(client.State(), sckClosed);
  // This handler replaces Attach's, so events.errors stops growing. Clearing cancelDisplay makes
  // the socket call ShowError once, with the source and description joined by ": ".
  client.Events.Error = [](int16_t, const std::string&, int32_t, const std::string&, const std::string&,
                           int32_t, bool& cancelDisplay) { cancelDisplay = false; };
  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckError; }));
  EXPECT_EQ(shown, std::vector<std::string>{"CNetSocket.PostSocket: Connection refused."});
}

TEST_F(NetSocketTest, CallsThatCannotBeDoneRaiseRunTimeErrors) {
  CNetSocket listener(sockets);
  listener.Listen();
  CNetSocket fresh(sockets);
  // Each case is a call that must throw RuntimeError with exactly this number, text and source.
  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t number;
    const char* description;
    const char* source;
  };
  const char* kRange =
      "The argument passed to a function was not in the correct format or in the specified range.";
  const char* kState = "Invalid operation at current state";
  // Connect rejects ports 0 and 65536, and a port string that is no number is a type error. Calls
  // that change a listening socket are state errors, and sending or reading before a connection
  // exists is 40006. An unresolvable Bind address reports CNetSocket.BindInternal as its source.
  const Case cases[] = {
      {"connect to port 0", [&] { fresh.Connect("127.0.0.1", 0); }, 40014, kRange, "CNetSocket.Connect"},
      {"connect to port 65536", [&] { fresh.Connect("127.0.0.1", 65536); }, 40014, kRange,
       "CNetSocket.Connect"},
      {"connect to a port that is no number", [&] { fresh.Connect("127.0.0.1", std::string("six")); }, 40018,
       "Unsupported variant type.", "CNetSocket.Connect"},
      {"connect while listening", [&] { listener.Connect("127.0.0.1", 6000); }, 40020, kState,
       "CNetSocket.Connect"},
      {"send before connecting", [&] { fresh.SendData(std::string("hit")); }, 40006,
       "Wrong protocol or connection state for the requested transaction or request", "CNetSocket.SendData"},
      {"read before connecting", [&] { Text(fresh); }, 40006,
       "Wrong protocol or connection state for the requested transaction or request", "CNetSocket.GetData"},
      {"remote port out of range", [&] { fresh.SetRemotePort(-1); }, 40014, kRange, "CNetSocket.RemotePort"},
      {"remote port while listening", [&] { listener.SetRemotePort(6000); }, 40020, kState,
       "CNetSocket.RemotePort"},
      {"remote host while listening", [&] { listener.SetRemoteHost("x"); }, 40020, kState,
       "CNetSocket.RemoteHost"},
      {"local port while listening", [&] { listener.SetLocalPort(1); }, 40020, kState,
       "CNetSocket.LocalPort"},
      {"local port out of range", [&] { fresh.SetLocalPort(70000); }, 40014, kRange, "CNetSocket.LocalPort"},
      {"protocol while listening", [&] { listener.SetProtocol(sckUDPProtocol); }, 40020, kState,
       "CNetSocket.Protocol"},
      {"bind while listening", [&] { listener.Bind(); }, 40020, kState, "CNetSocket.Bind"},
      {"bind to an address that does not resolve",
       [&] { fresh.Bind(0, std::string("no-such-host.invalid")); }, 40014, "Invalid argument",
       "CNetSocket.BindInternal"},
      {"accept while listening", [&] { listener.Accept(3); }, 40020, kState, "CNetSocket.Accept"},
  };
  // A call that returns normally records a failure and the loop goes on. An exception of another
  // type escapes the loop and gtest fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error raised";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), c.number);
      EXPECT_STREQ(error.what(), c.description);
      EXPECT_EQ(error.Source(), c.source);
    }
  }
  // None of the rejected calls changed a state: fresh is still closed and listener is still
  // listening.
  EXPECT_EQ(fresh.State(), sckClosed);
  EXPECT_EQ(listener.State(), sckListening);
  fresh.SetRemotePort(0);  // allowed, though Connect refuses it
  EXPECT_EQ(fresh.RemotePort(), 0);
}

TEST_F(NetSocketTest, ConnectionRequestNobodyAcceptsIsClosedAndTheListenerListensOn) {
  CNetSocket server(sockets);
  CNetSocket client(sockets);
  EventLog clientEvents;
  clientEvents.Attach(client);
  bool asked = false;
  // This handler neither accepts nor closes, so the waiting connection is dropped once the event
  // returns.
  server.Events.ConnectionRequest = [&](int32_t) { asked = true; };
  server.Listen();
  const int32_t port = server.LocalPort();
  client.Connect("127.0.0.1", port);
  // The connection completes before the server's event runs, so the client sees Connect first and
  // then the close, which leaves it in sckClosing.
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckClosing; }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(server.State(), sckListening);
  EXPECT_EQ(server.LocalPort(), port);
  EXPECT_EQ(server.RemoteHostIP(), "") << "the caller's address is shown only during the request";
  EXPECT_EQ(clientEvents.lines, (std::vector<std::string>{"Connect", "CloseSck"}));
  EXPECT_EQ(sockets.LiveSockets(), 2) << "the pending connection's holder is gone";
}

// The game's host shows a box while the request waits: data and even the caller's close that come in
// meanwhile are handed over by Accept.
TEST_F(NetSocketTest, AcceptHandsOverWhatArrivedWhileTheRequestWaited) {
  // Runs twice: once with the caller still connected, once with the caller closed before Accept.
  for (const bool callerCloses : {false, true}) {
    SCOPED_TRACE(callerCloses ? "caller closes" : "caller stays");
    CNetSocket server(sockets);
    CNetSocket client(sockets);
    EventLog serverEvents;
    serverEvents.Attach(server);
    // The client sends its 22-byte message as soon as it connects, and may close at once, all
    // before the server accepts.
    client.Events.Connect = [&] {
      client.SendData(std::string("abba zorro adams:false"));
      if (callerCloses) client.CloseSck();
    };
    bool accepting = false;
    server.Events.ConnectionRequest = [&](int32_t requestID) {
      // Pumps the loop again from inside the event while the request waits, as a modal box would.
      // Data and a close for the waiting connection must be held back until Accept.
      PumpUntil([&] { return client.State() == (callerCloses ? sckClosed : sckConnected); });
      RunFor(300ms);  // as a box would, while the player reads it
      server.CloseSck();
      // accepting marks arrivals raised from inside Accept. The expected line "during Accept: 22"
      // shows that all the held bytes come out of Accept as one arrival.
      accepting = true;
      server.Accept(requestID);
      accepting = false;
    };
    std::string received;
    server.Events.DataArrival = [&](int32_t total) {
      serverEvents.lines.push_back(std::string(accepting ? "during Accept: " : "") + std::to_string(total));
      received += Text(server);
    };
    server.Listen();
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(
        PumpUntil([&] { return received.size() == 22 && (!callerCloses || server.State() == sckClosing); }));
    std::vector<std::string> expected{"during Accept: 22"};
    // When the caller closed, the held close follows the data, which leaves the server in
    // sckClosing.
    if (callerCloses) expected.push_back("CloseSck");
    EXPECT_EQ(serverEvents.lines, expected);
    EXPECT_EQ(received, "abba zorro adams:false");
  }
}

TEST_F(NetSocketTest, CloseSckCancelsAHostLookup) {
  CNetSocket server(sockets);
  bool called = false;
  server.Events.ConnectionRequest = [&](int32_t) { called = true; };
  server.Listen();
  CNetSocket client(sockets);
  EventLog events;
  events.Attach(client);
  client.Connect("localhost", server.LocalPort());
  // "localhost" must be looked up first, so the socket is still resolving when CloseSck runs.
  ASSERT_EQ(client.State(), sckResolvingHost);
  client.CloseSck();
  EXPECT_EQ(client.State(), sckClosed);
  {
    auto dropped = std::make_unique<CNetSocket>(sockets);  // goes while its lookup runs
    dropped->Connect("localhost", server.LocalPort());
  }
  // A full second gives any lookup time to finish. Neither the closed socket nor the destroyed one
  // may go on to connect, so there are no client events and the listener gets no request.
  RunFor(1s);
  EXPECT_TRUE(events.lines.empty());
  EXPECT_EQ(client.State(), sckClosed);
  EXPECT_FALSE(called);
}

TEST_F(NetSocketTest, FailedLookupIsReportedThroughTheErrorEvent) {
  CNetSocket client(sockets);
  EventLog events;
  events.Attach(client);
  client.Connect("no-such-host.invalid", 6000);
  // A name under the reserved .invalid domain never resolves; the resolver gets up to 30 s to give
  // up.
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckError; }, 30s));
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_EQ(events.errors.front().number, 11001);
  EXPECT_EQ(events.errors.front().description, "Host not found.");
  // The error comes from CNetSocket.ConnectToIP, the step after the lookup, and not from Connect
  // itself.
  EXPECT_EQ(events.errors.front().source, "CNetSocket.ConnectToIP");
}

TEST_F(NetSocketTest, ASocketMayBeDestroyedInsideItsOwnEvents) {
  auto server = std::make_unique<CNetSocket>(sockets);
  CNetSocket client(sockets);
  ConnectPair(client, *server);
  int arrivals = 0;
  server->Events.DataArrival = [&](int32_t) {
    ++arrivals;
    // The server is destroyed from inside its own DataArrival handler. Once the handler returns,
    // the socket must not touch itself again.
    server.reset();
  };
  client.SendData(std::string("hit"));
  ASSERT_TRUE(PumpUntil([&] { return !server; }));
  // The connection went with the object: the client sees the close, nothing reaches the dead object.
  ASSERT_TRUE(PumpUntil([&] { return client.State() == sckClosing; }));
  // Only one arrival happened, even though the connection closed afterwards.
  EXPECT_EQ(arrivals, 1);

  auto refused = std::make_unique<CNetSocket>(sockets);
  refused->Events.Error = [&](int16_t, const std::string&, int32_t, const std::string&, const std::string&,
                              int32_t, bool&) { refused.reset(); };
  refused->Connect("127.0.0.1", UnusedPort());
  ASSERT_TRUE(PumpUntil([&] { return !refused; }));
  // Only the client is left, so neither destroyed socket is still counted.
  EXPECT_EQ(sockets.LiveSockets(), 1);
}

TEST_F(NetSocketTest, UdpSendsOneDatagramPerSendData) {
  CNetSocket receiver(sockets);
  // The protocol is set before Bind. Binding UDP to an address leaves the socket sckOpen, with no
  // connection.
  receiver.SetProtocol(sckUDPProtocol);
  receiver.Bind(0, std::string("127.0.0.1"));
  EXPECT_EQ(receiver.State(), sckOpen);
  std::vector<std::string> datagrams;
  receiver.Events.DataArrival = [&](int32_t total) {
    // Each DataArrival carries one whole datagram whose size equals the total, and Text empties
    // the buffer before the next one.
    EXPECT_EQ(receiver.BytesReceived(), total);
    datagrams.push_back(Text(receiver));
  };
  CNetSocket sender(sockets);
  sender.SetProtocol(sckUDPProtocol);
  // A UDP sender needs only the remote host and port. SendData opens it without Connect, leaving
  // it sckOpen.
  sender.SetRemoteHost("127.0.0.1");
  sender.SetRemotePort(receiver.LocalPort());
  sender.SendData(std::string("ping"));
  sender.SendData(std::string("pong"));
  EXPECT_EQ(sender.State(), sckOpen);
  ASSERT_TRUE(PumpUntil([&] { return datagrams.size() == 2; }));
  // Two sends arrive as two datagrams, unlike the TCP test where two sends ran together into one
  // stream.
  EXPECT_EQ(datagrams, (std::vector<std::string>{"ping", "pong"}));
}

// Numbers without a text, including 0 and 10000, fall back to "Unknown error."
TEST(SocketErrorTextTest, KnownNumbersHaveTheirTextAndOthersAreUnknown) {
  EXPECT_EQ(ErrorText(10061), "Connection refused.");
  EXPECT_EQ(ErrorText(10035), "Resource temporarily unavailable.");
  EXPECT_EQ(ErrorText(11004), "Valid name, no data record of requested type.");
  EXPECT_EQ(ErrorText(10000), "Unknown error.");
  EXPECT_EQ(ErrorText(0), "Unknown error.");
}

// errno values become Windows Sockets numbers. An errno with no mapping, here ENOSYS, gives 10000,
// which ErrorText reports as unknown.
TEST(PosixErrorMappingTest, LinuxErrorsBecomeWindowsSocketsNumbers) {
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(ECONNREFUSED), 10061);
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(EAGAIN), 10035);
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(ECONNRESET), 10054);
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(EADDRINUSE), 10048);
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(EPIPE), 10058);
  EXPECT_EQ(PosixNetwork::ErrorFromErrno(ENOSYS), 10000);
}

}  // namespace
}  // namespace gv
