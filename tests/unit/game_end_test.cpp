// The two ends of a duel: texts, sounds, the flags they clear and the play-again answer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/duel/GameEnd.h"
#include "game/duel/PlayerMoves.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// Each test starts from a running Intermediate duel with all three superweapon flags set, so the
// ending's effect on them can be seen.
class GameEnd : public GameFixture {
 protected:
  void SetUp() override {
    LoadSounds();
    StartDuel(Difficulty::Intermediate);
    game.SuperweaponCharging = true;
    game.SuperweaponReady = true;
    game.SuperweaponUsed = true;
  }

  // The remarks after the death and after the end music, then the answer.
  void ScriptEnd(MsgAnswer answer) {
    // One remark follows the death and one the end music; a Yes adds the play-again remark, while
    // callers queue the exit's remark after a No.
    ScriptSilentRemark(random);
    ScriptSilentRemark(random);
    shell.answers.push_back(answer);
    if (answer == MsgAnswer::Yes) ScriptSilentRemark(random);
  }

  // Both timers and computerrun.ogg must be stopped, and no scripted draw may be left over.
  void ExpectBetweenGames() const {
    EXPECT_FALSE(game.GameRunning);
    EXPECT_FALSE(game.PlayerTurn);
    EXPECT_FALSE(game.OnlineGame);
    EXPECT_FALSE(game.SuperweaponCharging);
    EXPECT_FALSE(game.SuperweaponReady);
    EXPECT_TRUE(game.SuperweaponUsed) << "used until the next offline start";
    EXPECT_FALSE(session.Window().WCTimer->Enabled());
    EXPECT_FALSE(session.Window().WRTimer->Enabled());
    EXPECT_FALSE(audio.IsPlaying("computerrun.ogg"));
    EXPECT_EQ(random.Remaining(), 0u);
  }
};

TEST_F(GameEnd, WinTextsKeepTheirSpacingAndNegativePoints) {
  // The winner's line has two spaces after the name and the loser's "3points" none; both texts are
  // kept exactly.
  game.Player.Points = -2;
  game.Player.Health = 40;
  game.Opponent.Points = 3;
  game.Opponent.Health = -4;
  ScriptEnd(MsgAnswer::Yes);
  PlayerWins(session);

  ExpectBetweenGames();
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(
      shell.boxes[0].text,
      "Congratulations to you ivonne!\r\nivonne abdi  finished game with -2 points and 40% health remaining."
      "\r\nabba adams lost the game with 3points. Would you like to play again?");
  EXPECT_EQ(shell.boxes[0].title, "Game over!");
  EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Question);
  // A win logs two lines, the winner's and the loser's, without the congratulation.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "ivonne abdi  finished game with -2 points and 40% health remaining.",
                            "abba adams lost the game with 3points.",
                        }));
}

TEST_F(GameEnd, LossTextsOnCowardReadUnlimited) {
  // Restarting on Coward makes both sides' bullets and restores read "unlimited"; the computer's 1
  // bomb still shows as a number.
  StartDuel(Difficulty::Coward);
  game.Player.Points = -1;
  game.Player.Health = -7;
  game.Opponent.Points = 5;
  game.Opponent.Health = 64;
  game.Opponent.Bombs = 1;
  ScriptEnd(MsgAnswer::Yes);
  PlayerLoses(session);

  ExpectBetweenGames();
  ASSERT_EQ(shell.boxes.size(), 1u);
  // The loss text is all lower case, unlike the win's.
  EXPECT_EQ(shell.boxes[0].text,
            "congratulations to abba! abba adams ended the game with 5 points and 64% health remaining.\r\n"
            "ivonne abdi lost the game with -1 points. would you like to play again?");
  EXPECT_EQ(shell.boxes[0].title, "game over!");
  EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Question);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{
                "abba won with 64% health, 5 points, 1 bombs, unlimited bullets and unlimited health "
                "restores. You lost with unlimited bullets, -1 points, unlimited restores and 0 bombs."});
}

TEST_F(GameEnd, LossLogWritesLimitedCountsAsNumbers) {
  // On Expert the counts are finite and are written as numbers, including the 0 restores.
  StartDuel(Difficulty::Expert);
  game.Player.Health = 0;
  game.Player.Bullets = 3;
  game.Player.Restores = 0;
  game.Player.Bombs = 2;
  game.Opponent.Bullets = 4;
  game.Opponent.Restores = 1;
  ScriptEnd(MsgAnswer::Yes);
  PlayerLoses(session);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"abba won with 100% health, 0 points, 0 bombs, 4 bullets and 1 health "
                                     "restores. You lost with 3 bullets, 0 points, 0 restores and 2 bombs."});
}

