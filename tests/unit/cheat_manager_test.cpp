// cheats.txt as a reward, and the cheat prompt typed at through the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/special/CheatPrompt.h"
#include "platform/VirtualKeys.h"
#include "support/GameFixture.h"
#include "unit/duel_script.h"

namespace gv::test {
namespace {

// These texts are shared by several tests: the award box, the line for an unknown code, and
// Escape's goodbye.
constexpr const char* kAwardBox =
    "congratulations! you now have a cheats.txt file in the application's directory.";
constexpr const char* kOops = "Oops, looks like ya don't got anythin'!";
constexpr const char* kFarewell = "Awwwe! You don't want to cheat any more? You sure?";

class CheatTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadSounds();
    StartDuel(Difficulty::Intermediate);
  }

  // The file gets the trailing CRLF that AwardCheatsFile itself writes.
  void WriteIntactFile() { system.WriteFile("cheats.txt", BuildCheatsText() + "\r\n"); }

  void OpenPrompt() {
    WriteIntactFile();
    // Opening is tested in its own right further down; here it only has to succeed, and the clears
    // afterwards leave just the prompt's own effects to check.
    shell.PressKey(kVkF8, kShift | kCtrl);
    ASSERT_TRUE(game.CheatPromptActive);
    audio.events.clear();
    game.GameLog.clear();
    shell.announcements.clear();
  }

  // Types the text key by key, as a player on a United Kingdom keyboard would.
  void Type(const std::string& text) {
    for (const char c : text) {
      if (c >= 'a' && c <= 'z') {
        // The virtual-key codes for letters are the upper-case ASCII values, so 'a' is pressed as
        // 'A'.
        shell.PressKey(c - 'a' + 'A');
      } else if (c == '-') {
        // 189 is the Windows virtual-key code for the minus key.
        shell.PressKey(189);
      } else {
        shell.PressKey(c);  // digits and the space are their own key codes
      }
    }
  }

  // Types a code and runs it with Enter; the music switch that Enter also works is put back.
  void Run(const std::string& code) {
    Type(code);
    // Enter also toggles the music, so the flag is saved and restored to keep the cheat's effect
    // apart from the music switch.
    const bool musicOff = game.MusicOff;
    shell.PressKey(kVkEnter);
    game.MusicOff = musicOff;
  }

  // The log without the lines of the music and screams switches, which Enter and Space work too.
  std::vector<std::string> CheatLines() const {
    std::vector<std::string> lines = LogLines();
    // Those switch lines all start with "you turned ", which is how they are filtered out.
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("you turned "); });
    return lines;
  }

  // What was heard, without the music that the switch stopped.
  std::vector<std::string> CheatSounds() const {
    std::vector<std::string> events = audio.events;
    // Every stop is removed, including the stops of speech, leaving only what was played.
    std::erase_if(events, [](const std::string& event) { return event.starts_with("stop "); });
    return events;
  }

  void ExpectClosed() const {
    EXPECT_FALSE(game.CheatPromptActive);
    // Closing also clears what was typed, so the next prompt starts empty.
    EXPECT_TRUE(game.CheatInput.empty());
  }

  void ScriptGameEnd() {
    // This is the same game-over script the bonus round uses: three silent remarks, with a Yes
    // queued for the box that comes after the second.
    ScriptSilentRemark(random);
    ScriptSilentRemark(random);
    shell.answers.push_back(MsgAnswer::Yes);
    ScriptSilentRemark(random);
  }
};

TEST_F(CheatTest, ThirtyPointsFromIntermediateUpOrOnlineWriteTheFileOnce) {
  struct Case {
    Difficulty difficulty;
    int32_t points;
    bool written;
  };
  // The file needs at least 30 points on Intermediate or higher, or Online. Coward and Beginner
  // get nothing even with 40 points, and 29 is one short.
  for (const Case c : {Case{Difficulty::Coward, 40, false}, Case{Difficulty::Beginner, 40, false},
                       Case{Difficulty::Intermediate, 29, false}, Case{Difficulty::Intermediate, 30, true},
                       Case{Difficulty::Impossible, 31, true}, Case{Difficulty::Online, 30, true}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << static_cast<int>(c.difficulty) << " points "
                                    << c.points);
    // Each case removes the file first, because an existing file blocks the award.
    std::filesystem::remove(system.folder + "/cheats.txt");
    shell.boxes.clear();
    game.GameLog.clear();
    game.Difficulty = c.difficulty;
    game.Player.Points = c.points;
    AwardCheatsFile(session);
    ASSERT_EQ(system.FileExists("cheats.txt"), c.written);
    if (!c.written) {
      EXPECT_TRUE(shell.boxes.empty());
      continue;
    }
    EXPECT_EQ(system.ReadFile("cheats.txt"), BuildCheatsText() + "\r\n");
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kAwardBox);
    // The award writes exactly one log line along with its one box.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Well, OK, so I suppose you got cheats. Uh-oh..."}));

    // Given once: an existing file, even one the player has changed, is left alone.
    system.WriteFile("cheats.txt", "my notes");
    // The file is only checked for existence, so changed contents still block a second award, and
    // no second box opens.
    AwardCheatsFile(session);
    EXPECT_EQ(system.ReadFile("cheats.txt"), "my notes");
    EXPECT_EQ(shell.boxes.size(), 1u);
  }
}

