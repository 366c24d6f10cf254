// Online play at the game level: the session against a peer the test plays on the in-memory
// network, and a host and a joiner session playing each other.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/online/NetSocket.h"
#include "game/online/OnlineDialogs.h"
#include "game/online/OnlineGame.h"
#include "game/online/OnlineLink.h"
#include "game/sound/GameSounds.h"
#include "rules/RemarkTable.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// The address of the peer the test plays. The fake network accepts and calls in from it, and the
// saved IP list is checked against it.
constexpr const char* kPeerIP = "10.1.1.1";

// GameFixture supplies the game state, fake loop, network, shell, audio, random source and session
// used throughout. Logging is switched on so that LogLines can be compared.
class OnlineGameTest : public GameFixture {
 protected:
  // Tests that need several fresh games within one test call NewRun and then this again.
  void SetUp() override {
    LoadSounds();
    game.LogEnabled = true;
    game.Player.FullName = "Abba Zorro Adams";
    game.Player.FirstName = "Abba";
    game.Player.Surname = "Adams";
    game.OnlineGame = true;
  }

  // Runs every notification that is due, then lets every waiting message settle.
  void Settle() {
    while (loop.PendingPosts() > 0) loop.Pump(false);
    // Moving the clock one past kPartialMilliseconds lets any wait of that length run. The second
    // drain then handles whatever that wait posted.
    loop.Advance(kPartialMilliseconds + 1);
    while (loop.PendingPosts() > 0) loop.Pump(false);
  }

  // This session joins a host the test plays; returns the connection, the name already taken off.
  NetHandle JoinScriptedHost() {
    // A joiner, so the session itself connects out.
    game.IsHost = false;
    // Makes the fake network answer a connect to this address and port. Without it the connect
    // fails, as in the saved-address dialog test.
    network.AcceptAt(kPeerIP, 6000);
    session.Socket().Connect(kPeerIP, 6000);
    Settle();
    const NetHandle peer = network.ConnectedTo(kPeerIP, 6000);
    // The joiner's handshake is its full name, a colon, and "true" or "false" for a female player.
    // TakeSent empties the sent bytes, so later checks see only new output.
    EXPECT_EQ(network.TakeSent(peer), "Abba Zorro Adams:false");
    return peer;
  }

  // This session hosts on 6000 and accepts a joiner the test plays.
  NetHandle HostScriptedJoiner() {
    game.IsHost = true;
    session.Socket().SetLocalPort(6000);
    session.Socket().Listen();
    // The Yes is queued before the call comes in, so it answers the "Incoming!" box the session
    // raises.
    shell.answers.push_back(MsgAnswer::Yes);
    network.CallIn(6000, {kPeerIP, 50000});
    Settle();
    // The tests use this handle as the joiner's side for Arrive and TakeSent.
    return session.Socket().SocketHandle();
  }

  // A running game against Ivonne Mary Abdi, who has the turn; the boxes and sounds so far forgotten.
  NetHandle RunningGame() {
    const NetHandle peer = JoinScriptedHost();
    // ":true" makes the opponent female. The joiner answers the host's name with "startgame", and
    // the game then runs with the opponent to move.
    Arrive(peer, "Ivonne Mary Abdi:true");
    EXPECT_EQ(network.TakeSent(peer), "startgame");
    EXPECT_TRUE(game.GameRunning);
    // Clears the handshake's boxes, sounds and log so that each test compares only what its own
    // messages cause.
    shell.boxes.clear();
    audio.events.clear();
    game.GameLog.clear();
    return peer;
  }

  void Arrive(NetHandle peer, const std::string& bytes) {
    // The raw network.Arrive only queues bytes. Tests call it directly to deliver several pieces
    // before one Settle reads them all.
    network.Arrive(peer, bytes);
    Settle();
  }

  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> played;
    for (const std::string& event : audio.events) {
      // Keeps only events that start with "play " and drops that 5-character prefix, so "play
      // beast.ogg" becomes "beast.ogg".
      if (event.rfind("play ", 0) == 0) played.push_back(event.substr(5));
    }
    return played;
  }
};

// ---- The handshake

