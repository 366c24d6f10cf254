/*
 * Tests the program exit. ExitProgram stops running sounds and plays exit.ogg, waiting for its
 * length before showing the farewell box. It then frees the sounds, logs a closing line, writes
 * stats.txt and throws ProcessEnded. Story keeps the audio calls that mark these steps, in order.
 * Other tests check that timers pending at exit do not fire during the wait: the computer's aimed
 * shot, a bonus round and the superweapon charge. They also check that closing the main window
 * while an exit waits does not start a second exit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"
#include "game/sound/GameSounds.h"
#include "game/special/BonusRound.h"
#include "game/special/Superweapon.h"
#include "platform/VirtualKeys.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

class ExitProgramTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadSounds();
    game.LogEnabled = true;
    // A fixed 2000 ms length for exit.ogg makes the moment of the farewell predictable.
    audio.durations["exit.ogg"] = 2000;
  }

  // The sounds and boxes of an exit, in order, with the moment each happened.
  std::vector<std::string> Story() const {
    std::vector<std::string> story;
    for (const auto& call : audio.calls) {
      // rfind(prefix, 0) == 0 is a prefix match, so calls that carry extra arguments still count.
      if (call.rfind("Sw_Play exit.ogg", 0) == 0 || call == "Sw_Free" ||
          call.rfind("Sw_Stop level1.ogg", 0) == 0 || call.rfind("Sw_Stop userweaponrun.ogg", 0) == 0 ||
          call.rfind("Sw_Stop computerrun.ogg", 0) == 0 || call.rfind("Sw_Play computerstop.ogg", 0) == 0) {
        story.push_back(call);
      }
    }
    return story;
  }
};

TEST_F(ExitProgramTest, SaysGoodbyeThenReleasesTheSoundsAndWritesTheLog) {
  game.PlayerTurn = true;
  // The exit makes one remark roll; 89 keeps it silent so the exit closes at once.
  random.Expect(89, 100, 89);
  int64_t farewellAt = -1;
  // Records the loop time when the farewell box opens, to check that it waited for exit.ogg.
  shell.whileOpen = [&](const BoxRecord&) { farewellAt = loop.Now(); };
  EXPECT_THROW(ExitProgram(session), ProcessEnded);

  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_EQ(Story(), (std::vector<std::string>{"Sw_Stop level1.ogg", "Sw_Stop userweaponrun.ogg",
                                               "Sw_Play exit.ogg", "Sw_Free"}));
  EXPECT_EQ(farewellAt, 2000) << "the farewell waits for exit.ogg to end";
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "bye then. see ya soon, and thanks for playing gorvane.");
  EXPECT_EQ(shell.boxes[0].title, "");
  EXPECT_EQ(LogLines(), std::vector<std::string>{
                            "Program ended! No more games for a while. Now Gorvane can get some rest!"});
  // The file holds the whole log, including the closing line, plus the extra line break that
  // WriteStats adds.
  EXPECT_EQ(system.ReadFile("stats.txt"), game.GameLog + "\r\n");
}

// When the window closes offline, it first stops the computer's run sound and plays
// computerstop.ogg, and only then runs the exit.
TEST_F(ExitProgramTest, ClosingTheWindowOfflineStopsTheMachineFirst) {
  random.Expect(89, 100, 89);
  EXPECT_THROW(session.Window().Form_Unload(), ProcessEnded);
  const auto story = Story();
  ASSERT_GE(story.size(), 3u);
  EXPECT_EQ(story[0], "Sw_Stop computerrun.ogg");
  EXPECT_EQ(story[1], "Sw_Play computerstop.ogg");
  EXPECT_EQ(story[2], "Sw_Stop level1.ogg") << "then the exit routine";
}

TEST_F(ExitProgramTest, TheComputersAimedShotDoesNotFireDuringTheGoodbye) {
  StartDuel(Difficulty::Intermediate);
  game.PlayerTurn = false;
  // A 500 ms suspense timer that is enabled stands for an aimed shot, which the exit must disable
  // before it fires.
  session.Window().SuspenseTimer->SetInterval(500);  // the computer has aimed
  session.Window().SuspenseTimer->SetEnabled(true);
  random.Expect(89, 100, 89);
  EXPECT_THROW(ExitProgram(session), ProcessEnded);
  EXPECT_FALSE(session.Window().SuspenseTimer->Enabled());
  EXPECT_EQ(std::count(audio.events.begin(), audio.events.end(), "play computergun.ogg"), 0);
  EXPECT_EQ(shell.BoxTexts(),
            std::vector<std::string>{"bye then. see ya soon, and thanks for playing gorvane."});
  EXPECT_EQ(random.Remaining(), 0u);
}

// Ctrl+C in the middle of a bonus round, with the power weapon about to be ready: neither the
// round's prizes nor the weapon's readiness come while exit.ogg plays under the goodbye.
TEST_F(ExitProgramTest, ABonusRoundAndTheWeaponsChargeEndWithTheGoodbye) {
  StartDuel(Difficulty::Intermediate);
  session.Window().WCTimer->SetInterval(1000);
  StartSuperweaponCharge(session);
  // Eighty-eight one-second ticks bring the charge close to ready before the bonus round starts.
  loop.Advance(88 * 1000);
  StartBonusRound(session);
  loop.Advance(1000);
  shell.PressKey(kVkRight);
  shell.PressKey(kVkSpace);
  // Moving right and pressing space marks the second slot, so the round is live when the exit
  // begins.
  ASSERT_TRUE(game.BonusMarks[1]);
  random.Expect(89, 100, 89);
  EXPECT_THROW(ExitProgram(session), ProcessEnded);
  // The elapsed time covers the 88 s charge, the one-second round tick and the 2000 ms exit.ogg
  // wait.
  EXPECT_GE(loop.Now(), 88 * 1000 + 1000 + 2000) << "the goodbye outlasted the round's three seconds";
  EXPECT_FALSE(session.Window().NoteTimer->Enabled());
  EXPECT_FALSE(session.Window().WCTimer->Enabled());
  EXPECT_FALSE(game.SuperweaponReady);
  EXPECT_EQ(std::count(audio.events.begin(), audio.events.end(), "play itemtimeout.ogg"), 0);
  EXPECT_EQ(shell.BoxTexts(),
            std::vector<std::string>{"bye then. see ya soon, and thanks for playing gorvane."});
  EXPECT_EQ(random.Remaining(), 0u);
}

// Ctrl+C while the exit waits for its sound reaches the main window's close: it must not start a
// second exit.
TEST_F(ExitProgramTest, ClosingTheWindowDuringAnExitFromAFormDoesNotExitTwice) {
  struct Case {
    const char* name;
    // Starts the exit from that form: directly from the menu, or through the difficulty form's
    // close request.
    void (*leave)(GameSession&);
  };
  const Case cases[] = {
      {"menu", [](GameSession& s) { s.Forms().GameOptions["ExGame"].onClick(); }},
      {"difficulty form",
       [](GameSession& s) {
         s.Forms().GameOptions["OffGame"].onClick();
         s.Forms().Difficulty.onCloseRequest();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewRun();
    LoadSounds();
    audio.durations["exit.ogg"] = 2000;
    ShowForm(session, session.Forms().GameOptions);
    // Fires 500 ms in, while the exit is still waiting for its 2000 ms sound, and closes the main
    // window.
    auto ctrlC = loop.CreateTimer([this] { shell.CloseMainWindow(); });
    ctrlC->SetInterval(500);
    ctrlC->SetEnabled(true);
    random.Expect(89, 100, 89);  // one exit, one remark
    // Counts the ProcessEnded throws; a second exit would add another throw, another box and
    // another roll.
    int ended = 0;
    try {
      c.leave(session);
    } catch (const ProcessEnded&) {
      ++ended;
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(shell.BoxTexts(),
              std::vector<std::string>{"bye then. see ya soon, and thanks for playing gorvane."});
    // computerstop.ogg plays only on the window-close path, so its absence shows that path did not
    // run a second exit.
    EXPECT_EQ(std::count(audio.events.begin(), audio.events.end(), "play computerstop.ogg"), 0);
    EXPECT_EQ(random.Remaining(), 0u);
  }
}

}  // namespace
}  // namespace gv::test