TEST_F(GameEnd, YesHidesTheMainWindowAndShowsTheMenu) {
  shell.mainVisible = true;
  ScriptEnd(MsgAnswer::Yes);
  PlayerWins(session);
  // Yes hides the main window before showing the menu.
  EXPECT_FALSE(shell.mainVisible);
  EXPECT_TRUE(InOrder(shell.events, {"main hidden", "show Menu"}));
  EXPECT_TRUE(session.Forms().GameOptions.visible);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(GameEnd, NoLeavesTheProgramThroughItsOrderlyExit) {
  game.Player.Health = -3;
  ScriptEnd(MsgAnswer::No);
  ScriptSilentRemark(random);  // the exit's own remark
  // No ends the process from inside PlayerLoses, after the stats file has the loss summary and the
  // closing line.
  EXPECT_THROW(PlayerLoses(session), ProcessEnded);

  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_EQ(shell.boxes[0].title, "game over!");
  EXPECT_EQ(shell.boxes[1].text, "bye then. see ya soon, and thanks for playing gorvane.");
  EXPECT_TRUE(InOrder(audio.events, {"play userdie.ogg", "play end.ogg", "play exit.ogg"}));
  EXPECT_FALSE(session.Forms().GameOptions.visible);
  const std::string stats = system.ReadFile("stats.txt");
  // Intermediate leaves the player with 10 bullets and 10 restores, and the computer with
  // unlimited of both.
  EXPECT_NE(stats.find("abba won with 100% health, 0 points, 0 bombs, unlimited bullets and unlimited health "
                       "restores. You lost with 10 bullets, 0 points, 10 restores and 0 bombs."),
            std::string::npos)
      << stats;
  EXPECT_NE(stats.find("Program ended! No more games for a while. Now Gorvane can get some rest!"),
            std::string::npos);
}

TEST_F(GameEnd, HealthCheckEndsTheGameEvenWithTheMusicOff) {
  // With the music off there are no level loops or die music, but the death still ends the game.
  game.MusicOff = true;
  game.Player.Health = 0;
  ScriptEnd(MsgAnswer::Yes);
  // Health 0 is enough for the check to end the duel as a loss.
  CheckPlayerHealth(session);
  ExpectBetweenGames();
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].title, "game over!");
  for (const char* music : {"loop level1.ogg", "loop level2.ogg", "loop level3.ogg", "play die.ogg"}) {
    EXPECT_EQ(CountOf(audio.events, music), 0u) << music;
  }
}

// ---- The ending sounds -----------------------------------------------------------------------

struct EndingCase {
  // Used to print the parameter and, through the name generator below, as the test's name.
  const char* name;
  bool wins;
  bool online;
  bool musicOff;
  std::vector<std::string> heard;   // in this order
  std::vector<std::string> silent;  // never played
  int64_t waited;                   // virtual ms the ending waits in all
};

// gtest prints a failing parameter through this, showing only its name.
void PrintTo(const EndingCase& c, std::ostream* os) {
  *os << c.name;
}

// Each parameter runs on GameEnd's running Intermediate duel.
class EndingSounds : public GameEnd, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingSounds, PlayAndWaitAsTheEndRequires) {
  const EndingCase& c = GetParam();
  game.OnlineGame = c.online;
  game.MusicOff = c.musicOff;
  // computerrun.ogg is looping when the end comes, so its stop can be checked; the events recorded
  // before are cleared.
  session.Sounds().PlaySound("computerrun.ogg", true);
  audio.events.clear();
  // Lengths that tell the waits apart: only the death sound or the end music is waited for.
  audio.durations = {{"computerdie.ogg", 1000}, {"win.ogg", 9000},  {"wino.ogg", 9000}, {"userdie.ogg", 3000},
                     {"die.ogg", 1000},         {"dieo.ogg", 1000}, {"end.ogg", 500}};
  ScriptEnd(MsgAnswer::Yes);
  if (c.wins) {
    PlayerWins(session);
  } else {
    PlayerLoses(session);
  }

  ExpectBetweenGames();
  EXPECT_TRUE(InOrder(audio.events, c.heard)) << ::testing::PrintToString(audio.events);
  for (const std::string& sound : c.silent) EXPECT_EQ(CountOf(audio.events, sound), 0u) << sound;
  // With the lengths above, LossOffline's 1500 matches die.ogg's 1000 plus end.ogg's 500,
  // LossWithMusicOff's 3500 matches userdie.ogg's 3000 plus 500, and win.ogg's 9000 never adds to
  // any total.
  EXPECT_EQ(loop.Now(), c.waited);
}

// Online endings play wino.ogg or dieo.ogg and never computerstop.ogg; music off drops win.ogg or
// die.ogg but keeps computerstop.ogg and end.ogg.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndingSounds,
    ::testing::Values(
        EndingCase{"WinOffline",
                   true,
                   false,
                   false,
                   {"play computerdie.ogg", "play win.ogg", "stop computerrun.ogg", "play computerstop.ogg",
                    "play end.ogg"},
                   {"play wino.ogg"},
                   1500},
        EndingCase{"WinWithMusicOff",
                   true,
                   false,
                   true,
                   {"play computerdie.ogg", "stop computerrun.ogg", "play computerstop.ogg", "play end.ogg"},
                   {"play win.ogg", "play wino.ogg"},
                   1500},
        EndingCase{"WinOnline",
                   true,
                   true,
                   false,
                   {"play computerdie.ogg", "play wino.ogg", "stop computerrun.ogg", "play end.ogg"},
                   {"play win.ogg", "play computerstop.ogg"},
                   1500},
        EndingCase{"LossOffline",
                   false,
                   false,
                   false,
                   {"play userdie.ogg", "play die.ogg", "stop computerrun.ogg", "play computerstop.ogg",
                    "play end.ogg"},
                   {"play dieo.ogg"},
                   1500},
        EndingCase{"LossWithMusicOff",
                   false,
                   false,
                   true,
                   {"play userdie.ogg", "stop computerrun.ogg", "play computerstop.ogg", "play end.ogg"},
                   {"play die.ogg", "play dieo.ogg"},
                   3500},
        EndingCase{"LossOnline",
                   false,
                   true,
                   false,
                   {"play userdie.ogg", "play dieo.ogg", "stop computerrun.ogg", "play end.ogg"},
                   {"play die.ogg", "play computerstop.ogg"},
                   1500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gv::test
