// The game menu, the difficulty choice and the start of an offline game.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/duel/OfflineStart.h"
#include "game/forms/GameForms.h"
#include "game/online/OnlineLink.h"
#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"
#include "rules/RuntimeError.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

constexpr const char* kPowerQuestion = "Would you like to have your power weapon enabled?";

class OfflineStart : public GameFixture {
 protected:
  // Every test starts on Intermediate with logging on. Whatever loading put in random.requested is
  // cleared, so only the draws a test scripts are counted. whileOpen records the loop time at
  // which each box opens.
  void SetUp() override {
    LoadShippedNameTables(system, session);
    LoadSounds();
    random.requested.clear();
    game.LogEnabled = true;
    game.Difficulty = Difficulty::Intermediate;
    shell.whileOpen = [this](const BoxRecord&) { boxTimes.push_back(loop.Now()); };
  }

  // Values of the 0..2 roll that picks who begins. Only 0 lets the player begin:
  // WhoBeginsFollowsTheRoll shows that rolls 1 and 2 both let the computer begin.
  enum Beginner : int32_t { kPlayerBegins = 0, kComputerBegins = 1 };

  // Every draw and answer of a start; returns the computer as it will be named.
  CombatantRecord ScriptStart(MsgAnswer powerWeapon, int32_t whoBegins) {
    // Queues the start's draws and answers in the order StartOfflineGame uses them: a remark, the
    // computer's name, the power-weapon answer, one more remark after a Yes, and the roll. Tests
    // check that Remaining is 0, so every queued draw must be used.
    ScriptSilentRemark(random);  // the machine starts
    const CombatantRecord named = ScriptComputerName(session, random);
    shell.answers.push_back(powerWeapon);
    if (powerWeapon == MsgAnswer::Yes) ScriptSilentRemark(random);
    random.Expect(0, 2, whoBegins);
    // When the computer begins, it uses three more draws before the start returns.
    if (whoBegins != kPlayerBegins) {
      random.Expect(0, 20, 0);
      random.Expect(0, 5, 1);
      random.Expect(500, 1500, 500);
    }
    return named;
  }

  // Loop time at the moment each box opened, filled in by the whileOpen hook.
  std::vector<int64_t> boxTimes;
};

TEST_F(OfflineStart, ComputerBeginsAfterTheWholeSequence) {
  // With the start sound lasting 700 ms, boxTimes[0] shows whether the first box waited for it to
  // end.
  audio.durations["computerstart.ogg"] = 700;
  // Both flags are set beforehand so the test can check that an offline start clears them.
  game.OnlineGame = true;
  game.SuperweaponUsed = true;
  const CombatantRecord named = ScriptStart(MsgAnswer::No, kComputerBegins);
  ASSERT_FALSE(named.FirstName.empty());
  StartOfflineGame(session);

  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(game.Opponent.FullName, named.FullName);
  EXPECT_EQ(game.Opponent.FirstName, named.FirstName);
  EXPECT_EQ(game.Opponent.Surname, named.Surname);
  EXPECT_EQ(game.Opponent.IsFemale, named.IsFemale);
  // Three boxes in order: the power-weapon question, the computer's name, and the start message
  // for the side that begins.
  ASSERT_EQ(shell.boxes.size(), 3u);
  EXPECT_EQ(shell.boxes[0].text, kPowerQuestion);
  EXPECT_EQ(shell.boxes[0].title, "Question:");
  EXPECT_EQ(shell.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Question);
  EXPECT_EQ(shell.boxes[1].text, "computer's full name is: " + named.FullName);
  EXPECT_EQ(shell.boxes[1].buttons, MsgButtons::Ok);
  EXPECT_EQ(shell.boxes[2].text,
            "Hey, game has now started. It is " + named.FirstName + "'s turn to start the fight!");
  EXPECT_EQ(boxTimes[0], 700) << "the machine's start is heard to its end first";
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Offline game started on Intermediate difficulty!",
                                                  "Computer's name is set to " + named.FullName,
                                                  "It's the computer's turn to try fire yo ass!",
                                                  "Computer loads gun!"}));
  EXPECT_TRUE(InOrder(audio.events, {"play computerstart.ogg", "loop computerrun.ogg", "loop level1.ogg",
                                     "play computerload.ogg"}));
  EXPECT_EQ(CountOf(audio.events, "stop computerrun.ogg"), 0u) << "the hum goes on under the game";
  EXPECT_TRUE(audio.IsPlaying("computerrun.ogg"));
  EXPECT_FALSE(game.OnlineGame);
  EXPECT_FALSE(game.SuperweaponUsed);
  EXPECT_TRUE(game.GameRunning);
  EXPECT_FALSE(game.PlayerTurn);
  // The suspense timer runs because the computer has the turn.
  EXPECT_TRUE(session.Window().SuspenseTimer->Enabled());
}

