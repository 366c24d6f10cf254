/*
 * Checks the online protocol in both directions: each sender must build its message's exact wire
 * text, and a MessageReceiver fed those texts in any split must hand back the same messages.
 * Receive drives the receiver the way the game does. It appends each arrival and takes with
 * Arrival::Open until no message is ready, then takes once more with Arrival::Settled. Describe
 * turns every taken Message into a short string, so a whole sequence compares with one EXPECT_EQ.
 * PlayingMessages is the shared table of sender output and its expected reading, reused by the
 * single, paired and split tests. The lower tests call ParseFront directly and probe the limits on
 * number size and buffered bytes.
 */
#include "game/online/Protocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace gv::test {
namespace {

using Messages = std::vector<std::string>;

// An empty optional prints as "unchanged"; the handshake cases expect it whenever the second ':'
// field is not exactly true or false.
std::string Gender(const std::optional<bool>& isFemale) {
  if (!isFemale) return "unchanged";
  return *isFemale ? "female" : "male";
}

// Prints each kind with its fields in a fixed order, so taken sequences compare as string vectors
// and a failing case prints readably.
std::string Describe(const Message& message) {
  switch (message.kind) {
    case MessageKind::Name:
      return "Name(" + message.text + "," + Gender(message.isFemale) + ")";
    case MessageKind::StartGame:
      return "StartGame";
    case MessageKind::UserTyping:
      return "UserTyping";
    case MessageKind::Comment: {
      // Indexed by the CommentWord value, so this order must follow the enum for Arse, Stuff and
      // Beast to print as arse, stuff and beast.
      const char* words[] = {"arse", "stuff", "beast"};
      return std::string("Comment(") + words[static_cast<int>(message.comment)] + ")";
    }
    case MessageKind::Laugh:
      return "Laugh(" + Gender(message.isFemale) + "," + std::to_string(message.laughNumber) + ")";
    case MessageKind::Miss:
      return "Miss";
    case MessageKind::WhipMiss:
      return "WhipMiss";
    case MessageKind::Load:
      return "Load";
    case MessageKind::Hit:
      return "Hit";
    case MessageKind::Whip:
      return "Whip";
    case MessageKind::Lash:
      return "Lash";
    case MessageKind::Chat:
      return "Chat(" + message.text + ")";
    case MessageKind::Health:
      return "Health(" + std::to_string(message.health) + ")";
    case MessageKind::Disconnect:
      return "Disconnect";
    case MessageKind::Restore:
      return "Restore(" + std::to_string(message.gain) + "," + std::to_string(message.restoresLeft) + ")";
  }
  // Reached only for a kind value outside the listed enumerators, since every case returns.
  return "?";
}

// Feeds the arrivals one by one, taking every message that is complete after each; once the last has
// come, waits out the settle time (takes with Arrival::Settled) as the game does.
Messages Receive(const std::vector<std::string>& arrivals, ProtocolPhase phase = ProtocolPhase::Playing) {
  MessageReceiver receiver;
  Messages taken;
  // Stops at any status other than Message, Waiting or Empty alike. It never sleeps, so a waiting
  // front stays buffered until the next arrival or the settled drain.
  auto drain = [&](Arrival arrival) {
    for (TakeResult result = receiver.Take(phase, arrival); result.status == TakeStatus::Message;
         result = receiver.Take(phase, arrival)) {
      taken.push_back(Describe(result.message));
    }
  };
  for (const std::string& arrival : arrivals) {
    receiver.Append(arrival);
    drain(Arrival::Open);
  }
  // A settled take completes fronts that could still have grown, such as a trailing health number,
  // and drops whatever cannot become a message.
  drain(Arrival::Settled);
  EXPECT_EQ(receiver.Buffered(), 0u) << "everything is taken or dropped once settled";
  return taken;
}

// A wire text and the Describe text it must read back as.
struct Sent {
  std::string wire;
  const char* parsed;
};

// Every message this game sends in a running game, as built by the senders.
std::vector<Sent> PlayingMessages() {
  // The chat case shows that reading cuts a chat text at its first ':', so "see you: later" comes
  // back as "see you", although ChatMessage sends the ':' unchanged.
  return {
      {std::string(kUserTypingMessage), "UserTyping"},
      {CommentMessage(CommentWord::Arse), "Comment(arse)"},
      {CommentMessage(CommentWord::Stuff), "Comment(stuff)"},
      {CommentMessage(CommentWord::Beast), "Comment(beast)"},
      {LaughMessage(true, 1), "Laugh(female,1)"},
      {LaughMessage(true, 5), "Laugh(female,5)"},
      {LaughMessage(false, 3), "Laugh(male,3)"},
      {std::string(kMissMessage), "Miss"},
      {std::string(kWhipMissMessage), "WhipMiss"},
      {std::string(kLoadMessage), "Load"},
      {std::string(kHitMessage), "Hit"},
      {std::string(kLashMessage), "Lash"},
      {ChatMessage("see you: later"), "Chat(see you)"},
      {HealthMessage(73), "Health(73)"},
      {HealthMessage(0), "Health(0)"},
      {HealthMessage(-12), "Health(-12)"},
      {std::string(kDisconnectMessage), "Disconnect"},
      {RestoreMessage(12, 9), "Restore(12,9)"},
      {RestoreMessage(30, -1), "Restore(30,-1)"},
  };
}

// A name is sent as the name, ':' and true or false; a laugh carries 1 or 0 for the gender, then
// the number; restore separates its fields with '#'; and the chat builder keeps any ':' in its
// text.
TEST(ProtocolSending, BuildsEveryMessageByteForByte) {
  const std::pair<std::string, std::string> cases[] = {
      {NameMessage("Ann Lee Marsh", true), "Ann Lee Marsh:true"},
      {NameMessage("Bob", false), "Bob:false"},
      {std::string(kStartGameMessage), "startgame"},
      {std::string(kUserTypingMessage), "UserTyping"},
      {CommentMessage(CommentWord::Arse), "comment:arse"},
      {CommentMessage(CommentWord::Stuff), "comment:stuff"},
      {CommentMessage(CommentWord::Beast), "comment:beast"},
      {LaughMessage(true, 5), "laugh:1:5"},
      {LaughMessage(false, 2), "laugh:0:2"},
      {std::string(kLoadMessage), "load"},
      {std::string(kHitMessage), "hit"},
      {std::string(kMissMessage), "miss"},
      {std::string(kLashMessage), "lash"},
      {std::string(kWhipMissMessage), "whipmiss"},
      {HealthMessage(55), "health:55"},
      {HealthMessage(-7), "health:-7"},
      {RestoreMessage(12, 9), "restore#12#9"},
      {RestoreMessage(25, -1), "restore#25#-1"},
      {ChatMessage("hi: there"), "message:hi: there"},
      {std::string(kDisconnectMessage), "disconnect"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// Adds input that a peer may send but these senders never build: whip, startgame read during play,
// extra ':' fields in chat, and health with leading zeros or a plus sign. 1000000 and -1000000 are
// the largest magnitudes kept; 1000001 is dropped further down.
TEST(ProtocolReceiving, EachMessageAloneIsReadAsTheOtherCopiesReadIt) {
  std::vector<Sent> cases = PlayingMessages();
  cases.push_back({"whip", "Whip"});
  cases.push_back({"startgame", "StartGame"});
  cases.push_back({"message:a:b:c", "Chat(a)"});
  cases.push_back({"health:007", "Health(7)"});
  cases.push_back({"health:+5", "Health(5)"});
  cases.push_back({"health:1000000", "Health(1000000)"});
  cases.push_back({"health:-1000000", "Health(-1000000)"});
  for (const Sent& sent : cases) {
    EXPECT_EQ(Receive({sent.wire}), Messages{sent.parsed}) << sent.wire;
  }
}

TEST(ProtocolReceiving, HandshakeTakesStartGameOrAName) {
  // A worked split: "Dr: Who:false" gives "Dr" and " Who" as its fields. " Who" is not a gender,
  // so the gender stays unchanged and the third field is never looked at.
  const Sent cases[] = {
      {"startgame", "StartGame"},
      {"Ann Lee Marsh:true", "Name(Ann Lee Marsh,female)"},
      {"Bob:false", "Name(Bob,male)"},
      // Split on ":" as the other copies split it: the gender is the second field.
      {"Bob:maybe", "Name(Bob,unchanged)"},
      {"Bob:true:x", "Name(Bob,female)"},
      {"Dr: Who:false", "Name(Dr,unchanged)"},
      {"Bob:fal", "Name(Bob,unchanged)"},
      // Any text but "startgame" is a name, even one that looks like a running game's message.
      {"hit:true", "Name(hit,female)"},
      {"message:hi", "Name(message,unchanged)"},
  };
  for (const Sent& sent : cases) {
    EXPECT_EQ(Receive({sent.wire}, ProtocolPhase::Handshake), Messages{sent.parsed}) << sent.wire;
  }
}

// Open arrival: Complete when the front has a fixed end; MayGoOn when more bytes could still
// extend it, as "whip" could become "whipmiss" or "50" could gain digits; Partial when it is a
// true prefix of something; Garbage when no message starts there.
TEST(ProtocolReceiving, NumbersThatRunToTheEndWaitToSettleAndTheOthersAreTakenAtOnce) {
  const struct {
    const char* wire;
    FrontStatus status;
  } cases[] = {
      {"hit", FrontStatus::Complete},          {"laugh:1:5", FrontStatus::Complete},
      {"comment:arse", FrontStatus::Complete}, {"health:50", FrontStatus::MayGoOn},
      {"restore#1#2", FrontStatus::MayGoOn},   {"message:hi", FrontStatus::Complete},
      {"message:", FrontStatus::Partial},      {"whip", FrontStatus::MayGoOn},
      {"whipm", FrontStatus::Partial},         {"health:", FrontStatus::Partial},
      {"restore#12", FrontStatus::Partial},    {"laugh:1:", FrontStatus::Partial},
      {"UserTy", FrontStatus::Partial},        {"", FrontStatus::Partial},
      {"xyz", FrontStatus::Garbage},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseFront(c.wire, ProtocolPhase::Playing, Arrival::Open).status, c.status) << c.wire;
  }
  // Once settled, a number that has stopped growing is complete, and a front still missing its
  // number is garbage.
  EXPECT_EQ(ParseFront("health:50", ProtocolPhase::Playing, Arrival::Settled).status, FrontStatus::Complete);
  EXPECT_EQ(ParseFront("health:", ProtocolPhase::Playing, Arrival::Settled).status, FrontStatus::Garbage);
  EXPECT_EQ(ParseFront("Bob:tr", ProtocolPhase::Handshake, Arrival::Open).status, FrontStatus::Partial);
  EXPECT_EQ(ParseFront("Bob:true", ProtocolPhase::Handshake, Arrival::Open).status, FrontStatus::Complete);
  // Only the nine bytes of "startgame" are consumed during the handshake; "User" stays buffered
  // for the next take.
  EXPECT_EQ(ParseFront("startgameUser", ProtocolPhase::Handshake, Arrival::Open).length, 9u);
}

TEST(ProtocolReceiving, TwoMessagesInOneArrivalAreBothTaken) {
  const std::vector<Sent> all = PlayingMessages();
  // Every ordered pair, including a message with itself, is joined into one arrival. Both must
  // come back, so each reading has to stop exactly at its own end.
  for (const Sent& first : all) {
    if (first.wire.starts_with("message:")) continue;  // a chat text takes the rest of the arrival
    for (const Sent& second : all) {
      EXPECT_EQ(Receive({first.wire + second.wire}), (Messages{first.parsed, second.parsed}))
          << first.wire << second.wire;
    }
  }
  // Receive never changes phase, so the trailing "UserTyping" is read as a handshake name without
  // ':' and dropped on settling, just as "Bob" is below.
  EXPECT_EQ(Receive({"startgameUserTyping"}, ProtocolPhase::Handshake), Messages{"StartGame"})
      << "the running game's messages are read once the game runs";
}

// Cutting a wire at every inner byte into two arrivals must give what the whole wire gives. Chat
// is left out because a chat text ends wherever the arrivals stop.
TEST(ProtocolReceiving, AMessageSplitAtAnyByteWaitsForItsRest) {
  std::vector<std::string> wires;
  for (const Sent& sent : PlayingMessages()) {
    if (!sent.wire.starts_with("message:")) wires.push_back(sent.wire);
  }
  // These two check a cut that falls inside the second of two joined messages, and one inside a
  // number that has another message right after it.
  wires.push_back("UserTypinghit");
  wires.push_back("health:-35restore#10#4");
  for (const std::string& wire : wires) {
    const Messages whole = Receive({wire});
    for (size_t cut = 1; cut < wire.size(); ++cut) {
      EXPECT_EQ(Receive({wire.substr(0, cut), wire.substr(cut)}), whole) << wire << " cut at " << cut;
    }
  }
  const std::string name = NameMessage("Ann Lee Marsh", true);
  for (size_t cut = 1; cut < name.size(); ++cut) {
    EXPECT_EQ(Receive({name.substr(0, cut), name.substr(cut)}, ProtocolPhase::Handshake),
              Messages{"Name(Ann Lee Marsh,female)"})
        << cut;
  }
}

// A chat body is everything buffered after "message:" when it is taken. So {"message:see", " you"}
// yields Chat(see), and " you" is then dropped as unreadable. "message:" alone waits for its body,
// and text typed straight after it, such as "youhit", stays chat.
TEST(ProtocolReceiving, AChatTextTakesWhatHasArrivedSoACutTextIsShownCut) {
  const std::pair<std::vector<std::string>, Messages> cases[] = {
      {{"message:see you"}, {"Chat(see you)"}},       {{"message:see", " you"}, {"Chat(see)"}},
      {{"message:see", "hit"}, {"Chat(see)", "Hit"}}, {{"message:", "see you"}, {"Chat(see you)"}},
      {{"mess", "age:see you"}, {"Chat(see you)"}},   {{"message:see youhit"}, {"Chat(see youhit)"}},
  };
  for (const auto& [arrivals, expected] : cases) EXPECT_EQ(Receive(arrivals), expected) << arrivals[0];
}

TEST(ProtocolReceiving, WhatTheGameCannotReadIsDroppedWithEverythingThatCameWithIt) {
  // A bad front drops everything buffered behind it, so "garbagehit" yields nothing; a message
  // already complete in front is still kept. For "whipmx", "whipm" cannot grow into "whipmiss", so
  // "whip" is taken and "mx" is dropped.
  const std::pair<std::string, Messages> cases[] = {
      {"health:abc", {}},
      {"health:", {}},
      {"health:-", {}},
      {"health:99999999999999999999", {}},
      {"health:1000001", {}},
      {"health:-1000001", {}},
      {"laugh:2:1", {}},
      {"laugh:1:6", {}},
      {"laugh:0:4", {}},
      {"laugh:1:0", {}},
      {"laugh:1:55", {}},
      {"laugh:1", {}},
      {"laugh:x:1", {}},
      {"comment:bee", {}},
      {"comment:", {}},
      {"comment:BEAST", {}},
      {"restore#-1#5", {}},
      {"restore#5#-2", {}},
      {"restore#5", {}},
      {"restore#5#", {}},
      {"restore#5#x", {}},
      {"restore##", {}},
      {"HIT", {}},
      {"xyz", {}},
      {"garbagehit", {}},
      {"hitgarbage", {"Hit"}},
      {"loadhealth:x", {"Load"}},
      {"whipmx", {"Whip"}},
      {std::string("hit\0load", 8), {"Hit"}},
      {"message:", {}},
      {"", {}},
  };
  for (const auto& [wire, expected] : cases) EXPECT_EQ(Receive({wire}), expected) << wire;

  // During the handshake these are dropped: an empty or all-space name, a name with no ':' by the
  // time input settles, a lone prefix of "startgame", and a name made only of control characters.
  const std::pair<std::string, Messages> handshake[] = {
      {":true", {}}, {"   :false", {}}, {"Bob", {}}, {"start", {}}, {"\x01\x02:true", {}},
  };
  for (const auto& [wire, expected] : handshake) {
    EXPECT_EQ(Receive({wire}, ProtocolPhase::Handshake), expected) << wire;
  }
}

// Names and chat pass through control-character removal, which also strips carriage returns and
// line feeds.
TEST(ProtocolReceiving, NamesAndChatTextLoseTheirControlCharacters) {
  EXPECT_EQ(Receive({"\x1b[31mBob\x07 Lee:true"}, ProtocolPhase::Handshake),
            Messages{"Name([31mBob Lee,female)"});
  EXPECT_EQ(Receive({"message:hi\x1b]0;owned\x07\r\nthere"}), Messages{"Chat(hi]0;ownedthere)"});
  // The C1 code goes both as a two-byte sequence and as a lone byte, other lone high bytes stay,
  // and the tab becomes a space, hence the two spaces before "end".
  EXPECT_EQ(Receive({"message:caf\xc3\xa9 \xe9t\xe9 \xc2\x9b\x9b\tend"}),
            Messages{"Chat(caf\xc3\xa9 \xe9t\xe9  end)"});
}

// Any text that removal changes counts, so a tab counts too, because removal turns it into a
// space.
bool HasControlCharacter(const std::string& text) {
  return WithoutControlCharacters(text) != text;
}

// What any message handed out must satisfy, whatever the peer sent.
void ExpectSound(const Message& message, const std::string& input) {
  switch (message.kind) {
    case MessageKind::Name:
      // A name must hold at least one character that is not a space.
      EXPECT_NE(message.text.find_first_not_of(' '), std::string::npos) << input;
      EXPECT_FALSE(HasControlCharacter(message.text)) << input;
      break;
    case MessageKind::Chat:
      EXPECT_FALSE(HasControlCharacter(message.text)) << input;
      // No ':' can remain, because reading ends a chat text at the first one.
      EXPECT_EQ(message.text.find(':'), std::string::npos) << input;
      break;
    case MessageKind::Laugh:
      ASSERT_TRUE(message.isFemale.has_value()) << input;
      EXPECT_GE(message.laughNumber, 1) << input;
      // The gender chooses the upper bound, kFemaleLaughs or kMaleLaughs.
      EXPECT_LE(message.laughNumber, *message.isFemale ? kFemaleLaughs : kMaleLaughs) << input;
      break;
    case MessageKind::Health:
      EXPECT_LE(std::abs(message.health), kProtocolNumberLimit) << input;
      break;
    case MessageKind::Restore:
      EXPECT_GE(message.gain, 0) << input;
      EXPECT_LE(message.gain, kProtocolNumberLimit) << input;
      EXPECT_GE(message.restoresLeft, -1) << input;
      EXPECT_LE(message.restoresLeft, kProtocolNumberLimit) << input;
      break;
    default:
      break;
  }
}

// Random mixes of real messages, their pieces and junk, cut into random arrivals: whatever comes,
// every message handed out is sound and nothing is left behind once the arrivals settle.
TEST(ProtocolReceiving, RandomMixesOfPiecesAndJunkNeverYieldAnUnsoundMessage) {
  const std::string pieces[] = {
      "hit",       "miss",       "whip",       "lash",     "load",    "UserTyping",
      "startgame", "comment:",   "beast",      "laugh:",   "health:", "restore#",
      "message:",  "disconnect", ":",          "#",        "-",       "+",
      "0",         "1",          "5",          "9999999",  "true",    "false",
      "Ann Lee",   "\x1b[2J",    "\r\n",       "\xc2\x9b", "\xe9",    std::string(1, '\0'),
      "laugh:1:",  "laugh:0:",   "restore#3#", "health:-", "9"};
  // A fixed seed makes any failing input repeat; each expectation also prints the full input.
  std::mt19937 random(20261212);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    const int count = std::uniform_int_distribution<int>(1, 8)(random);
    for (int i = 0; i < count; ++i) input += pieces[random() % std::size(pieces)];
    // Every third round runs in the handshake phase, so name parsing gets the same junk.
    const ProtocolPhase phase = round % 3 == 0 ? ProtocolPhase::Handshake : ProtocolPhase::Playing;
    MessageReceiver receiver;
    size_t at = 0;
    while (at < input.size()) {
      // Each arrival takes 1 to all of the remaining bytes, so the whole input is always fed and
      // cuts can fall on any byte.
      const size_t length = std::uniform_int_distribution<size_t>(1, input.size() - at)(random);
      receiver.Append(std::string_view(input).substr(at, length));
      at += length;
      for (TakeResult r = receiver.Take(phase, Arrival::Open); r.status == TakeStatus::Message;
           r = receiver.Take(phase, Arrival::Open)) {
        ExpectSound(r.message, input);
      }
    }
    for (TakeResult r = receiver.Take(phase, Arrival::Settled); r.status == TakeStatus::Message;
         r = receiver.Take(phase, Arrival::Settled)) {
      ExpectSound(r.message, input);
    }
    EXPECT_EQ(receiver.Buffered(), 0u) << input;
  }
}

// Valid UTF-8 stays whole and lone high bytes that are not C1 codes stay. In a sequence cut short,
// the last byte is judged on its own and removed when it falls in the C1 range.
TEST(ProtocolText, ControlCharactersAreRemovedAndTextIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"tab\there", "tab here"},
      {"bell\x07 del\x7f nul" + std::string(1, '\0'), "bell del nul"},
      {"utf8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "utf8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"c1 \xc2\x85\xc2\x9b!", "c1 !"},
      {"latin1 \xe9\xa0 \x85\x9b", "latin1 \xe9\xa0 "},
      {"cut \xe2\x82", "cut \xe2"},
  };
  for (const auto& [text, clean] : cases) EXPECT_EQ(WithoutControlCharacters(text), clean) << text;
}

