// What the main window's keys say beside their sounds: the turn cue after every event, a line for
// each setting key, and the keys for help, the last box and the recent events.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "platform/VirtualKeys.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

// Key codes run on from F1 in this numbering, so F2 and F3 are F1 plus one and plus two.
constexpr int kF1 = kVkF1;
constexpr int kF2 = kVkF1 + 1;
constexpr int kF3 = kVkF1 + 2;

class KeyAnswersTest : public GameFixture {
 protected:
  // Every test needs the sounds loaded before any key is pressed.
  void SetUp() override { LoadSounds(); }

  // What the keys said since the last look.
  std::vector<std::string> Said() {
    // Moving out leaves the vector valid but unspecified; clear() makes sure the next look starts
    // empty.
    std::vector<std::string> said = std::move(shell.announcements);
    shell.announcements.clear();
    return said;
  }
  // The lines of the one thing said since the last look.
  std::vector<std::string> SaidLines() {
    // Expects exactly one announcement and splits it on '\n'. For example, "Leaving\nbye then."
    // gives {"Leaving", "bye then."}, text with no newline gives one line, and a trailing newline
    // gives a last empty line.
    const std::vector<std::string> said = Said();
    EXPECT_EQ(said.size(), 1u);
    std::vector<std::string> lines;
    // Guards said[0] when the size check above has failed.
    if (said.empty()) return lines;
    size_t start = 0;
    for (size_t end = said[0].find('\n'); end != std::string::npos; end = said[0].find('\n', start)) {
      lines.push_back(said[0].substr(start, end - start));
      start = end + 1;
    }
    lines.push_back(said[0].substr(start));
    return lines;
  }
  bool Lists(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(KeyAnswersTest, EachSettingKeySaysTheNewStateInOneLine) {
  StartDuel(Difficulty::Coward);
  struct Case {
    int key;
    int shift;
    const char* said;
  };
  // The cases act in order on one running duel, so each line depends on the one before. Enter
  // twice gives off, then on. Page Down steps the volume down by 2 from 100, Page Up steps it
  // back, and at 100 it stays but still answers. Shift+Space still only flips the switch.
  const Case cases[] = {
      {kVkEnter, 0, "Music off."},           {kVkEnter, 0, "Music on."},
      {kVkSpace, 0, "Screams off."},         {kVkSpace, kShift, "Screams on."},
      {kVkBackspace, 0, "Event log off."},   {kVkBackspace, 0, "Event log on."},
      {kVkPageDown, 0, "Music volume 98%."}, {kVkPageDown, 0, "Music volume 96%."},
      {kVkPageUp, 0, "Music volume 98%."},   {kVkPageUp, 0, "Music volume 100%."},
      {kVkPageUp, 0, "Music volume 100%."},  // the top holds, and says so
      {'S', kCtrl, "Name saved."},           {'R', kCtrl, "Random names from now on."},
  };
  for (const Case& c : cases) {
    shell.PressKey(c.key, c.shift);
    EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << "key " << c.key;
  }
  // No setting key opens a box; each one answers only by speech.
  EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(KeyAnswersTest, AKeyThatDoesNothingInThisStateSaysNothing) {
  // No game runs: the music and scream switches do not act.
  shell.PressKey(kVkEnter);
  shell.PressKey(kVkSpace);
  StartDuel(Difficulty::Coward);
  // With the computer to move, the digit keys and Ctrl+S do nothing, and F2 has no box to repeat,
  // so nothing is said.
  game.PlayerTurn = false;
  for (const int key : {'1', '3', '4', '7'}) shell.PressKey(key);
  shell.PressKey('S', kCtrl);
  shell.PressKey(kF2);  // no box yet
  EXPECT_EQ(Said(), std::vector<std::string>{});
  EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(KeyAnswersTest, LoadingSaysSoAndARefusalLeavesItToItsBox) {
  StartDuel(Difficulty::Beginner);
  shell.PressKey('3');
  // The first '3' loads the gun and says so. The second is refused by a box, and the box alone
  // tells the player, with no announcement.
  EXPECT_EQ(Said(), std::vector<std::string>{"Gun loaded."});
  EXPECT_TRUE(game.Player.GunLoaded);
  shell.PressKey('3');
  EXPECT_EQ(Said(), std::vector<std::string>{});
  EXPECT_EQ(shell.BoxTexts(),
            std::vector<std::string>{"alert! you already have a bullet loaded in your gun."});
}

TEST_F(KeyAnswersTest, AFailedSaveSaysSoInsteadOfSaved) {
  // A folder made at the name file's path makes writing it fail, so both Ctrl+S and Ctrl+R report
  // a failed save.
  std::filesystem::create_directory(NameFilePath(session));
  StartDuel(Difficulty::Coward);
  shell.PressKey('S', kCtrl);
  shell.PressKey('R', kCtrl);
  EXPECT_EQ(Said(),
            (std::vector<std::string>{"The name could not be saved.", "The choice could not be saved."}));
}

// After every event the game has handled it tells the shell whose turn it is; handlers that run
// inside another's wait (a key pressed while a box is open) leave it to the outer one.
TEST_F(KeyAnswersTest, AfterEachEventTheShellHearsWhoseTurnItIs) {
  shell.PressKey(kVkPageUp);
  // With no duel the cue is the empty string, but one cue is still sent for the press.
  EXPECT_EQ(shell.cues, std::vector<std::string>{""}) << "no duel runs";

  StartDuel(Difficulty::Coward);
  shell.cues.clear();
  // While the box from '4' is open, Page Down is pressed inside its wait. There is only one cue
  // afterwards, so the inner handler sent none.
  shell.whileOpen = [this](const BoxRecord&) { shell.PressKey(kVkPageDown); };
  shell.PressKey('4');
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Your turn."});

  shell.whileOpen = nullptr;
  game.PlayerTurn = false;
  shell.PressKey(kVkPageUp);
  // On the computer's turn the cue names the opponent.
  EXPECT_EQ(shell.cues.back(), "abba's turn.");

  game.CheatPromptActive = true;
  shell.PressKey(kVkPageUp);
  // While the cheat prompt is active the cue is empty.
  EXPECT_EQ(shell.cues.back(), "") << "the cheat prompt speaks for itself";
}

TEST_F(KeyAnswersTest, F1AndHListTheKeysThatActNow) {
  StartDuel(Difficulty::Coward);
  shell.PressKey(kF1);
  // F1 gives one announcement whose first line is the heading and whose other lines are the keys
  // that act now.
  std::vector<std::string> lines = SaidLines();
  EXPECT_EQ(lines.front(), "Keys now:");
  for (const char* line :
       {"1: fire the gun.", "3: load the gun.", "Ctrl+S: save your name for later games.",
        "Enter: music off or on.", "F2 or R: the last box again.", "Ctrl+C: leave the game."}) {
    EXPECT_TRUE(Lists(lines, line)) << line;
  }
  // The power weapon key is listed only after SuperweaponReady is set, as the Shift+H press below
  // shows.
  EXPECT_FALSE(Lists(lines, "6: fire the power weapon.")) << "not ready";
  EXPECT_FALSE(Lists(lines, "Right arrow: the next note.")) << "no bonus round";

  game.SuperweaponReady = true;
  shell.PressKey('H', kShift);
  EXPECT_TRUE(Lists(SaidLines(), "6: fire the power weapon."));

  // The computer's turn: only the keys that act whoever's turn it is.
  game.PlayerTurn = false;
  // On the computer's turn the turn-only keys disappear from the list, and the music keys stay.
  shell.PressKey('H');
  lines = SaidLines();
  EXPECT_FALSE(Lists(lines, "1: fire the gun."));
  EXPECT_FALSE(Lists(lines, "4: your status.")) << "offline";
  EXPECT_TRUE(Lists(lines, "Page Up: music louder."));
}

TEST_F(KeyAnswersTest, WhileTheCheatPromptIsOpenItsLettersAreTypedNotTaken) {
  StartDuel(Difficulty::Coward);
  game.PlayerTurn = false;
  game.CheatPromptActive = true;
  // With the prompt open, H, R and Shift+L are typed and echoed in lower case rather than acting
  // as help, repeat or log. F1 still gives help, but only the prompt's own keys.
  shell.PressKey('H');
  shell.PressKey('R');
  shell.PressKey('L', kShift);
  EXPECT_EQ(Said(), (std::vector<std::string>{"h", "r", "l"}))
      << "the prompt echoes its letters, nothing else";
  shell.PressKey(kF1);
  EXPECT_TRUE(
      Lists(SaidLines(), "Letters and digits: type into the cheat prompt. Enter: try it. Escape: leave it."));
}

TEST_F(KeyAnswersTest, F2AndRRepeatTheLastBox) {
  StartDuel(Difficulty::Coward);
  session.ShowMessage("You miss.");
  shell.PressKey(kF2);
  session.ShowMessage("bye then.", "Leaving");
  shell.PressKey('R');
  // A box with a title is said as title, newline, then text; a box without one is said as the text
  // alone.
  EXPECT_EQ(Said(), (std::vector<std::string>{"You miss.", "Leaving\nbye then."}));
}

TEST_F(KeyAnswersTest, F3AndLSayTheRecentEventsNewestLast) {
  StartDuel(Difficulty::Coward);
  // With the log off, F3 says so instead of listing.
  game.LogEnabled = false;
  shell.PressKey(kF3);
  EXPECT_EQ(Said(), std::vector<std::string>{"The event log is off."});
  game.LogEnabled = true;
  shell.PressKey('L');
  EXPECT_EQ(Said(), std::vector<std::string>{"No events yet."});

  // Ten events are logged, but the list keeps the newest eight (3 to 10), oldest first; commas
  // inside an event stay in its line.
  for (int i = 1; i <= 10; ++i) LogEvent(session, "event " + std::to_string(i) + ", with a comma");
  shell.PressKey(kF3);
  std::vector<std::string> expected{"Recent events, newest last:"};
  for (int i = 3; i <= 10; ++i) expected.push_back("event " + std::to_string(i) + ", with a comma");
  EXPECT_EQ(SaidLines(), expected);
}

}  // namespace
}  // namespace gv::test