TEST_F(OnlineGameTest, JoinerSendsItsNameAndStartsOnTheHostsName) {
  const NetHandle peer = JoinScriptedHost();
  // The joiner does not start on its own handshake; it waits for the host's name.
  EXPECT_FALSE(game.GameRunning);

  Arrive(peer, "Ivonne Mary Abdi:true");

  EXPECT_EQ(network.TakeSent(peer), "startgame");
  // The first word becomes the first name and the last word the surname, with the middle name kept
  // only in the full name.
  EXPECT_EQ(game.Opponent.FirstName, "Ivonne");
  EXPECT_EQ(game.Opponent.Surname, "Abdi");
  EXPECT_EQ(game.Opponent.FullName, "Ivonne Mary Abdi");
  EXPECT_TRUE(game.Opponent.IsFemale);
  EXPECT_TRUE(game.GameRunning);
  // The host moves first, so the joiner starts without the turn.
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_EQ(game.Player.Health, 100);
  EXPECT_EQ(game.Opponent.Restores, 10);
  EXPECT_EQ(shell.BoxTexts(),
            (std::vector<std::string>{"Welcome to Gorvane! Your opponent is Ivonne Mary Abdi",
                                      "Hey, game has now started, and it is Ivonne's turn!"}));
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"Players: Ivonne Mary Abdi is hosting an online game. Connected "
                                     "and ready to play is Abba Zorro Adams"});
  EXPECT_TRUE(InOrder(audio.events, {"stop connecting.ogg", "loop level1o.ogg"}));
}

TEST_F(OnlineGameTest, HostAsksAnswersWithItsNameAndStartsOnlyOnStartgame) {
  const NetHandle joiner = HostScriptedJoiner();
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].title, "Incoming!");
  EXPECT_EQ(shell.boxes[0].text,
            "Someone is trying to connect with you to play gorvane! Would you like to accept?");
  // Answering Yes accepts the call, so the socket is connected before any name arrives.
  EXPECT_EQ(session.Socket().State(), sckConnected);

  Arrive(joiner, "Ivonne:false");
  // The host answers the joiner's name with its own handshake but does not start yet.
  EXPECT_EQ(network.TakeSent(joiner), "Abba Zorro Adams:false");
  EXPECT_FALSE(game.GameRunning);
  EXPECT_EQ(game.Opponent.FirstName, "Ivonne");
  // A one-word name serves as both first name and surname.
  EXPECT_EQ(game.Opponent.Surname, "Ivonne");

  Arrive(joiner, "startgame");
  EXPECT_TRUE(game.GameRunning);
  // On the host side, "startgame" starts the game with the host to move.
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_EQ(shell.BoxTexts().back(),
            "hey! game has now started. your turn to try give Ivonne a good whippin'!");
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"Players: Abba Zorro Adams is hosting a game. Connected and "
                                      "ready to play is Ivonne",
                                      "Online game is started!"}));
}

TEST_F(OnlineGameTest, HostThatSaysNoKeepsListening) {
  game.IsHost = true;
  session.Socket().SetLocalPort(6000);
  session.Socket().Listen();
  shell.answers.push_back(MsgAnswer::No);
  network.CallIn(6000, {kPeerIP, 50000});
  Settle();
  // Answering No leaves the socket listening for the next caller.
  EXPECT_EQ(session.Socket().State(), sckListening);
  EXPECT_FALSE(game.GameRunning);
}

TEST_F(OnlineGameTest, NameSplitAcrossArrivalsIsReadWhole) {
  const NetHandle peer = JoinScriptedHost();
  // Only the last piece settles, so the name is read once all three pieces have arrived and are
  // joined.
  network.Arrive(peer, "Ivonne Ab");
  network.Arrive(peer, "di:tr");
  Arrive(peer, "ue");
  EXPECT_EQ(game.Opponent.FullName, "Ivonne Abdi");
  EXPECT_TRUE(game.Opponent.IsFemale);
  EXPECT_EQ(network.TakeSent(peer), "startgame");
}

TEST_F(OnlineGameTest, NameWithControlCharactersIsShownWithoutThem) {
  const NetHandle peer = JoinScriptedHost();
  Arrive(peer, "Ivo\x1b[2Jnne\a:false");
  // Control characters are removed and printable ones kept, in both the stored name and the
  // welcome box.
  EXPECT_EQ(game.Opponent.FullName, "Ivo[2Jnne");
  EXPECT_EQ(shell.BoxTexts().front(), "Welcome to Gorvane! Your opponent is Ivo[2Jnne");
}

TEST_F(OnlineGameTest, FloodWithoutAMessageIsCutOff) {
  const NetHandle peer = JoinScriptedHost();
  random.Push(89);  // the remark of a lost connection
  // One byte over kMaxBufferedBytes with no complete message closes the connection. The game then
  // shows the Difficulty form for offline play.
  Arrive(peer, std::string(kMaxBufferedBytes + 1, 'a'));
  EXPECT_EQ(shell.BoxTexts().back(),
            "looks like your opponent was forcefully disconnected. Switching to offline mode.");
  EXPECT_EQ(session.Socket().State(), sckClosed);
  EXPECT_TRUE(session.Forms().Difficulty.visible);
}

// ---- The running game's messages

