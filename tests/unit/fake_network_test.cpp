// The in-memory network behind the game's online tests, checked through the socket object, and the
// value types the socket object converts (easiest to see on the bytes a scripted peer receives).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/online/NetSocket.h"
#include "game/online/SocketErrors.h"
#include "rules/RuntimeError.h"
#include "support/FakeLoop.h"
#include "support/FakeNetwork.h"

namespace gv::test {
namespace {

// Members are built in declaration order, so the loop exists before the network that is given it,
// and the network before the socket context built on it; destruction runs the other way, so the
// context goes first.
class FakeNetworkTest : public ::testing::Test {
 protected:
  // Runs every notification that is due.
  void Settle() {
    while (loop.PendingPosts() > 0) loop.Pump(false);
  }

  // A socket connected to a peer the test plays at 10.1.1.1:6000; returns that connection's handle.
  NetHandle ConnectToScriptedPeer(CNetSocket& socket) {
    network.AcceptAt("10.1.1.1", 6000);
    socket.Connect("10.1.1.1", 6000);
    // The connect completes through posted notifications, so the state reads sckConnected only
    // after they have run.
    Settle();
    EXPECT_EQ(socket.State(), sckConnected);
    // The returned handle is the network's end of this connection, which TakeSent, Arrive,
    // SetSendRoom and CloseFromPeer take.
    return network.ConnectedTo("10.1.1.1", 6000);
  }

  // GetData with no type or length returns everything waiting as a string, as the read of "rest"
  // in the value test shows; std::get throws std::bad_variant_access if another alternative comes
  // back.
  std::string Read(CNetSocket& socket) {
    NetValue data;
    socket.GetData(data);
    return std::get<std::string>(data);
  }

  FakeLoop loop;
  FakeNetwork network{loop};
  NetworkContext sockets{network};
};

TEST_F(FakeNetworkTest, HostAndJoinerInOneNetworkPlayTheHandshake) {
  // The name resolves to the machine's own address, so both ends are on one machine and the joiner
  // first reports sckResolvingHost.
  network.AddHost("host.example", network.machineAddress);
  CNetSocket host(sockets);
  CNetSocket joiner(sockets);
  std::vector<std::string> hostSaw;
  std::vector<std::string> joinerSaw;
  // The request arrives on the listening socket, which leaves its listening state and accepts on
  // the same object; that object then carries the connection.
  host.Events.ConnectionRequest = [&](int32_t requestID) {
    hostSaw.push_back("request from " + host.RemoteHostIP());
    host.CloseSck();
    host.Accept(requestID);
  };
  host.Events.DataArrival = [&](int32_t) {
    const std::string text = Read(host);
    hostSaw.push_back(text);
    // Replying only to messages other than "startgame" ends the exchange: the joiner answers every
    // arrival with "startgame", so the host sees three messages and the joiner one.
    if (text != "startgame") host.SendData(std::string("ivonne abdi:true"));
  };
  // The joiner's first message goes out from its Connect event, after the host has accepted.
  joiner.Events.Connect = [&] { joiner.SendData(std::string("abba zorro adams:false")); };
  joiner.Events.DataArrival = [&](int32_t) {
    joinerSaw.push_back(Read(joiner));
    joiner.SendData(std::string("startgame"));
  };
  joiner.Events.CloseSck = [&] { joinerSaw.push_back("closed"); };

  host.SetLocalPort(6000);
  host.Listen();
  joiner.Connect("host.example", 6000);
  EXPECT_EQ(joiner.State(), sckResolvingHost);
  // One Settle runs resolution, connection, acceptance and the whole exchange, because each step
  // posts the next.
  Settle();

  EXPECT_EQ(hostSaw, (std::vector<std::string>{"request from " + network.machineAddress,
                                               "abba zorro adams:false", "startgame"}));
  EXPECT_EQ(joinerSaw, std::vector<std::string>{"ivonne abdi:true"});
  // Each end's remote port is the other end's local port.
  EXPECT_EQ(host.RemotePort(), joiner.LocalPort());
  host.CloseSck();
  Settle();
  // The host closing puts the joiner in sckClosing and fires its CloseSck event.
  EXPECT_EQ(joiner.State(), sckClosing);
  EXPECT_EQ(joinerSaw.back(), "closed");
}

TEST_F(FakeNetworkTest, AScriptedPeerSeesWhatWasSentAndDeliversInChosenChunks) {
  CNetSocket socket(sockets);
  std::vector<std::string> seen;
  socket.Events.DataArrival = [&](int32_t total) {
    seen.push_back(std::to_string(total) + " " + Read(socket));
  };
  socket.Events.CloseSck = [&] { seen.push_back("closed"); };
  const NetHandle peer = ConnectToScriptedPeer(socket);
  ASSERT_NE(peer, kNoSocket);

  // Two sends reach the peer as one run of bytes, "hithealth:75", with no boundary between them.
  socket.SendData(std::string("hit"));
  socket.SendData(std::string("health:75"));
  EXPECT_EQ(network.TakeSent(peer), "hithealth:75");
  // Each chunk settled on its own raises its own DataArrival with the byte count then waiting: 2
  // for "mi", then 2 for "ss".
  network.Arrive(peer, "mi");
  Settle();
  network.Arrive(peer, "ss");
  // The close is queued right after "ss" and before settling, yet the data event still comes first
  // and "closed" last.
  network.CloseFromPeer(peer);
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"2 mi", "2 ss", "closed"}));
  EXPECT_EQ(socket.State(), sckClosing);
}

