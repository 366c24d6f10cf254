#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"
#include "support/FakeLoop.h"
#include "support/FakeNetwork.h"
#include "support/FakeSystem.h"
#include "support/RecordingAudioLibrary.h"
#include "support/ScriptedRandom.h"
#include "support/ScriptedShell.h"

namespace gv::test {
namespace {

// One program's doubles: its own loop, shell, draws, folder and audio.
struct Doubles {
  FakeLoop loop;
  ScriptedShell shell;
  ScriptedRandom random;
  FakeSystem system;
  RecordingAudioLibrary audio{loop};
  FakeNetwork network{loop};

  Services Platform() {
    return Services{&loop, &shell, &random, &system, &audio, nullptr, nullptr, &network};
  }
  bool Played(const std::string& sound) const {
    return std::find(audio.events.begin(), audio.events.end(), "play " + sound) != audio.events.end();
  }
};

void ReadyToFight(GameSession& session) {
  session.Sounds().AudioSetup();
  session.Sounds().LoadAllSounds();
  GameState& game = session.Game();
  game.Difficulty = Difficulty::Intermediate;
  game.GameRunning = true;
  game.PlayerTurn = true;
  game.Player = CombatantRecord{0, 100, 10, 0, "ivonne abdi", "ivonne", "abdi", true, false, 10};
  game.Opponent = CombatantRecord{0, 100, -1, 0, "abba zorro adams", "abba", "adams", false, false, -1};
}

// Two games in one process, as a host and a joiner will be: neither sees the other's state.
TEST(GameSessionTest, TwoSessionsSideBySideKeepTheirOwnState) {
  Doubles host;
  Doubles joiner;
  GameSession first(host.Platform());
  GameSession second(joiner.Platform());
  ReadyToFight(first);
  ReadyToFight(second);
  host.audio.Clear();
  joiner.audio.Clear();

  // A key reaches the game of the shell it was pressed on.
  host.shell.PressKey('3');
  EXPECT_TRUE(first.Game().Player.GunLoaded);
  EXPECT_EQ(first.Game().Player.Bullets, 9);
  EXPECT_FALSE(second.Game().Player.GunLoaded);
  EXPECT_EQ(second.Game().Player.Bullets, 10);
  EXPECT_TRUE(host.Played("userload.ogg"));
  EXPECT_TRUE(joiner.audio.events.empty());

  // Each remembers its own low-health warnings.
  first.Game().Opponent.Health = 20;
  OpponentHealthWarning(first);
  EXPECT_TRUE(host.Played("computerhealth30.ogg"));
  second.Game().Opponent.Health = 20;
  OpponentHealthWarning(second);
  EXPECT_TRUE(joiner.Played("computerhealth30.ogg")) << "the first game's warning is not the second's";

  // And its own timers: the computer's aimed shot is armed in one game only.
  first.Window().SuspenseTimer->SetEnabled(true);
  EXPECT_FALSE(second.Window().SuspenseTimer->Enabled());
}

// A session gone leaves its shell without handlers into it.
TEST(GameSessionTest, ASessionGoneNoLongerTakesKeys) {
  Doubles doubles;
  {
    GameSession session(doubles.Platform());
    ReadyToFight(session);
  }
  doubles.audio.Clear();
  doubles.shell.PressKey('3');
  doubles.shell.CloseMainWindow();
  EXPECT_TRUE(doubles.audio.calls.empty());
}

// A run-time error that no routine handled stops at the boundary of the handler it came from: the
// game says what went wrong in its last box and ends with status 1, whatever wait was pumping.
TEST(GameSessionTest, AnUnhandledRunTimeErrorEndsTheGameAtItsHandlersBoundary) {
  Doubles doubles;
  GameSession session(doubles.Platform());
  const auto handler =
      session.AtBoundary([] { throw RuntimeError(kErrWrongProtocolOrConnectionState, "test"); });
  try {
    handler();
    ADD_FAILURE() << "the game went on";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  ASSERT_EQ(doubles.shell.boxes.size(), 1u);
  EXPECT_EQ(
      doubles.shell.boxes[0].text,
      "Run-time error '40006':\r\n\r\nWrong protocol or connection state for the requested transaction or "
      "request");
  EXPECT_EQ(doubles.shell.boxes[0].icon, MsgIcon::Critical);

  // The menu's handlers are at the boundary too: its exit cannot reach std::terminate.
  doubles.shell.boxes.clear();
  session.Forms().GameOptions["ExGame"].onClick =
      session.AtBoundary([] { throw RuntimeError(kErrOverflow, "test"); });
  EXPECT_THROW(session.Forms().GameOptions["ExGame"].onClick(), ProcessEnded);
  EXPECT_EQ(doubles.shell.BoxTexts(), std::vector<std::string>{"Run-time error '6':\r\n\r\nOverflow"});
}

// Other errors are not the game's to handle: they go on as they are.
TEST(GameSessionTest, TheBoundaryLeavesOtherExceptionsAlone) {
  Doubles doubles;
  GameSession session(doubles.Platform());
  EXPECT_THROW(session.RunHandler([] { throw std::logic_error("a broken test"); }), std::logic_error);
  EXPECT_TRUE(doubles.shell.boxes.empty());
}

}  // namespace
}  // namespace gv::test