struct DispatchRow {
  // The message the peer sends.
  const char* arrives;
  // Values queued on the random source before the message arrives; the game's draws are visible in
  // the chosen sound names.
  std::vector<int32_t> draws;
  std::vector<std::string> boxes;
  std::vector<std::string> log;
  std::vector<std::string> sounds;
  // The expected PlayerTurn afterwards. Only the two misses, "health" and "restore" pass the turn,
  // because each row starts with the opponent to move.
  bool turn;
};

TEST_F(OnlineGameTest, EachMessageDoesWhatItSays) {
  // A few worked rows. "hit" with draw 7 plays computerhitm7.ogg. "laugh:1:5" plays laughf5.ogg
  // and "laugh:0:3" plays laughm3.ogg. "health:70" reports 100 − 70 = 30 taken off. "restore#12#9"
  // adds 12 to 100 for 112 with 9 restores left, and draw 3 picks computerrestore3.ogg. In
  // "message:see you: later" the shown text ends at the next colon.
  const DispatchRow rows[] = {
      {"miss",
       {},
       {"Your opponent completely missed."},
       {"Ivonne's shot missed."},
       {"computergun.ogg"},
       true},
      {"whipmiss",
       {},
       {"the whip misses you. it just cracked the air."},
       {"Ivonne's lash missed!"},
       {"computerwhip.ogg"},
       true},
      {"load", {}, {}, {"Ivonne loads the gun!"}, {"computerload.ogg"}, false},
      {"hit", {7}, {}, {}, {"computergun.ogg", "computerhitm7.ogg"}, false},
      {"whip", {}, {}, {}, {"computerwhip.ogg"}, false},
      {"lash", {2}, {}, {}, {"computerwhip.ogg", "computerhitm2.ogg"}, false},
      {"comment:beast", {}, {}, {"Ivonne called you a beast!"}, {"beast.ogg"}, false},
      {"comment:stuff", {}, {}, {"Ivonne said stuff you!"}, {"stuff.ogg"}, false},
      {"comment:arse", {}, {}, {"Ivonne told you to kiss her fairy rotten arse!"}, {"arse.ogg"}, false},
      {"laugh:1:5", {}, {}, {"Ivonne laughed at you!"}, {"laughf5.ogg"}, false},
      {"laugh:0:3", {}, {}, {"Ivonne laughed at you!"}, {"laughm3.ogg"}, false},
      {"message:see you: later", {}, {"see you"}, {"Ivonne said: see you"}, {}, false},
      {"health:70",
       {},
       {"you now have 70% remaining. Ivonne took off 30% of your original health."},
       {"Ivonne left you with 70% health, taking off 30% of your original health."},
       {},
       true},
      {"restore#12#9",
       {3},
       {"Ivonne has regained 12% health. Health is now at 112%"},
       {"Ivonne used a health restore, leaving 9 restores remaining and adding 12"},
       {"computerrestore3.ogg"},
       true},
      {"UserTyping", {}, {}, {}, {"type.ogg"}, false},
  };
  for (const DispatchRow& row : rows) {
    SCOPED_TRACE(row.arrives);
    // A new run and SetUp for each row, so each message meets a freshly started game.
    NewRun();
    SetUp();
    const NetHandle peer = RunningGame();
    random.Push(std::initializer_list<int32_t>{});
    for (int32_t draw : row.draws) random.Push(draw);
    Arrive(peer, row.arrives);
    EXPECT_EQ(shell.BoxTexts(), row.boxes);
    EXPECT_EQ(LogLines(), row.log);
    EXPECT_EQ(SoundsPlayed(), row.sounds);
    EXPECT_EQ(game.PlayerTurn, row.turn);
    EXPECT_TRUE(game.GameRunning);
    // None of these messages makes the session send anything back.
    EXPECT_EQ(network.TakeSent(peer), "");
  }
}

TEST_F(OnlineGameTest, MessagesChangeTheRecordsTheyName) {
  const NetHandle peer = RunningGame();
  random.Push(1);
  Arrive(peer, "load");
  // "load" loads the opponent's gun and leaves 9 bullets.
  EXPECT_TRUE(game.Opponent.GunLoaded);
  EXPECT_EQ(game.Opponent.Bullets, 9);
  Arrive(peer, "hit");
  EXPECT_FALSE(game.Opponent.GunLoaded);
  EXPECT_FALSE(game.PlayerTurn);  // "hit" alone never passes the turn
  Arrive(peer, "health:70");
  EXPECT_EQ(game.Player.Health, 70);
  // The opponent's damaging hit scores the opponent a point.
  EXPECT_EQ(game.Opponent.Points, 1);
  EXPECT_TRUE(game.PlayerTurn);
  random.Push(1);
  Arrive(peer, "restore#12#9");
  EXPECT_EQ(game.Opponent.Health, 112);
  EXPECT_EQ(game.Opponent.Restores, 9);
  // The restore notice has no title, while a chat message's box is titled with the sender's first
  // name.
  EXPECT_EQ(shell.boxes.back().title, "");
  Arrive(peer, "message:hi");
  EXPECT_EQ(shell.boxes.back().title, "Message from Ivonne!");
}