TEST_F(OfflineStart, WhoBeginsFollowsTheRoll) {
  struct Case {
    int32_t roll;
    bool playerBegins;
  };
  // Roll 0 lets the player begin, 1 and 2 let the computer begin.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE("roll " + std::to_string(c.roll));
    // Boxes, timer, turn and gun are reset each round, so every round's checks come from its own
    // start.
    shell.boxes.clear();
    session.Window().SuspenseTimer->SetEnabled(false);
    game.PlayerTurn = false;
    game.Opponent.GunLoaded = false;
    ScriptSilentRemark(random);
    const CombatantRecord named = ScriptComputerName(session, random);
    shell.answers.push_back(MsgAnswer::No);
    random.Expect(0, 2, c.roll);
    if (!c.playerBegins) {
      random.Expect(0, 20, 0);
      random.Expect(0, 5, 1);
      random.Expect(500, 1500, 500);
    }
    StartOfflineGame(session);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(game.PlayerTurn, c.playerBegins);
    // The timer is on only when the computer begins.
    EXPECT_EQ(session.Window().SuspenseTimer->Enabled(), !c.playerBegins);
    EXPECT_EQ(shell.boxes.back().text, c.playerBegins ? "hey! game has now started. your turn to try give " +
                                                            named.FirstName + " a good whippin'!"
                                                      : "Hey, game has now started. It is " +
                                                            named.FirstName + "'s turn to start the fight!");
  }
}

TEST_F(OfflineStart, AcceptedPowerWeaponIsLoggedAndRemarkedOn) {
  // A Yes adds a remark draw and two log lines after the start and name lines, and sets
  // SuperweaponCharging.
  ScriptStart(MsgAnswer::Yes, kPlayerBegins);
  StartOfflineGame(session);
  EXPECT_EQ(random.Remaining(), 0u);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "you activate your power weapon and wait for it to charge!");
  EXPECT_EQ(lines[3], "The super weapon starts its charge phase!");
  EXPECT_TRUE(game.SuperweaponCharging);
  EXPECT_EQ(shell.boxes.size(), 3u);
}

TEST_F(OfflineStart, NoLevelMusicWhileTheMusicIsOff) {
  // With music off, the level loop is not started, but the computer's hum still plays.
  game.MusicOff = true;
  ScriptStart(MsgAnswer::No, kPlayerBegins);
  StartOfflineGame(session);
  EXPECT_EQ(CountOf(audio.events, "loop level1.ogg"), 0u);
  EXPECT_TRUE(audio.IsPlaying("computerrun.ogg"));
}

// ---- Start values ----------------------------------------------------------------------------

struct LevelCase {
  // Cast to Difficulty; the instantiation below runs from 1 (Coward) to 6 (Impossible).
  int32_t difficulty;
  const char* name;
  int32_t stock;  // the player's bullets and restores
};

// gtest prints parameters through PrintTo, so failing cases show the level name instead of raw
// bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class StartValues : public OfflineStart, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StartValues, ReplaceWhateverTheLastGameLeft) {
  const LevelCase& c = GetParam();
  game.Difficulty = static_cast<Difficulty>(c.difficulty);
  // Both records hold values left by an earlier game. The start must replace every stat, keep the
  // player's name and give the computer a new one.
  game.Player = CombatantRecord{7, -3, 0, 2, "ivonne abdi", "ivonne", "abdi", true, true, 0};
  game.Opponent = CombatantRecord{4, 55, 3, 1, "old name", "old", "name", false, true, 2};
  ScriptStart(MsgAnswer::No, kPlayerBegins);
  StartOfflineGame(session);

  EXPECT_EQ(LogLines().front(), std::string("Offline game started on ") + c.name + " difficulty!");
  const CombatantRecord& player = game.Player;
  EXPECT_EQ(player.Health, 100);
  EXPECT_EQ(player.Points, 0);
  // stock is -1 on Coward, 10 from Beginner to Advanced and 5 on Expert and Impossible. The
  // computer always gets -1 bullets and restores.
  EXPECT_EQ(player.Bullets, c.stock);
  EXPECT_EQ(player.Restores, c.stock);
  EXPECT_EQ(player.Bombs, 0);
  EXPECT_FALSE(player.GunLoaded);
  EXPECT_EQ(player.FullName, "ivonne abdi");
  const CombatantRecord& computer = game.Opponent;
  EXPECT_EQ(computer.Health, 100);
  EXPECT_EQ(computer.Points, 0);
  EXPECT_EQ(computer.Bullets, -1);
  EXPECT_EQ(computer.Restores, -1);
  EXPECT_EQ(computer.Bombs, 0);
  EXPECT_FALSE(computer.GunLoaded);
  EXPECT_NE(computer.FullName, "old name");
  EXPECT_TRUE(game.GameRunning);
}