// A folder that takes no file: no congratulations for a file the player does not have.
TEST_F(CheatTest, AFailedWriteAwardsNothing) {
  system.refuseWrites = true;
  game.Player.Points = 30;
  // Stderr is captured to check the exact message printed for the failed write.
  testing::internal::CaptureStderr();
  AwardCheatsFile(session);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(system.FileExists("cheats.txt"));
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_TRUE(LogLines().empty());
  // The message gives the full path inside the game's folder and ends with a newline.
  EXPECT_EQ(said, "gorvane: could not write " + system.folder + "/cheats.txt\n");

  // A later chance, once the folder takes files, still earns it.
  system.refuseWrites = false;
  AwardCheatsFile(session);
  EXPECT_EQ(system.ReadFile("cheats.txt"), BuildCheatsText() + "\r\n");
  EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{kAwardBox});
}

TEST_F(CheatTest, ThePromptOpensOnlyOnAnIntactFileBelowImpossible) {
  const std::string text = BuildCheatsText();
  struct Case {
    const char* what;
    std::optional<std::string> contents;
    Difficulty difficulty;
    bool opens;
    const char* logLine;
  };
  const char* kNoFile = "You tried to access cheats, but the cheat file doesn't exist.";
  // A changed or extra line is treated as if there were no file at all. Coward is allowed, while
  // Impossible is refused even with an intact file and gets its own log line.
  const Case cases[] = {
      {"intact", text + "\r\n", Difficulty::Intermediate, true,
       "Well well well! You enter the cheat prompt!"},
      {"without its last line end", text, Difficulty::Coward, true,
       "Well well well! You enter the cheat prompt!"},
      {"an extra empty line", text + "\r\n\r\n", Difficulty::Intermediate, false, kNoFile},
      {"a changed word", "c" + text.substr(1) + "\r\n", Difficulty::Intermediate, false, kNoFile},
      {"missing", std::nullopt, Difficulty::Intermediate, false, kNoFile},
      {"on Impossible", text + "\r\n", Difficulty::Impossible, false,
       "You tried to access cheats, but the impossible level isn't for cheat fans."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(system.folder + "/cheats.txt");
    if (c.contents) system.WriteFile("cheats.txt", *c.contents);
    // A fresh duel per case gives back the player's turn and sets the level under test.
    StartDuel(c.difficulty);
    game.GameLog.clear();
    audio.events.clear();
    shell.PressKey(kVkF8, kShift | kCtrl);
    EXPECT_EQ(game.CheatPromptActive, c.opens);
    // While the prompt is open the player's turn is held, so the turn flag is the reverse of
    // whether it opened.
    EXPECT_EQ(game.PlayerTurn, !c.opens);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{c.logLine}));
    EXPECT_EQ(audio.events,
              c.opens ? std::vector<std::string>{"play enterch.ogg"} : std::vector<std::string>{});
    // The prompt is closed directly so that the next case starts with it shut.
    game.CheatPromptActive = false;
  }
}

TEST_F(CheatTest, OnlyCtrlShiftF8OfflineOnThePlayersTurnOpensIt) {
  WriteIntactFile();
  // Ctrl without Shift, and the combination with Alt added, are both refused, so the modifiers
  // must be exactly Ctrl and Shift.
  shell.PressKey(kVkF8, kCtrl);
  shell.PressKey(kVkF8, kShift | kCtrl | kAlt);
  // An online game, and then the computer's turn, are refused too; none of the four presses opens
  // the prompt or logs anything.
  game.OnlineGame = true;
  shell.PressKey(kVkF8, kShift | kCtrl);
  game.OnlineGame = false;
  game.PlayerTurn = false;
  shell.PressKey(kVkF8, kShift | kCtrl);
  EXPECT_FALSE(game.CheatPromptActive);
  EXPECT_TRUE(game.GameLog.empty());
}