TEST_F(OnlineGameTest, HealthAtZeroOrBelowEndsTheReceiversGame) {
  // Both a health of zero and a negative health end the game. The text counts damage from 100, so
  // −20 reports 120 taken off.
  for (const int32_t health : {0, -20}) {
    SCOPED_TRACE(health);
    NewRun();
    SetUp();
    const NetHandle peer = RunningGame();
    random.Push({89, 89, 89});  // the loss, the game's end, playing again
    shell.answers.push_back(MsgAnswer::Yes);
    Arrive(peer, "health:" + std::to_string(health));
    EXPECT_EQ(shell.BoxTexts().front(), "you now have " + std::to_string(health) +
                                            "% remaining. Ivonne took off " + std::to_string(100 - health) +
                                            "% of your original health.");
    EXPECT_EQ(game.Player.Health, health);
    EXPECT_FALSE(game.GameRunning);
    // The ended game is no longer online, and the opponent's points stay at 0.
    EXPECT_FALSE(game.OnlineGame);
    EXPECT_FALSE(game.PlayerTurn);
    EXPECT_EQ(game.Opponent.Points, 0);
    EXPECT_EQ(shell.boxes.back().title, "game over!");
  }
}

TEST_F(OnlineGameTest, MergedAndSplitArrivalsAreReadMessageByMessage) {
  const NetHandle peer = RunningGame();
  random.Push(4);
  // Two messages glued together are read one after the other; the draw 4 chooses
  // computerhitm4.ogg.
  Arrive(peer, "UserTypinghit");
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"type.ogg", "computergun.ogg", "computerhitm4.ogg"}));

  network.Arrive(peer, "hea");
  network.Arrive(peer, "lth:4");
  // "hea", "lth:4" and "5load" are read as "health:45" followed by "load".
  Arrive(peer, "5load");
  EXPECT_EQ(game.Player.Health, 45);
  EXPECT_TRUE(game.Opponent.GunLoaded);

  network.Arrive(peer, "health:4");
  // The digits are delivered in two pieces before one settle and read as 40, not 4.
  Arrive(peer, "0");
  EXPECT_EQ(game.Player.Health, 40);
}

TEST_F(OnlineGameTest, MalformedAndHostileInputIsIgnoredAndTheGameGoesOn) {
  // Bad numbers, unknown taunts, short restores, handshake messages during play and control bytes.
  // The last one carries control bytes in front of "miss".
  const char* const inputs[] = {"health:abc",  "health:",   "health:99999999999", "laugh:1:9",
                                "laugh:0:4",   "laugh:x:1", "comment:foo",        "restore#x#1",
                                "restore#12",  "startgame", "Ivonne:true",        "\x1b[2J\x1b[31m",
                                "\x01\x02miss"};
  const NetHandle peer = RunningGame();
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    Arrive(peer, input);
    // Each input must leave the boxes, health, turn and running state just as RunningGame left
    // them.
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(game.Player.Health, 100);
    EXPECT_FALSE(game.PlayerTurn);
    EXPECT_TRUE(game.GameRunning);
  }
  // A well-formed message afterwards is still read, so none of the bad inputs stopped the reading.
  Arrive(peer, "miss");
  EXPECT_TRUE(game.PlayerTurn);
}

TEST_F(OnlineGameTest, ChatTextLosesItsControlCharactersBeforeItIsShown) {
  const NetHandle peer = RunningGame();
  // Carriage return and line feed are dropped along with the other control characters.
  Arrive(peer, "message:\x1b[2Jhello\r\nthere");
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{"[2Jhellothere"});
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Ivonne said: [2Jhellothere"});
}

TEST_F(OnlineGameTest, DisconnectEndsTheProgramWithoutAnswering) {
  const NetHandle peer = RunningGame();
  random.Push(89);  // the exit's remark
  // The raw network.Arrive is used so that the Settle that ends the program runs inside
  // EXPECT_THROW.
  network.Arrive(peer, "disconnect");
  EXPECT_THROW(Settle(), ProcessEnded);
  EXPECT_EQ(shell.BoxTexts().front(),
            "Sorry, but your opponent, Ivonne Mary Abdi, has disconnected from the game. Exitting program.");
  // The game is marked offline before the program ends.
  EXPECT_FALSE(game.OnlineGame);
}