TEST_F(FakeNetworkTest, AScriptedPeerCallsAListeningHost) {
  CNetSocket host(sockets);
  std::vector<std::string> seen;
  host.Events.ConnectionRequest = [&](int32_t requestID) {
    seen.push_back("request from " + host.RemoteHostIP() + ":" + std::to_string(host.RemotePort()));
    host.CloseSck();
    host.Accept(requestID);
  };
  host.Events.DataArrival = [&](int32_t) { seen.push_back(Read(host)); };
  host.SetLocalPort(6000);
  host.Listen();
  const NetHandle caller = network.CallIn(6000, {"10.1.1.1", 50000});
  // Bytes that arrive before the host settles and accepts are delivered after the request event,
  // once the connection exists.
  network.Arrive(caller, "abba zorro adams:false");
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"request from 10.1.1.1:50000", "abba zorro adams:false"}));
  // After Accept the host socket carries the caller's handle, so its sends reach the caller.
  EXPECT_EQ(host.SocketHandle(), caller);
  host.SendData(std::string("ivonne abdi:true"));
  EXPECT_EQ(network.TakeSent(caller), "ivonne abdi:true");
}

TEST_F(FakeNetworkTest, AnAddressNobodyTakesRefusesAndAnUnknownNameIsNotFound) {
  struct Case {
    const char* host;
    int16_t number;
    const char* source;
  };
  // A numeric address with no taker fails with 10061 from CNetSocket.PostSocket; a name the
  // network doesn't know fails with 11001 from CNetSocket.ConnectToIP.
  for (const Case& c : {Case{"10.9.9.9", 10061, "CNetSocket.PostSocket"},
                        Case{"nowhere.example", 11001, "CNetSocket.ConnectToIP"}}) {
    SCOPED_TRACE(c.host);
    CNetSocket socket(sockets);
    std::vector<std::string> errors;
    socket.Events.Error = [&](int16_t number, const std::string& description, int32_t,
                              const std::string& source, const std::string&, int32_t, bool&) {
      errors.push_back(std::to_string(number) + " " + description + " " + source);
    };
    // Both failures come through the Error event after settling; Connect itself raises nothing
    // here.
    socket.Connect(c.host, 6000);
    Settle();
    EXPECT_EQ(socket.State(), sckError);
    // Exactly one Error event per failure, its text taken from ErrorText for the same number.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), std::to_string(c.number) + " " + ErrorText(c.number) + " " + c.source);
  }
}

TEST_F(FakeNetworkTest, ASendThatDoesNotFitWaitsForRoomAndReportsProgress) {
  CNetSocket socket(sockets);
  std::vector<std::string> events;
  socket.Events.SendProgress = [&](int32_t sent, int32_t left) {
    events.push_back("progress " + std::to_string(sent) + " " + std::to_string(left));
  };
  socket.Events.SendComplete = [&] { events.push_back("complete"); };
  const NetHandle peer = ConnectToScriptedPeer(socket);

  // Only 4 bytes fit, so "rest" of the 8-byte "restore#" goes out at once, and progress reports 4
  // sent and 4 left.
  network.SetSendRoom(peer, 4);
  socket.SendData(std::string("restore#"));
  socket.SendData(std::string("12#3"));  // queued behind the rest
  // The queued second send raises no progress event of its own yet.
  EXPECT_EQ(events, std::vector<std::string>{"progress 4 4"});
  EXPECT_EQ(network.TakeSent(peer), "rest");
  // -1 lifts the limit; settling sends the held "ore#" and all of "12#3", reported as 8 sent and 0
  // left, then one SendComplete for both sends.
  network.SetSendRoom(peer, -1);
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"progress 4 4", "progress 8 0", "complete"}));
  EXPECT_EQ(network.TakeSent(peer), "ore#12#3");
}

TEST_F(FakeNetworkTest, ClosingAndDestroyingReleaseEverySocket) {
  {
    CNetSocket host(sockets);
    host.Events.ConnectionRequest = [&](int32_t) {};  // never accepted: the caller is hung up on
    // Listen without SetLocalPort still gets a port, which the joiner reads back through
    // LocalPort.
    host.Listen();
    CNetSocket joiner(sockets);
    joiner.Connect("127.0.0.1", host.LocalPort());
    Settle();
    EXPECT_EQ(joiner.State(), sckClosing);
    // Two sockets are open, the host's listening one and the joiner's, even though the joiner's
    // connection was hung up.
    EXPECT_EQ(network.OpenSockets(), 2u);
    joiner.CloseSck();
    // CloseSck releases the joiner's socket at once, without settling.
    EXPECT_EQ(network.OpenSockets(), 1u);
  }
  // Leaving the scope destroys the host, which releases its listening socket; the context then
  // counts no live socket objects.
  EXPECT_EQ(network.OpenSockets(), 0u);
  EXPECT_EQ(sockets.LiveSockets(), 0);
}