// The first word runs up to the first space and the last word is what follows the last space. One
// word is both, runs of spaces are skipped, and a trailing space leaves the last word empty.
TEST(ProtocolText, AFullNameSplitsIntoItsFirstAndLastWords) {
  const struct {
    const char* name;
    const char* first;
    const char* last;
  } cases[] = {
      {"Ann Lee Marsh", "Ann", "Marsh"},
      {"Bob", "Bob", "Bob"},
      {"Bob  Smith", "Bob", "Smith"},
      {"Bob ", "Bob", ""},
  };
  for (const auto& c : cases) {
    const NameWords words = SplitFullName(c.name);
    EXPECT_EQ(words.first, c.first) << c.name;
    EXPECT_EQ(words.last, c.last) << c.name;
  }
}

TEST(MessageReceiverTest, SaysHowLongToWaitForWhatIsNotComplete) {
  MessageReceiver receiver;
  // "hit" is complete at once. "health:4" could still gain digits, so the receiver waits
  // kSettleMilliseconds. The appended "2restore#" ends the number at 42, and the bare "restore#"
  // then waits kPartialMilliseconds before settling drops it.
  receiver.Append("hithealth:4");
  EXPECT_EQ(receiver.Take(ProtocolPhase::Playing, Arrival::Open).status, TakeStatus::Message);
  TakeResult waiting = receiver.Take(ProtocolPhase::Playing, Arrival::Open);
  EXPECT_EQ(waiting.status, TakeStatus::Waiting);
  EXPECT_EQ(waiting.waitMilliseconds, kSettleMilliseconds);
  receiver.Append("2restore#");
  TakeResult health = receiver.Take(ProtocolPhase::Playing, Arrival::Open);
  ASSERT_EQ(health.status, TakeStatus::Message);
  EXPECT_EQ(health.message.health, 42);
  waiting = receiver.Take(ProtocolPhase::Playing, Arrival::Open);
  EXPECT_EQ(waiting.status, TakeStatus::Waiting);
  EXPECT_EQ(waiting.waitMilliseconds, kPartialMilliseconds);
  EXPECT_EQ(receiver.Take(ProtocolPhase::Playing, Arrival::Settled).status, TakeStatus::Empty);
  EXPECT_EQ(receiver.Buffered(), 0u);
}