TEST_F(OnlineGameTest, VanishedPeerFallsBackToOfflinePlay) {
  const NetHandle peer = RunningGame();
  random.Push(89);
  // The peer closes without a "disconnect" message, which gives the error box and offline play
  // rather than ending the program.
  network.CloseFromPeer(peer);
  Settle();
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text,
            "looks like your opponent was forcefully disconnected. Switching to offline mode.");
  EXPECT_EQ(shell.boxes[0].title, "error");
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"There was an error which caused a fatal and forceful disconnection."});
  EXPECT_TRUE(session.Forms().Difficulty.visible);
  EXPECT_EQ(session.Socket().State(), sckClosed);
}

TEST_F(OnlineGameTest, MoveWhoseSendFailsFallsBackToOfflinePlay) {
  const NetHandle peer = HostScriptedJoiner();
  Arrive(peer, "Ivonne:false");
  Arrive(peer, "startgame");
  // Closing this side's socket makes the next send fail.
  session.Socket().CloseSck();
  shell.boxes.clear();
  random.Push(89);
  shell.PressKey('3');  // loading sends "load"
  EXPECT_EQ(shell.BoxTexts(),
            std::vector<std::string>{
                "looks like your opponent was forcefully disconnected. Switching to offline mode."});
  EXPECT_TRUE(session.Forms().Difficulty.visible);
}

// ---- Chat and taunts

TEST_F(OnlineGameTest, ChatSendsTypingNoticesAndTheMessage) {
  const NetHandle peer = RunningGame();
  // Key '6' opens the chat form in place of the main window.
  shell.PressKey('6');
  Form& chat = session.Online().MessageHandler;
  ASSERT_TRUE(chat.visible);
  EXPECT_EQ(chat.caption, "Type message to Ivonne:");
  EXPECT_FALSE(shell.mainVisible);

  // With an empty message, Submit warns and sends nothing.
  chat["Submit"].onClick();
  EXPECT_EQ(shell.boxes.back().text, "Please enter a message.");
  EXPECT_EQ(shell.boxes.back().icon, MsgIcon::Exclamation);
  EXPECT_EQ(network.TakeSent(peer), "");

  for (const char* text : {"H", "Hi", "Hi:", "Hi: 9"}) {
    chat["Msg"].text = text;
    chat["Msg"].onChange();
  }
  // Each edit sends one "UserTyping" with no separator, so four edits give four in a row.
  EXPECT_EQ(network.TakeSent(peer), "UserTypingUserTypingUserTypingUserTyping");
  random.Push(89);
  chat["Submit"].onClick();
  // The sent text keeps its own colon.
  EXPECT_EQ(network.TakeSent(peer), "message:Hi: 9");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"You said: Hi: 9"});
  EXPECT_FALSE(chat.visible);
  EXPECT_TRUE(shell.mainVisible);
  // After sending, the form hides, the main window returns and the box is emptied for the next
  // message.
  EXPECT_EQ(chat["Msg"].text, "");
}

TEST_F(OnlineGameTest, TypingSpeaksLettersAndDigitsOnly) {
  RunningGame();
  shell.PressKey('6');
  Form& chat = session.Online().MessageHandler;
  // Only an edit that adds a letter or a digit speaks it. Adding a space or '!', or deleting a
  // character, plays nothing.
  for (const char* text : {"Q", "Q7", "Q7 ", "Q7 !", "Q7 "}) {
    chat["Msg"].text = text;
    chat["Msg"].onChange();
  }
  // Q's sound is LetterSound(17), counting A as 1.
  const int32_t q = session.Sounds().LetterSound(17);
  const int32_t seven = session.Sounds().DigitSound(7);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{audio.NameOf(q), audio.NameOf(seven)}));
}