// Each value type as SendData puts it on the wire, and as GetData reads it back.
TEST_F(FakeNetworkTest, ValueTypesConvertToAndFromBytes) {
  struct Case {
    const char* name;
    NetValue value;
    int32_t varType;
    std::string bytes;
  };
  const Case cases[] = {
      {"Byte", uint8_t{0xAB}, vbByte, "\xAB"},
      {"Integer", int16_t{-2}, vbInteger, std::string("\xFE\xFF", 2)},
      {"Long", int32_t{0x01020304}, vbLong, "\x04\x03\x02\x01"},
      {"Single", 1.0f, vbSingle, std::string("\x00\x00\x80\x3F", 4)},
      {"Double", 2.0, vbDouble, std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8)},
      {"Currency", NetCurrency{10000}, vbCurrency, std::string("\x10\x27\x00\x00\x00\x00\x00\x00", 8)},
      {"Date", NetDate{2.0}, vbDate, std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8)},
      {"Boolean", true, vbBoolean, "\xFF\xFF"},
      {"String", std::string("load"), vbString, "load"},
      {"Byte array", std::vector<uint8_t>{0, 1, 2}, vbByteArray, std::string("\x00\x01\x02", 3)},
  };
  CNetSocket socket(sockets);
  const NetHandle peer = ConnectToScriptedPeer(socket);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each value is sent alone, so TakeSent yields exactly its bytes.
    socket.SendData(c.value);
    EXPECT_EQ(network.TakeSent(peer), c.bytes);
    // "rest" follows each value, so every read must stop at the value's own size and leave 4
    // bytes.
    network.Arrive(peer, c.bytes + "rest");
    Settle();
    const auto length = static_cast<int32_t>(c.bytes.size());  // limits texts and byte arrays only
    NetValue peeked;
    // PeekData reads by the explicit type and leaves the bytes in place for the GetData below.
    socket.PeekData(peeked, c.varType, length);
    EXPECT_EQ(peeked, c.value);
    NetValue typed = c.value;  // read as the type the variable holds
    socket.GetData(typed, {}, length);
    EXPECT_EQ(typed, c.value);
    // Only the appended "rest" remains, so the typed read took exactly the value's bytes and the
    // peek took none.
    EXPECT_EQ(socket.BytesReceived(), 4);
    NetValue rest;
    // Draining the 4 bytes empties the buffer before the next case arrives.
    socket.GetData(rest);
    EXPECT_EQ(rest, NetValue(std::string("rest")));
  }
}

TEST_F(FakeNetworkTest, ReadingLimitsAndUnsupportedTypes) {
  CNetSocket socket(sockets);
  const NetHandle peer = ConnectToScriptedPeer(socket);
  network.Arrive(peer, "comment:beast");
  Settle();
  NetValue data;
  // Of the 13 bytes "comment:beast", length 8 takes "comment:" and leaves 5.
  socket.GetData(data, vbString, 8);
  EXPECT_EQ(data, NetValue(std::string("comment:")));
  NetValue number = int32_t{7};
  socket.GetData(number, vbDouble);  // 5 bytes left: too few for a Double, nothing is taken
  // The variable keeps its old value and type when the read can't be met.
  EXPECT_EQ(number, NetValue(int32_t{7}));
  EXPECT_EQ(socket.BytesReceived(), 5);

  // Folds a RuntimeError into its number, text and source in one string, or "nothing raised", so
  // each expectation checks all three at once.
  const auto raised = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const RuntimeError& error) {
      return std::to_string(error.Number()) + " " + error.what() + " " + error.Source();
    }
    return std::string("nothing raised");
  };
  // A negative length is refused with 40014 from CNetSocket.GetData.
  EXPECT_EQ(
      raised([&] { socket.GetData(data, vbString, -1); }),
      "40014 The argument passed to a function was not in the correct format or in the specified range. "
      "CNetSocket.GetData");
  // Type 9 is not one PeekData accepts, so it raises 40018.
  EXPECT_EQ(raised([&] { socket.PeekData(data, 9); }), "40018 Unsupported variant type. CNetSocket.PeekData");
  // An empty NetValue can't be sent and raises the same 40018, with CNetSocket.SendData as source.
  EXPECT_EQ(raised([&] { socket.SendData(NetValue()); }),
            "40018 Unsupported variant type. CNetSocket.SendData");
  socket.SendData(std::string());  // nothing to send
  EXPECT_EQ(network.TakeSent(peer), "");
  // None of the raising calls took any of the 5 waiting bytes.
  EXPECT_EQ(socket.BytesReceived(), 5);
}

}  // namespace
}  // namespace gv::test