// The name generator turns each level's name into its instance name.
INSTANTIATE_TEST_SUITE_P(Levels, StartValues,
                         ::testing::Values(LevelCase{1, "Coward", -1}, LevelCase{2, "Beginner", 10},
                                           LevelCase{3, "Intermediate", 10}, LevelCase{4, "Advanced", 10},
                                           LevelCase{5, "Expert", 5}, LevelCase{6, "Impossible", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A failing step does not stop the start --------------------------------------------------

TEST_F(OfflineStart, FailingStepsAreSkippedAndTheGameStillStarts) {
  const CombatantRecord named = ScriptStart(MsgAnswer::No, kPlayerBegins);
  shell.answers.clear();  // the failing question is never answered
  const std::vector<std::string> failing = {kPowerQuestion, "computer's full name is: " + named.FullName};
  // The first two boxes throw RuntimeError while open. StartOfflineGame must skip each failing
  // step and carry on with the rest.
  shell.whileOpen = [&](const BoxRecord& box) {
    for (const std::string& text : failing) {
      if (box.text == text) throw RuntimeError(5, "Invalid procedure call or argument", "Shell.MessageBox");
    }
  };
  // A health of 3 shows whether start values after the failing boxes are still reset.
  game.Player.Health = 3;
  EXPECT_NO_THROW(StartOfflineGame(session));

  EXPECT_EQ(random.Remaining(), 0u);
  // Both failing boxes are recorded, so a box is recorded before its whileOpen hook runs.
  ASSERT_EQ(shell.boxes.size(), 3u);
  EXPECT_EQ(shell.boxes[2].text,
            "hey! game has now started. your turn to try give " + named.FirstName + " a good whippin'!");
  EXPECT_EQ(game.Player.Health, 100) << "the start values after the failing box are still set";
  EXPECT_TRUE(game.GameRunning);
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_TRUE(InOrder(audio.events, {"loop computerrun.ogg", "loop level1.ogg"}));
}

// ---- The menu and the difficulty form --------------------------------------------------------

class GameMenu : public OfflineStart {};

// Lists the caption, then each control as its name, "button" for buttons, and its caption, so a
// whole form can be compared as one list. The '&' in captions is kept as written.
std::vector<std::string> Describe(const Form& form) {
  std::vector<std::string> lines = {form.caption};
  for (const Control& control : form.controls) {
    lines.push_back(control.name + (control.kind == ControlKind::Button ? " button " : " ") +
                    control.caption);
  }
  return lines;
}

TEST_F(GameMenu, FormsCarryTheirCaptionsAndButtons) {
  EXPECT_EQ(Describe(session.Forms().GameOptions),
            (std::vector<std::string>{"Menu", "OnGame button Play o&nline", "OffGame button Play o&ffline",
                                      "ExGame button E&xit"}));
  EXPECT_EQ(Describe(session.Forms().Difficulty),
            (std::vector<std::string>{
                "Choose your machine!",
                "Coward button &Coward: 512KB RAM, 1MHZ processor",
                "Beginner button &Beginner: 64MB RAM, 220MHZ processor",
                "Intermediate button &Intermediate: 512MB Ram, 400MHZ processor",
                "Advanced button &Advanced: 1.0GB RAM, single 1.5GHZ processor",
                "Expert button &Expert: 2.0GB RAM, Dual-Core 1.5GHZ Processor",
                "Impossible button &Impossible - 40GB flash memory, QuadCore 4.0GHZ processor",
            }));
}

TEST_F(GameMenu, OfflineLeadsThroughTheDifficultyToAStartedGame) {
  session.Window().Show();
  ShowForm(session, session.Forms().GameOptions);
  EXPECT_FALSE(shell.mainVisible) << "the menu hides the main window";

  shell.events.clear();
  // The OffGame click hides the menu before it shows the difficulty form; the order is checked
  // below.
  session.Forms().GameOptions["OffGame"].onClick();
  EXPECT_FALSE(session.Forms().GameOptions.visible);
  EXPECT_TRUE(session.Forms().Difficulty.visible);
  EXPECT_TRUE(InOrder(shell.events, {"hide Menu", "show Choose your machine!"}));

  // The start is scripted before the click because choosing a difficulty starts the game at once.
  const CombatantRecord named = ScriptStart(MsgAnswer::No, kPlayerBegins);
  shell.events.clear();
  session.Forms().Difficulty["Expert"].onClick();
  EXPECT_EQ(game.Difficulty, Difficulty::Expert);
  EXPECT_FALSE(session.Forms().Difficulty.visible);
  EXPECT_TRUE(shell.mainVisible);
  EXPECT_TRUE(InOrder(shell.events, {"hide Choose your machine!", "main shown"}));
  EXPECT_EQ(LogLines().front(), "Offline game started on Expert difficulty!");
  // Expert gives 5 bullets, as in StartValues.
  EXPECT_EQ(game.Player.Bullets, 5);
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(GameMenu, DifficultyFormHidesTheMenuWhenItFirstLoads) {
  ShowForm(session, session.Forms().GameOptions);
  ShowForm(session, session.Forms().Difficulty);
  EXPECT_FALSE(session.Forms().GameOptions.visible);
  EXPECT_TRUE(session.Forms().Difficulty.visible);
}

TEST_F(GameMenu, OnlineOpensTheOnlineMenu) {
  ShowForm(session, session.Forms().GameOptions);
  shell.events.clear();
  // With the 89..100 draw at 89, the online menu opens. The next test draws 100 and gets a
  // question from the computer instead.
  random.Expect(89, 100, 89);
  session.Forms().GameOptions["OnGame"].onClick();
  EXPECT_TRUE(game.OnlineGame);
  EXPECT_FALSE(session.Forms().GameOptions.visible);
  EXPECT_FALSE(shell.mainVisible);
  EXPECT_EQ(shell.events.back(), "show Play Online");
}

// The computer may talk the player into an offline game instead; that game then goes on alone.
TEST_F(GameMenu, OfflineGameTheComputerAskedForIsNotCoveredByTheOnlineMenu) {
  ShowForm(session, session.Forms().GameOptions);
  random.Expect(89, 100, 100);
  // Answers the computer's question with Yes, and ScriptStart then queues the whole offline start
  // that follows.
  shell.answers.push_back(MsgAnswer::Yes);  // let the computer play
  ScriptStart(MsgAnswer::No, kPlayerBegins);
  session.Forms().GameOptions["OnGame"].onClick();
  EXPECT_TRUE(game.GameRunning);
  EXPECT_FALSE(game.OnlineGame);
  EXPECT_FALSE(session.Online().OnlineMenu.visible);
  EXPECT_EQ(std::count(shell.events.begin(), shell.events.end(), "show Play Online"), 0);
}

TEST_F(GameMenu, ClosingEitherWindowLeavesTheProgram) {
  struct Case {
    const char* name;
    // A plain function pointer; the captureless lambdas below convert to it.
    void (*close)(GameSession&);
  };
  const Case cases[] = {
      {"Exit button", [](GameSession& s) { s.Forms().GameOptions["ExGame"].onClick(); }},
      {"menu closed", [](GameSession& s) { s.Forms().GameOptions.onCloseRequest(); }},
      {"difficulty closed", [](GameSession& s) { s.Forms().Difficulty.onCloseRequest(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with NewRun, because the previous case's close threw ProcessEnded.
    NewRun();
    shell.boxes.clear();
    ShowForm(session, session.Forms().GameOptions);
    // The difficulty form has to be open before its close can be requested, so that case clicks
    // OffGame first.
    if (std::string(c.name) == "difficulty closed") session.Forms().GameOptions["OffGame"].onClick();
    ScriptSilentRemark(random);  // the exit's remark
    // Leaving the program throws ProcessEnded in place of ending the test process, after the
    // goodbye box has been shown.
    EXPECT_THROW(c.close(session), ProcessEnded);
    ASSERT_FALSE(shell.boxes.empty());
    EXPECT_EQ(shell.boxes.back().text, "bye then. see ya soon, and thanks for playing gorvane.");
  }
  // Each case used its queued remark, so nothing is left over.
  EXPECT_EQ(random.Remaining(), 0u);
}

}  // namespace
}  // namespace gv::test