TEST_F(OnlineGameTest, TauntsSendAndPlayOnlineAndOnlyPlayOffline) {
  const NetHandle peer = HostScriptedJoiner();
  Arrive(peer, "Ivonne:false");
  Arrive(peer, "startgame");
  game.Player.IsFemale = true;
  audio.events.clear();
  // Throws away the handshake bytes already sent, so each case sees only its taunt.
  network.TakeSent(peer);
  struct Case {
    int index;
    std::vector<int32_t> draws;
    std::string sent;
    std::string sound;
  };
  // The laugh sends "1" because the player is female, then the drawn number, which also picks the
  // local sound laughf5.ogg.
  for (const Case& c : {Case{0, {5}, "laugh:1:5", "laughf5.ogg"}, Case{1, {}, "comment:beast", "beast.ogg"},
                        Case{2, {}, "comment:arse", "arse.ogg"}, Case{3, {}, "comment:stuff", "stuff.ogg"}}) {
    SCOPED_TRACE(c.sent);
    for (int32_t draw : c.draws) random.Push(draw);
    shell.PressKey('8');
    Form& taunts = *session.Online().Sounds;
    EXPECT_EQ(taunts.caption, "Select sound:");
    taunts["SoundList"].listIndex = c.index;
    taunts["Send"].onClick();
    EXPECT_EQ(network.TakeSent(peer), c.sent);
    EXPECT_EQ(SoundsPlayed().back(), c.sound);
    EXPECT_TRUE(shell.mainVisible);
  }
  // The laugh's number is drawn from 1 to 5.
  EXPECT_EQ(random.requested.back(), (std::pair<int32_t, int32_t>{1, 5}));

  // Offline, a taunt plays its sound locally and sends nothing.
  game.OnlineGame = false;
  shell.PressKey('8');
  (*session.Online().Sounds)["SoundList"].listIndex = 1;
  (*session.Online().Sounds)["Send"].onClick();
  EXPECT_EQ(network.TakeSent(peer), "");
  EXPECT_EQ(SoundsPlayed().back(), "beast.ogg");
}

TEST_F(OnlineGameTest, RemoteTypingNoticePlaysAtDoublePitchAndRestoresIt) {
  const NetHandle peer = RunningGame();
  const int32_t type = session.Sounds().SoundHandle("type.ogg");
  const int32_t before = session.Sounds().Audio().SoundGetPitch(type);
  Arrive(peer, "UserTyping");
  // The pitch is doubled only for the play and then set back, as the recorded calls show.
  EXPECT_EQ(session.Sounds().Audio().SoundGetPitch(type), before);
  EXPECT_TRUE(InOrder(audio.calls, {"Sw_SetPitch type.ogg " + std::to_string(before * 2), "Sw_Play type.ogg",
                                    "Sw_SetPitch type.ogg " + std::to_string(before)}));
}

// ---- The dialogs

TEST_F(OnlineGameTest, PortAnswersFollowTheirRules) {
  struct Case {
    const char* answer;
    std::optional<int> port;
  };
  // ReadPortAnswer trims blanks and gives nullopt for text that is not wholly a number. The table
  // pins what it gives for zero, negative, too large and overlong numbers. The host prompt rejects
  // 70000 as invalid, as tested below.
  for (const Case& c : {Case{"6001", 6001}, Case{" 65535 ", 65535}, Case{"1", 1}, Case{"0", 0}, Case{"-5", 0},
                        Case{"65536", 65536}, Case{"99999999999999", 0}, Case{"abc", std::nullopt},
                        Case{"12ab", std::nullopt}, Case{"+", std::nullopt}}) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(ReadPortAnswer(c.answer), c.port);
  }
}

class OnlineDialogTest : public OnlineGameTest {
 protected:
  // The game starts offline, and showing the menu turns online play on.
  void SetUp() override {
    OnlineGameTest::SetUp();
    game.OnlineGame = false;
    random.Push(89);  // the remark of choosing online play
    ShowOnlineMenu(session);
  }
  Form& Menu() { return session.Online().OnlineMenu; }
};

TEST_F(OnlineDialogTest, HostingListensOnTheChosenPort) {
  EXPECT_TRUE(game.OnlineGame);
  ASSERT_TRUE(Menu().visible);
  // The answer to the port prompt.
  shell.inputs.push_back("6001");
  Menu()["Host"].onClick();
  Form& box = session.Online().IPBox;
  EXPECT_TRUE(box.visible);
  // The addresses come from the fixture's address lookup.
  EXPECT_EQ(box["GlobalIP"].text, "203.0.113.5");
  EXPECT_EQ(box["LocalIP"].text, "10.0.0.2");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Hosting on ip 203.0.113.5, local IP 10.0.0.2, port 6001"});
  random.Push(89);
  // Confirming the address box starts listening on the chosen port and returns to the main window.
  box["Yeppies"].onClick();
  EXPECT_EQ(session.Socket().State(), sckListening);
  EXPECT_EQ(session.Socket().LocalPort(), 6001);
  EXPECT_TRUE(shell.mainVisible);
  EXPECT_FALSE(box.visible);
}