// Bytes appended between takes go after everything already buffered, so "Load" still comes before
// "Miss".
TEST(MessageReceiverTest, AHandlerThatReceivesWhileItWaitsKeepsTheOrder) {
  MessageReceiver receiver;
  receiver.Append("hitload");
  Messages taken{Describe(receiver.Take(ProtocolPhase::Playing, Arrival::Open).message)};
  receiver.Append("miss");  // arrives while "hit"'s scream is being waited for
  for (TakeResult r = receiver.Take(ProtocolPhase::Playing, Arrival::Open); r.status == TakeStatus::Message;
       r = receiver.Take(ProtocolPhase::Playing, Arrival::Open)) {
    taken.push_back(Describe(r.message));
  }
  EXPECT_EQ(taken, (Messages{"Hit", "Load", "Miss"}));
}

// Each flood arrives in 1000-byte pieces with no complete message in it, and must end in TooLarge
// with the buffer emptied. This covers a health number that never stops and a handshake name that
// never reaches ':'.
TEST(MessageReceiverTest, APeerThatSendsTooMuchWithoutAMessageIsCutOff) {
  const std::pair<std::string, ProtocolPhase> floods[] = {
      {"health:" + std::string(kMaxBufferedBytes, '0'), ProtocolPhase::Playing},
      {std::string(kMaxBufferedBytes + 1, 'n'), ProtocolPhase::Handshake},  // a name that never ends
  };
  for (const auto& [flood, phase] : floods) {
    MessageReceiver receiver;
    TakeResult result;
    for (size_t at = 0; at < flood.size(); at += 1000) {
      receiver.Append(flood.substr(at, 1000));
      result = receiver.Take(phase, Arrival::Open);
      if (result.status != TakeStatus::Waiting) break;
    }
    EXPECT_EQ(result.status, TakeStatus::TooLarge) << flood.substr(0, 10);
    EXPECT_EQ(receiver.Buffered(), 0u);
  }

  // Plenty of real messages, or plain junk, is no reason to cut anyone off.
  MessageReceiver receiver;
  std::string many;
  // That is 30000 bytes of complete messages, all taken one at a time, with no TooLarge.
  for (int i = 0; i < 10000; ++i) many += "hit";
  receiver.Append(many);
  int hits = 0;
  while (receiver.Take(ProtocolPhase::Playing, Arrival::Open).status == TakeStatus::Message) ++hits;
  EXPECT_EQ(hits, 10000);
  // Junk three times the limit is discarded as garbage rather than buffered, so the take reports
  // Empty and not TooLarge.
  receiver.Append(std::string(3 * kMaxBufferedBytes, 'x'));
  EXPECT_EQ(receiver.Take(ProtocolPhase::Playing, Arrival::Open).status, TakeStatus::Empty);
}

}  // namespace
}  // namespace gv::test
