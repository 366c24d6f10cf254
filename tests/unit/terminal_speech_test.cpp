// What the terminal says besides printing: each box spoken after cutting off the last one, typed
// characters spoken once, and long lines wrapped to the screen but spoken whole.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/terminal/TerminalShell.h"
#include "support/FakeLoop.h"
#include "support/RecordingSpeech.h"

namespace gv::test {
namespace {

using Calls = std::vector<std::string>;

class TerminalSpeechTest : public ::testing::Test {
 protected:
  TerminalSpeechTest() {
    shell.Output().SetSpeech(&speech);
    shell.SetKeyHandler([this](int keyCode, int) { mainKeys.push_back(keyCode); });
  }

  // Types bytes ms of virtual time from now, while a box waits.
  void TypeAt(int ms, std::string bytes) {
    const size_t index = timers.size();
    timers.push_back(loop.CreateTimer([this, index, bytes] {
      timers[index]->SetEnabled(false);
      shell.OnInput(bytes);
    }));
    timers.back()->SetInterval(ms);
    timers.back()->SetEnabled(true);
  }
  Calls Said() { return std::exchange(speech.calls, {}); }

  FakeLoop loop;
  std::ostringstream out;
  TerminalShell shell{loop, -1, out};
  RecordingSpeech speech;
  std::vector<int> mainKeys;
  std::vector<std::unique_ptr<Timer>> timers;
};

TEST_F(TerminalSpeechTest, EachBoxCutsOffTheLastAndIsSpokenLineByLine) {
  TypeAt(10, "\r");
  shell.MessageBox("You fire.\r\nThe bullet misses.", "Gorvane!", MsgButtons::Ok, MsgIcon::None);
  EXPECT_EQ(Said(), (Calls{"cancel", "say: Gorvane!", "say: You fire.", "say: The bullet misses.",
                           "say: Press Enter.", "say: OK."}));
  TypeAt(10, "n");
  shell.MessageBox("Play again?", "", MsgButtons::YesNo, MsgIcon::None);
  EXPECT_EQ(Said(),
            (Calls{"cancel", "say: Play again?", "say: Yes or no? Y or N, Enter for yes.", "say: No."}));
}

TEST_F(TerminalSpeechTest, TypedCharactersAreSpokenOnceAndKeysForTheGameNotAtAll) {
  TypeAt(10, "ab\x7f\r");
  EXPECT_EQ(shell.InputBox("Name?", "", ""), "a");
  EXPECT_EQ(Said(), (Calls{"cancel", "say: Name? ", "char: a", "char: b"}));

  // The main window's keys go to the game, which answers them with its own sounds and lines.
  shell.SetMainWindowVisible(true);
  Said();
  shell.OnInput("13 ");
  loop.Pump(false);
  EXPECT_EQ(mainKeys, (std::vector<int>{'1', '3', ' '}));
  EXPECT_EQ(Said(), Calls{});
}

TEST_F(TerminalSpeechTest, LongLinesAreWrappedToTheScreenButSpokenWhole) {
  int columns = 20;
  shell.Output().SetColumns([&columns] { return columns; });
  const std::string line = "You fire at Mabel Orr. The bullet narrowly missed.";
  shell.Output().Lines(line);
  EXPECT_EQ(out.str(), "You fire at Mabel\nOrr. The bullet\nnarrowly missed.\n");
  EXPECT_EQ(Said(), Calls{"say: " + line});

  // A prompt too: its last row is the line typed into.
  out.str("");
  shell.Output().BeginEdit("Gender: none (1 Male, 2 Female). Number: ", 1);
  EXPECT_EQ(out.str(), "Gender: none (1\nMale, 2 Female).\nNumber: ");
  shell.Output().EndEdit();

  columns = 0;  // no longer a terminal, or its width unknown
  out.str("");
  shell.Output().Lines(line);
  EXPECT_EQ(out.str(), line + "\n");
}

}  // namespace
}  // namespace gv::test