TEST_F(OnlineDialogTest, HostPortPromptFallsBackToTheDefaultOrOffline) {
  struct Case {
    std::optional<std::string> answer;
    std::string box;
    bool offline;
  };
  // No answer and an empty answer both fall back to 6000, and so does an out-of-range port. An
  // answer that is not a number gives up and goes offline.
  for (const Case& c :
       {Case{std::nullopt, "No port entered, using default (6000).", false},
        Case{"", "No port entered, using default (6000).", false},
        Case{"70000", "Invalid port entered, using default (6000).", false},
        Case{"six",
             "There was an error while attempting to establish a server. Please make sure you "
             "are connected to the internet and that port 6000 is open. Switching to offline "
             "mode.",
             true}}) {
    SCOPED_TRACE(c.box);
    NewRun();
    SetUp();
    shell.inputs.push_back(c.answer);
    Menu()["Host"].onClick();
    EXPECT_EQ(shell.BoxTexts().back(), c.box);
    EXPECT_EQ(session.Forms().Difficulty.visible, c.offline);
    if (!c.offline) {
      EXPECT_EQ(session.Online().port, "6000");
    }
  }
}

TEST_F(OnlineDialogTest, LoopbackOnlyMachineIsRefusedButAnUnknownAddressIsNot) {
  // A local address beginning 127. means no network, so hosting is refused. An empty local address
  // does not stop hosting.
  addresses.local = "127.0.1.1";
  Menu()["Host"].onClick();
  EXPECT_EQ(shell.BoxTexts().back(),
            "Error! It does not appear that you are connected to the internet. Please connect before playing "
            "online. "
            "Switching to offline mode.");
  EXPECT_TRUE(session.Forms().Difficulty.visible);

  NewRun();
  SetUp();
  addresses.local = "";
  shell.inputs.push_back("6000");
  Menu()["Host"].onClick();
  EXPECT_TRUE(session.Online().IPBox.visible);
}

TEST_F(OnlineDialogTest, JoiningRefusesAnEmptyOrDotlessAddress) {
  // An empty address and one without a dot are each refused, and the game goes offline.
  for (const auto& [ip, box] :
       {std::pair<std::string, std::string>{
            "", "Please note: an IP address wasn't entered. Switching to offline mode."},
        {"localhost",
         "Please note: The text entered does not fit the text of a valid IP address. Switching to "
         "offline mode."}}) {
    NewRun();
    SetUp();
    Menu()["ConnectToServer"].onClick();
    Form& enter = session.Online().EnterIP;
    enter["NewIP"].text = ip;
    enter["Yeppies"].onClick();
    EXPECT_EQ(shell.BoxTexts().back(), box);
    EXPECT_TRUE(session.Forms().Difficulty.visible);
  }
}

TEST_F(OnlineDialogTest, JoiningANewAddressOffersToSaveItThenWatchesTheConnection) {
  Menu()["ConnectToServer"].onClick();
  Form& enter = session.Online().EnterIP;
  ASSERT_TRUE(enter.visible);
  EXPECT_FALSE(game.IsHost);
  enter["NewIP"].text = kPeerIP;
  // The Yes accepts the offer to save the new address, and "6000" answers the port prompt.
  shell.answers.push_back(MsgAnswer::Yes);
  shell.inputs.push_back("6000");
  random.Push({89, 89});  // joining, then the lost connection
  // Nobody answers at that address: the connection fails, and the watch falls back offline.
  enter["Yeppies"].onClick();

  std::ifstream file(system.ProgramFolder() + "/ips.dat", std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  // The saved line is a name and the address joined by '#', ended by CR LF. An unnamed address
  // gets "Anonymous1".
  EXPECT_EQ(contents.str(), "Anonymous1#10.1.1.1\r\n");
  EXPECT_TRUE(
      InOrder(shell.BoxTexts(),
              {"The IP address you entered doesn't exist in your IP list. Do you wish to add it?",
               "Gorvane is now attempting to connect to IP address 10.1.1.1 on port 6000. Please press OK "
               "to continue.",
               "Please note: There was an error connecting. Switching to offline mode"}));
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"Attempting to connect to 10.1.1.1:6000",
                                      "There was an error connecting to the specified computer."}));
  EXPECT_TRUE(session.Forms().Difficulty.visible);
  // A connecting loop plays while the connection is attempted and stops when it fails.
  EXPECT_TRUE(InOrder(audio.events, {"loop connecting.ogg", "stop connecting.ogg"}));
}