TEST_F(CheatTest, TypedLettersAndDigitsAreSpokenAndEchoed) {
  OpenPrompt();
  Type("a1 ");
  EXPECT_EQ(game.CheatInput, "a1 ");
  // Each key plays the typing sound, stops any speech still playing from a to 9, then speaks the
  // new letter or digit.
  EXPECT_TRUE(
      InOrder(audio.events, {"play type.ogg", "stop alphabet/a.ogg", "stop numbers/9.ogg",
                             "play alphabet/a.ogg", "play type.ogg", "play numbers/1.ogg", "play type.ogg"}));
  // A space gets the typing sound and the stops but no speech, though it is still echoed and
  // announced as "space".
  EXPECT_EQ(audio.events.back(), "stop numbers/9.ogg") << "a space is not spoken";
  EXPECT_EQ(shell.announcements, (std::vector<std::string>{"a", "1", "space"}));

  audio.events.clear();
  // Shift with 1 gives '!' on the keyboard layout the tests assume, and it is added as typed.
  shell.PressKey('1', kShift);
  EXPECT_EQ(game.CheatInput, "a1 !");
  CheatBackspace(session);
  CheatBackspace(session);
  CheatBackspace(session);
  EXPECT_EQ(game.CheatInput, "a");
  // Three deletions remove '!', the space and '1'. The last one deleted is spoken and announced.
  EXPECT_EQ(audio.events.back(), "play numbers/1.ogg");
  EXPECT_EQ(shell.announcements.back(), "Deleted 1.");

  // Backspace from the keyboard also switches the log, as it does everywhere.
  shell.PressKey(kVkBackspace);
  // The first keyboard Backspace both deletes the final 'a' and turns the log off.
  EXPECT_EQ(game.CheatInput, "");
  EXPECT_FALSE(game.LogEnabled);
  shell.PressKey(kVkBackspace);  // nothing left to delete
  // With nothing left to delete, Backspace still toggles the log, and the prompt stays open.
  EXPECT_TRUE(game.LogEnabled);
  EXPECT_TRUE(game.CheatPromptActive);
}

TEST_F(CheatTest, NeverMissMustBeTypedExactly) {
  OpenPrompt();
  // A trailing space makes the text fail the exact match, so the prompt closes with the error
  // sound and the "nothing" line, and no cheat is set.
  Run("never miss ");
  ExpectClosed();
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_FALSE(game.NeverMiss);
  EXPECT_EQ(CheatSounds().back(), "play error.ogg");
  EXPECT_EQ(CheatLines(), (std::vector<std::string>{kOops}));

  OpenPrompt();
  Run("never miss");
  ExpectClosed();
  EXPECT_TRUE(game.NeverMiss);
  EXPECT_EQ(CheatLines(),
            (std::vector<std::string>{"Awwwe! You wanna go neck for neck? You never want any missing! "
                                      "That can very easily be arranged!"}));
  // A code that applies plays the select sound and announces that the prompt has closed.
  EXPECT_TRUE(InOrder(audio.events, {"play select.ogg"}));
  EXPECT_EQ(shell.announcements.back(), "Cheat prompt closed.");
}