TEST_F(OnlineDialogTest, ListedAddressIsPickedAndNotOfferedAgain) {
  // The second line has two '#' and is skipped, so the list shows only the well-formed entry.
  std::ofstream(system.ProgramFolder() + "/ips.dat") << "Ivonne#10.1.1.1\r\nbroken#line#here\r\n";
  Menu()["ConnectToServer"].onClick();
  Form& enter = session.Online().EnterIP;
  EXPECT_EQ(enter["IPList"].items, std::vector<std::string>{"Ivonne (10.1.1.1)"});
  enter["IPList"].listIndex = 0;
  // Picking a list entry copies its address into the address box.
  enter["IPList"].onChange();
  EXPECT_EQ(enter["NewIP"].text, kPeerIP);
  network.AcceptAt(kPeerIP, 6000);
  // An empty port answer falls back to the default.
  shell.inputs.push_back("");
  random.Push(89);
  // The host answers; the watch then waits for ever, which the fake loop reports.
  EXPECT_THROW(enter["Yeppies"].onClick(), std::logic_error);
  EXPECT_EQ(session.Socket().State(), sckConnected);
  // An address already in the list is not offered for saving.
  for (const BoxRecord& box : shell.boxes) EXPECT_NE(box.title, "Save IP address");
}

// ---- Two sessions

// Draws that make every attack miss and keep the computer quiet; any other draw takes the high end
// of its range (a low end may be one the game draws again until it differs).
class MissingRandom : public RandomSource {
 public:
  // Any range not matched here returns its high end: Between(1, 5) gives 5.
  int32_t Between(int32_t lo, int32_t hi) override {
    const bool lowWanted = (lo == kFirstRemarkRoll) || (lo == 0 && (hi == 15 || hi == 8));
    return lowWanted ? lo : hi;
  }
};

// A copy of the game on the shared loop and network, with a player of its own.
struct GameCopy {
  // Members are constructed in declaration order, and session is declared last, so every service
  // it points to exists before it is built. The loop and network are shared with the fixture, so
  // the two copies can reach each other.
  GameCopy(FakeLoop& loop, FakeNetwork& network, const std::string& fullName, bool isFemale)
      : audio(loop),
        session(Services{&loop, &shell, &random, &system, &audio, nullptr, nullptr, &network, &addresses}) {
    session.Sounds().AudioSetup();
    session.Sounds().LoadAllSounds();
    GameState& game = session.Game();
    game.Player.FullName = fullName;
    // The first name is the text before the first space, or the whole name when there is none.
    game.Player.FirstName = fullName.substr(0, fullName.find(' '));
    game.Player.IsFemale = isFemale;
    game.OnlineGame = true;
  }
  ScriptedShell shell;
  MissingRandom random;
  FakeSystem system;
  RecordingAudioLibrary audio;
  FakeAddressLookup addresses;
  GameSession session;
};

TEST_F(OnlineGameTest, HostAndJoinerSessionsPlayEachOther) {
  GameCopy host(loop, network, "Abba Zorro Adams", false);
  GameCopy joiner(loop, network, "Ivonne Abdi", true);
  GameState& hosting = host.session.Game();
  GameState& joining = joiner.session.Game();

  hosting.IsHost = true;
  host.session.Socket().SetLocalPort(6000);
  host.session.Socket().Listen();
  host.shell.answers.push_back(MsgAnswer::Yes);
  // The joiner reaches the host through the shared fake network.
  joiner.session.Socket().Connect("127.0.0.1", 6000);
  Settle();
  ASSERT_TRUE(hosting.GameRunning);
  ASSERT_TRUE(joining.GameRunning);
  EXPECT_EQ(hosting.Opponent.FullName, "Ivonne Abdi");
  EXPECT_TRUE(hosting.Opponent.IsFemale);
  EXPECT_EQ(joining.Opponent.FullName, "Abba Zorro Adams");
  EXPECT_FALSE(joining.Opponent.IsFemale);
  // As in the scripted tests, the host starts with the turn.
  EXPECT_TRUE(hosting.PlayerTurn);
  EXPECT_FALSE(joining.PlayerTurn);

  // The host loads (the turn stays) and misses: the turn goes over.
  host.shell.PressKey('3');
  Settle();
  EXPECT_TRUE(hosting.PlayerTurn);
  EXPECT_TRUE(joining.Opponent.GunLoaded);
  EXPECT_EQ(joining.Opponent.Bullets, 9);
  host.shell.PressKey('1');
  Settle();
  EXPECT_FALSE(hosting.PlayerTurn);
  EXPECT_TRUE(joining.PlayerTurn);
  EXPECT_EQ(joiner.shell.BoxTexts().back(), "Your opponent completely missed.");

  // A key of the side whose turn it is not does nothing.
  host.shell.PressKey('2');
  EXPECT_TRUE(joining.PlayerTurn);

  // The joiner lashes and misses: the turn comes back.
  joiner.shell.PressKey('2');
  Settle();
  EXPECT_TRUE(hosting.PlayerTurn);
  EXPECT_FALSE(joining.PlayerTurn);
  EXPECT_EQ(host.shell.BoxTexts().back(), "the whip misses you. it just cracked the air.");
}

}  // namespace
}  // namespace gv::test