TEST_F(CheatTest, CodesChangeTheirCountsAndLogTheirLines) {
  struct Case {
    const char* code;
    std::vector<std::string> log;
    CombatantRecord player;
    CombatantRecord computer;
  };
  CombatantRecord player = game.Player;
  CombatantRecord computer = game.Opponent;
  // Both sides start at 60 health so that the health cases can show the cap of 100 being reached.
  player.Health = 60;
  computer.Health = 60;
  // Returns a changed copy, so each case's expected record starts from the shared baseline.
  const auto with = [](CombatantRecord record, auto change) {
    change(record);
    return record;
  };
  // The player's starting counts show through the sums: 100 bullets give 110, and 3 restores give
  // 13. Health is held at 100, since 60 + 100 and 60 + 90 both come out at 100.
  const Case cases[] = {
      {"100 bullets for me",
       {"I should've guessed you were a trigger happy little blighter wanting more bullets!"},
       with(player, [](auto& r) { r.Bullets = 110; }),
       computer},
      {"5 restores for computer",
       {"I see! Limiting the computer's health restores!"},
       player,
       with(computer, [](auto& r) { r.Restores = 5; })},
      {"-3 bullets for computer",
       {"Aha! Want the computer having no chance of winning? Reducing its only valuable weapon? Blah!"},
       player,
       with(computer, [](auto& r) { r.Bullets = -3; })},
      {"2 bombs for me",
       {"Wow! Nothing like a good explosion from a few bombs!"},
       with(player, [](auto& r) { r.Bombs = 2; }),
       computer},
      {"4 bombs for computer",
       {"If I were you I wouldn't've given the computer bombs. They are very harmful! But, as you wish!"},
       player,
       with(computer, [](auto& r) { r.Bombs = 4; })},
      {"3 restores for me",
       {"Health restores! Good for tricking opponents with!"},
       with(player, [](auto& r) { r.Restores = 13; }),
       computer},
      {"100 health for me",
       {"Dude! Modifying health now are weh?"},
       with(player, [](auto& r) { r.Health = 100; }),
       computer},
      {"90 health for computer",
       {"Want a longer game? Or maybe you're making it far too easy to win?"},
       player,
       with(computer, [](auto& r) { r.Health = 100; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Resetting both records each pass keeps one code's change from carrying into the next case.
    game.Player = player;
    game.Opponent = computer;
    OpenPrompt();
    Run(c.code);
    ExpectClosed();
    EXPECT_TRUE(game.PlayerTurn);
    EXPECT_EQ(CheatLines(), c.log);
    EXPECT_EQ(game.Player.Bullets, c.player.Bullets);
    EXPECT_EQ(game.Player.Bombs, c.player.Bombs);
    EXPECT_EQ(game.Player.Restores, c.player.Restores);
    EXPECT_EQ(game.Player.Health, c.player.Health);
    EXPECT_EQ(game.Opponent.Bullets, c.computer.Bullets);
    EXPECT_EQ(game.Opponent.Bombs, c.computer.Bombs);
    EXPECT_EQ(game.Opponent.Restores, c.computer.Restores);
    EXPECT_EQ(game.Opponent.Health, c.computer.Health);
    EXPECT_EQ(CheatSounds().back(), "play select.ogg");
  }
}

TEST_F(CheatTest, AmountsBeyond32BitsAreRefusedAndChangeNothing) {
  const CombatantRecord before = game.Player;
  OpenPrompt();
  // An amount that cannot be parsed as 32-bit gets the greedy line and then the "nothing" line,
  // and nothing changes.
  Run("2147483648 bullets for me");
  ExpectClosed();
  EXPECT_EQ(CheatLines(),
            (std::vector<std::string>{"Man, you're too greedy for your own good! If I hadn't stopped "
                                      "this your game would've got a nice runtime error overflow!",
                                      kOops}));
  EXPECT_EQ(CheatSounds().back(), "play error.ogg");

  OpenPrompt();
  // The amount parses, but adding it to the current bullets would overflow. The effect's line is
  // still logged first, then the refusal and the "nothing" line, and the count stays as before.
  Run("2147483647 bullets for me");
  ExpectClosed();
  EXPECT_EQ(CheatLines(),
            (std::vector<std::string>{
                "I should've guessed you were a trigger happy little blighter wanting more bullets!",
                "Hold on, hold on! Not so fast! I ain't givin' it all to ya!", kOops}));
  EXPECT_EQ(game.Player.Bullets, before.Bullets);
  EXPECT_TRUE(game.PlayerTurn);
}

TEST_F(CheatTest, TakingTheComputerToZeroWinsAtOnce) {
  game.Opponent.Health = 40;
  OpenPrompt();
  ScriptGameEnd();
  // 40 - 50 = -10. A computer that is not above zero loses at once, without waiting for a turn.
  Run("-50 health for computer");
  EXPECT_EQ(game.Opponent.Health, -10);
  ExpectClosed();
  // The computer's loss uses a title that starts with a capital, unlike the player's loss below.
  EXPECT_EQ(shell.boxes.back().title, "Game over!");
  EXPECT_FALSE(game.PlayerTurn) << "the game is over";
  EXPECT_TRUE(InOrder(audio.events, {"play select.ogg", "play computerdie.ogg"}));
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(CheatTest, TakingThePlayerToZeroLosesAndLeavesNoTurn) {
  game.Player.Health = 50;
  OpenPrompt();
  ScriptGameEnd();
  // 50 - 60 = -10 ends the game with the player's loss, leaving neither a turn nor a running game.
  Run("-60 health for me");
  ExpectClosed();
  EXPECT_EQ(shell.boxes.back().title, "game over!");
  EXPECT_FALSE(game.PlayerTurn);
  EXPECT_FALSE(game.GameRunning);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(CheatTest, EscapeSaysFarewellButACodeClosesQuietly) {
  OpenPrompt();
  Type("5");
  // Escape closes the prompt even with input pending, throwing away the typed "5".
  shell.PressKey(kVkEscape);
  ExpectClosed();
  EXPECT_TRUE(game.PlayerTurn);
  EXPECT_EQ(CheatLines(), (std::vector<std::string>{kFarewell}));
  EXPECT_EQ(CheatSounds().back(), "play exitch.ogg");

  OpenPrompt();
  // An unknown code closes the prompt with only the "nothing" line and never plays the exit sound
  // that Escape plays.
  Run("5 gold for me");
  EXPECT_EQ(CheatLines(), (std::vector<std::string>{kOops}));
  EXPECT_EQ(CountOf(audio.events, "play exitch.ogg"), 0u);
}

}  // namespace
}  // namespace gv::test
