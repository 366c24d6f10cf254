/*
 * Checks a text-terminal front end for message boxes, input boxes, forms, the main window's keys
 * and shutdown signals, and checks that a terminal guard always restores the terminal's modes.
 * Most tests feed bytes straight to OnInput and run a FakeLoop on virtual time. A box blocks while
 * it runs the loop, so its keys must be queued beforehand with At or TypeAt. Output goes to a
 * string stream, and Screen hands back only what is new since the last call. The last tests use a
 * real pty, a pipe and forked children to cover raw modes, end of input and every way the process
 * can end.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "shell/terminal/TerminalGuard.h"
#include "shell/terminal/TerminalShell.h"
#include "support/FakeLoop.h"

namespace gv::test {
namespace {

// A label carries only a caption; the screens below show that caption printed on a line of its own
// and reused as the prompt of the field after it.
Control MakeLabel(std::string caption) {
  Control control;
  control.kind = ControlKind::Label;
  control.caption = std::move(caption);
  return control;
}

// A locked text box is printed with its text, but the field walk skips it.
Control MakeTextBox(std::string name, std::string text = "", bool locked = false) {
  Control control;
  control.name = std::move(name);
  control.kind = ControlKind::TextBox;
  control.text = std::move(text);
  control.locked = locked;
  return control;
}

// A new list has nothing chosen; the tests read that as a listIndex of -1, shown as "none"
// followed by the numbered items.
Control MakeList(std::string name, std::vector<std::string> items) {
  Control control;
  control.name = std::move(name);
  control.kind = ControlKind::DropDown;
  control.items = std::move(items);
  return control;
}

// PlainCaption drops the '&', so "&Submit" is looked up as form["Submit"], and the letter after
// '&' becomes the key that presses the button.
Control MakeButton(std::string caption, std::function<void()> onClick) {
  Control control;
  control.name = PlainCaption(caption);
  control.kind = ControlKind::Button;
  control.caption = std::move(caption);
  control.onClick = std::move(onClick);
  return control;
}

// The shell gets descriptor -1, so input reaches it only through OnInput, and everything it prints
// lands in out.
class TerminalShellTest : public ::testing::Test {
 protected:
  TerminalShellTest() {
    // Keys reach this handler only while the main window is shown and no box or form holds them.
    shell.SetKeyHandler([this](int keyCode, int shift) { mainKeys.emplace_back(keyCode, shift); });
    shell.SetCloseHandler([this] { ++closes; });
  }

  // Runs action once, ms of virtual time from now (while a box waits, say).
  void At(int ms, std::function<void()> action) {
    // The lambda finds its timer by index because the timer does not exist yet when the lambda is
    // made.
    const size_t index = timers.size();
    timers.push_back(loop.CreateTimer([this, index, action] {
      // The timer is disabled before the action runs because the action may open a box, and while
      // that box runs the loop an enabled timer would fire again.
      timers[index]->SetEnabled(false);
      action();
    }));
    timers[index]->SetInterval(ms);
    timers[index]->SetEnabled(true);
  }
  void TypeAt(int ms, std::string bytes) {
    At(ms, [this, bytes] { shell.OnInput(bytes); });
  }
  // Typing while nothing waits: the keys go out when the loop runs.
  void Type(const std::string& bytes) {
    shell.OnInput(bytes);
    loop.Pump(false);
  }
  // Escape alone is known only after its pause.
  void TypeEscape() {
    shell.OnInput("\x1b");
    // 60 ms of virtual time is enough for the shell's escape pause to pass, so a lone ESC is taken
    // as the Escape key and not as the start of a sequence.
    loop.Advance(60);
  }
  // What was printed since the last look.
  std::string Screen() {
    const std::string all = out.str();
    // seen marks how much has already been handed out, so each call returns only new output.
    std::string fresh = all.substr(seen);
    seen = all.size();
    return fresh;
  }

  FakeLoop loop;
  std::ostringstream out;
  TerminalShell shell{loop, -1, out};
  std::vector<std::pair<int, int>> mainKeys;
  int closes = 0;
  // The fixture owns the At timers, so each one outlives the call that created it.
  std::vector<std::unique_ptr<Timer>> timers;
  size_t seen = 0;
};

// ---- Message boxes ----

TEST_F(TerminalShellTest, AMessageBoxPrintsItsTitleTextAndPromptAsCleanLines) {
  // The Enter is queued for 10 ms later, because MessageBox does not return until its loop has
  // delivered a key.
  TypeAt(10, "\r");
  EXPECT_EQ(
      shell.MessageBox("first\r\nsecond\rthird\n\nfourth\r\n", "Note", MsgButtons::Ok, MsgIcon::Critical),
      MsgAnswer::Ok);
  // Each of \r\n, \r and \n ends a line, an empty line is dropped, and a trailing break adds no
  // blank line.
  EXPECT_EQ(Screen(), "Note\nfirst\nsecond\nthird\nfourth\nPress Enter.\n");

  // No title of its own: nothing printed for it. Control characters from files and peers are
  // stripped, a tab keeps words apart, and a stray Latin-1 byte is shown as its character.
  TypeAt(10, "\r");
  shell.MessageBox(
      "bell\x07 and \x1b[31mcolour\x1b[0m\tto\x7f\xC2\x9B you \xA3"
      "5",
      "", MsgButtons::Ok, MsgIcon::None);
  // ESC and the other controls are removed but the printable "[31m" after ESC stays, and the stray
  // high byte comes out as a two-byte UTF-8 character.
  EXPECT_EQ(Screen(),
            "bell and [31mcolour[0m to you \xC2\xA3"
            "5\nPress Enter.\n");
}

TEST_F(TerminalShellTest, AnAnnouncementIsOneCleanLineEvenWhileABoxWaits) {
  shell.Announce("The power weapon is ready: press 6.");
  EXPECT_EQ(Screen(), "The power weapon is ready: press 6.\n");

  At(10, [this] { shell.Announce("Note 3,\x07 marked."); });
  TypeAt(20, "\r");
  shell.MessageBox("text", "", MsgButtons::Ok, MsgIcon::None);
  // The announcement made at 10 ms appears after the prompt of the waiting box, and its bell is
  // stripped.
  EXPECT_EQ(Screen(), "text\nPress Enter.\nNote 3, marked.\n");
}

TEST_F(TerminalShellTest, AYesNoBoxTakesYOrNInAnyCaseAndEnterForYes) {
  struct AnswerCase {
    const char* keys;
    MsgAnswer answer;
  };
  // Unknown keys ("q7 ", a whole escape sequence such as "\x1b[6~") are skipped until a Y or N
  // arrives, and ESC followed at once by a letter still counts as that letter.
  const AnswerCase cases[] = {
      {"y", MsgAnswer::Yes},  {"Y", MsgAnswer::Yes},    {"n", MsgAnswer::No},    {"N", MsgAnswer::No},
      {"\r", MsgAnswer::Yes}, {"\x1bn", MsgAnswer::No}, {"q7 n", MsgAnswer::No}, {"\x1b[6~y", MsgAnswer::Yes},
  };
  for (const AnswerCase& c : cases) {
    TypeAt(10, c.keys);
    EXPECT_EQ(shell.MessageBox("Again?", "", MsgButtons::YesNo, MsgIcon::Question), c.answer) << c.keys;
  }
  // An OK box does not take Y or N.
  TypeAt(10, "yn\r");
  EXPECT_EQ(shell.MessageBox("Noted.", "", MsgButtons::Ok, MsgIcon::None), MsgAnswer::Ok);
}

TEST_F(TerminalShellTest, CtrlCInABoxIsRefusedOnceAndOtherKeysRepeatThePromptWithoutRepeatingItself) {
  TypeAt(10,
         "\x03"
         "x"
         "x"
         "\x03"
         "n");
  EXPECT_EQ(shell.MessageBox("Quit?", "", MsgButtons::YesNo, MsgIcon::None), MsgAnswer::No);
  // The first Ctrl+C prints the refusal and the prompt again; the x's and the second Ctrl+C add
  // nothing, because the prompt is already the last line shown.
  EXPECT_EQ(Screen(),
            "Quit?\nYes or no? Y or N, Enter for yes.\nPlease answer this box first.\n"
            "Yes or no? Y or N, Enter for yes.\n");
  // A Ctrl+C inside a box never reaches the close handler.
  EXPECT_EQ(closes, 0);
}

TEST_F(TerminalShellTest, TheInnermostBoxTakesTheKeysAndTheOuterOneIsNamedAgainWhenItCloses) {
  MsgAnswer inner = MsgAnswer::No;
  // The inner box opens from inside the outer box's loop, so the Enter at 20 ms goes to it and the
  // n at 30 ms goes to the outer box.
  At(10, [&] { inner = shell.MessageBox("The computer laughs at you.", "", MsgButtons::Ok, MsgIcon::None); });
  TypeAt(20, "\r");
  TypeAt(30, "n");
  EXPECT_EQ(shell.MessageBox("Do you want to play again? It was a close one.", "", MsgButtons::YesNo,
                             MsgIcon::None),
            MsgAnswer::No);
  EXPECT_EQ(inner, MsgAnswer::Ok);
  EXPECT_EQ(Screen(),
            "Do you want to play again? It was a close one.\nYes or no? Y or N, Enter for yes.\n"
            "The computer laughs at you.\nPress Enter.\nBack to: Do you want to play again?\n");

  // A box with a title of its own is named by it.
  At(10, [&] { shell.MessageBox("Ouch.", "", MsgButtons::Ok, MsgIcon::None); });
  TypeAt(20, "\r");
  TypeAt(30, "\r");
  shell.MessageBox("Shall we?", "Game over", MsgButtons::YesNo, MsgIcon::None);
  EXPECT_EQ(Screen(),
            "Game over\nShall we?\nYes or no? Y or N, Enter for yes.\nOuch.\nPress Enter.\n"
            "Back to: Game over\n");
}

TEST_F(TerminalShellTest, KeysTypedAheadGoToTheBoxThatTheFirstKeyOpens) {
  shell.SetMainWindowVisible(true);
  shell.SetKeyHandler([this](int keyCode, int shift) {
    mainKeys.emplace_back(keyCode, shift);
    if (keyCode == '1') shell.MessageBox("Bang.", "", MsgButtons::Ok, MsgIcon::None);
  });
  // The '1' opens Bang from the key handler, the '\r' typed ahead answers that box, and only '2'
  // reaches the main window.
  Type("1\r2");
  EXPECT_EQ(mainKeys, (std::vector<std::pair<int, int>>{{'1', 0}, {'2', 0}}));
}

// ---- Input boxes ----

TEST_F(TerminalShellTest, AnInputBoxEchoesEditsAndEnterOnAnEmptyLineTakesTheDefault) {
  TypeAt(10, "\r");
  EXPECT_EQ(shell.InputBox("Host?", "", "localhost"), "localhost");
  // The default is shown in brackets, and an Enter on an empty line returns it.
  EXPECT_EQ(Screen(), "Host? [localhost] \n");

  TypeAt(10,
         "ab\x7f"
         "c\xC2\xA3\x7f"
         "d\r");
  EXPECT_EQ(shell.InputBox("Enter the address\r\nof the host:", "Join", "x"), "acd");
  // One DEL removes a whole multi-byte character and echoes "\b \b"; the title prints on its own
  // line first.
  EXPECT_EQ(Screen(), "Join\nEnter the address\nof the host: [x] ab\b \bc\xC2\xA3\b \bd\n");
}

TEST_F(TerminalShellTest, EscapeCancelsAnInputBoxAndCtrlCAsksForAnAnswerThenTheLineComesBack) {
  TypeAt(10, "\x1b");
  // A lone ESC cancels the box and returns nullopt.
  EXPECT_EQ(shell.InputBox("Name?", "", ""), std::nullopt);
  EXPECT_EQ(Screen(), "Name? \n");

  TypeAt(10,
         "a\x03"
         "b\r");
  EXPECT_EQ(shell.InputBox("Name?", "", ""), "ab");
  // A Ctrl+C in the middle of a line prints the refusal, then the prompt again with the text typed
  // so far, and the edit goes on.
  EXPECT_EQ(Screen(), "Name? a\nPlease answer this box first.\nName? ab\n");
}

// ---- Forms ----

class TerminalShellFormTest : public TerminalShellTest {
 protected:
  TerminalShellFormTest() {
    // Typed-in controls build the same forms the game uses: a name field, a two-item list and two
    // buttons, plus six difficulty buttons, two of which share the letter I.
    playerInfo.controls = {MakeLabel("Name:"),
                           MakeTextBox("NameBox"),
                           MakeLabel("Gender:"),
                           MakeList("GenderBox", {"Male", "Female"}),
                           MakeButton("&Submit", [this] { clicks.push_back("Submit"); }),
                           MakeButton("E&xit", [this] { clicks.push_back("Exit"); })};
    // onChange runs after each edit, backspace included, so the tests can check the text after
    // every keystroke.
    playerInfo["NameBox"].onChange = [this] { changes.push_back(playerInfo["NameBox"].text); };
    playerInfo.onCloseRequest = [this] { clicks.push_back("close"); };
    for (const char* level :
         {"&Coward: 512KB RAM, 1MHZ processor", "&Beginner: 64MB RAM, 220MHZ processor",
          "&Intermediate: 512MB Ram, 400MHZ processor", "&Advanced: 1.0GB RAM, single 1.5GHZ processor",
          "&Expert: 2.0GB RAM, Dual-Core 1.5GHZ Processor",
          "&Impossible - 40GB flash memory, QuadCore 4.0GHZ processor"}) {
      // The first five letters of the plain caption name each click, e.g. "Inter" and "Cowar".
      const std::string name = PlainCaption(level).substr(0, 5);
      difficulty.controls.push_back(MakeButton(level, [this, name] { clicks.push_back(name); }));
    }
    difficulty.onCloseRequest = [this] { clicks.push_back("close"); };
  }

  Form playerInfo{"PlayerInfo", "Name and Gender:"};
  Form difficulty{"Difficulty", "Choose your machine!"};
  std::vector<std::string> clicks;
  std::vector<std::string> changes;
};

TEST_F(TerminalShellFormTest, AFormListsItsControlsThenWalksItsFieldsAndWaitsForAButton) {
  shell.ShowForm(playerInfo);
  EXPECT_EQ(Screen(),
            "Name and Gender:\nName:\nGender: none (1 Male, 2 Female)\nS: Submit\nX: Exit\n"
            "Name: ");
  Type("ivx\x7fo\r");
  EXPECT_EQ(playerInfo["NameBox"].text, "ivo");
  // Each keystroke, DEL included, fires onChange once: five edits give five entries.
  EXPECT_EQ(changes, (std::vector<std::string>{"i", "iv", "ivx", "iv", "ivo"}));
  // Enter has moved the walk on to the list, and "2" chooses its second item, index 1.
  Type("2");
  EXPECT_EQ(playerInfo["GenderBox"].listIndex, 1);
  Type("s");
  EXPECT_EQ(clicks, std::vector<std::string>{"Submit"});
  // After a button press the walk starts again at the first field and prompts with that field's
  // current text.
  EXPECT_EQ(Screen(),
            "ivx\b \bo\nGender: none (1 Male, 2 Female). Number: 2\nGender: Female\n"
            "Press a button letter: S, X.\nName: ivo");
}

// The game changed the shown form behind the shell's back and says so: the form is shown anew, as
// it now is, and its walk starts from the top; a form not in front is left alone.
TEST_F(TerminalShellFormTest, AChangedFormInFrontIsShownAgainAsItNowIs) {
  shell.ShowForm(playerInfo);
  Screen();
  playerInfo["NameBox"].text = "Ivonne Abdi";
  playerInfo["NameBox"].locked = true;
  shell.FormChanged(playerInfo);
  // The leading newline ends the half-written "Name: " prompt, and the walk starts at Gender
  // because Name is now locked.
  EXPECT_EQ(Screen(),
            "\nName and Gender:\nName: Ivonne Abdi\nGender: none (1 Male, 2 Female)\nS: Submit\nX: Exit\n"
            "Gender: none (1 Male, 2 Female). Number: ");
  // A form that is not in front prints nothing when it changes.
  shell.FormChanged(difficulty);
  EXPECT_EQ(Screen(), "");
}

TEST_F(TerminalShellFormTest, AButtonLeavesTheFormShownSoTheWalkStartsAgainAfterItsBox) {
  playerInfo["Submit"].onClick = [this] {
    clicks.push_back("Submit");
    shell.MessageBox("please enter your full name", "", MsgButtons::Ok, MsgIcon::None);
  };
  shell.ShowForm(playerInfo);
  // Two Enters take the walk past the empty name and the unchosen list to the button prompt.
  Type("\r\r");
  Screen();
  // The Enter after the letter answers the box the button opens, not the form.
  Type("s\rab");
  EXPECT_EQ(clicks, std::vector<std::string>{"Submit"});
  EXPECT_EQ(playerInfo["NameBox"].text, "ab");
  EXPECT_EQ(Screen(), "please enter your full name\nPress Enter.\nName: ab");
}

TEST_F(TerminalShellFormTest, AltWithALetterPressesAButtonEvenWhileTyping) {
  shell.ShowForm(playerInfo);
  // While the walk is on the name field, plain letters are typed into it, and ESC followed by x is
  // Alt+X, which presses Exit.
  Type("sx\x1bx");
  EXPECT_EQ(playerInfo["NameBox"].text, "sx");
  EXPECT_EQ(clicks, std::vector<std::string>{"Exit"});
}

TEST_F(TerminalShellFormTest, LettersSharedByButtonsWalkTheFocusAndEnterPressesIt) {
  shell.ShowForm(difficulty);
  EXPECT_EQ(
      Screen(),
      "Choose your machine!\nC: Coward: 512KB RAM, 1MHZ processor\nB: Beginner: 64MB RAM, 220MHZ processor\n"
      "I: Intermediate: 512MB Ram, 400MHZ processor\nA: Advanced: 1.0GB RAM, single 1.5GHZ processor\n"
      "E: Expert: 2.0GB RAM, Dual-Core 1.5GHZ Processor\n"
      "I: Impossible - 40GB flash memory, QuadCore 4.0GHZ processor\n");
  Type("\r");
  // The letter prompt lists the letters in button order, repeats included.
  EXPECT_EQ(Screen(), "Press a button letter: C, B, I, A, E, I.\n");
  // A letter shared by several buttons only moves the focus. Each further press, with or without
  // Alt or Shift, moves it to the next button with that letter and wraps to the first.
  Type("i");
  EXPECT_EQ(Screen(), "Intermediate: 512MB Ram, 400MHZ processor (Enter to press)\n");
  Type("\x1bi");
  EXPECT_EQ(Screen(), "Impossible - 40GB flash memory, QuadCore 4.0GHZ processor (Enter to press)\n");
  Type("I");
  EXPECT_EQ(Screen(), "Intermediate: 512MB Ram, 400MHZ processor (Enter to press)\n");
  EXPECT_TRUE(clicks.empty());
  Type("\r");
  EXPECT_EQ(clicks, std::vector<std::string>{"Inter"});
  // A letter of one button only presses it at once; Ctrl with it does not.
  Type(
      "\x05"
      "e");
  // Ctrl+E is ignored, and a plain e then presses Expert at once because only that button has that
  // letter.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Inter", "Exper"}));
}

TEST_F(TerminalShellFormTest, EscapeAndCtrlCAskTheFormToClose) {
  shell.ShowForm(playerInfo);
  Type("ab");
  TypeEscape();
  // Escape asks the form to close through onCloseRequest, even in the middle of typing.
  EXPECT_EQ(clicks, std::vector<std::string>{"close"});
  shell.ShowForm(difficulty);
  Type("\x03");
  EXPECT_EQ(clicks, (std::vector<std::string>{"close", "close"}));
  // Neither Escape nor Ctrl+C on a form reaches the main window's close handler.
  EXPECT_EQ(closes, 0);
}

TEST_F(TerminalShellFormTest, AButtonThatHidesItsFormAndShowsAnotherHandsTheKeysOver) {
  Form menu{"GameOptions", "Menu"};
  menu.controls = {MakeButton("Play o&nline", [] {}),
                   MakeButton("Play o&ffline",
                              [&] {
                                shell.HideForm(menu);
                                shell.ShowForm(difficulty);
                              }),
                   MakeButton("E&xit", [] {})};
  shell.ShowForm(menu);
  // The 'f' swaps the forms from inside the click, and the 'c' typed right after it already goes
  // to the newly shown form.
  Type("fc");
  EXPECT_EQ(clicks, std::vector<std::string>{"Cowar"});
}

TEST_F(TerminalShellFormTest, ListsTakeOneOrTwoDigitNumbersAndArrows) {
  struct ListCase {
    const char* keys;
    int chosen;
    const char* screen;
  };
  // "5" takes effect at once because no two-digit number in 1..12 starts with 5, while "1" waits
  // for a second digit or Enter. Numbers outside 1..12 print the range and ask again, the arrows
  // step from nothing to the first item, and Enter alone leaves the list unchosen.
  const ListCase cases[] = {
      {"5", 4, "5\nPick: e\n"},
      {"12", 11, "12\nPick: l\n"},
      {"1\r", 0, "1\nPick: a\n"},
      {"13", -1,
       "13\nChoose 1 to 12.\nPick: none (1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k, "
       "12 l). Number: "},
      {"0", -1,
       "0\nChoose 1 to 12.\nPick: none (1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k, "
       "12 l). Number: "},
      {"\x1b[B\x1b[B\x1b[A\r", 0, "\nPick: a\nPick: b\nPick: a\n"},
      {"\r", -1, "\n"},
  };
  for (const ListCase& c : cases) {
    // A new form for each case, hidden at the end, so one case's state never carries into the
    // next.
    Form form{"Picker", "Pick one"};
    form.controls = {MakeLabel("Pick:"),
                     MakeList("PickList", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}),
                     MakeButton("&Go", [] {})};
    shell.ShowForm(form);
    Screen();
    Type(c.keys);
    EXPECT_EQ(form["PickList"].listIndex, c.chosen) << c.keys;
    const std::string screen = Screen();
    // Only the start of the output is compared, so whatever the walk prints after the list does
    // not matter.
    EXPECT_EQ(screen.substr(0, std::string(c.screen).size()), c.screen) << c.keys;
    shell.HideForm(form);
  }
}

TEST_F(TerminalShellFormTest, ALockedTextBoxIsShownButNotWalkedAndTabStartsTheWalkAgain) {
  Form chat{"MessageHandler", "Chat"};
  chat.controls = {MakeLabel("Status:"), MakeTextBox("StatusBox", "connected", true), MakeLabel("Message:"),
                   MakeTextBox("MessageBox"), MakeButton("&Send", [] {})};
  shell.ShowForm(chat);
  // The locked status shows its text, and the walk starts at Message.
  EXPECT_EQ(Screen(), "Chat\nStatus: connected\nMessage:\nS: Send\nMessage: ");
  Type("hi\r");
  EXPECT_EQ(Screen(), "hi\nPress a button letter: S.\n");
  // Tab starts the walk again from the top and shows the text already typed.
  Type("\t");
  EXPECT_EQ(Screen(), "Message: hi");
  EXPECT_EQ(chat["StatusBox"].text, "connected");
}

// ---- The main window and where keys go ----

TEST_F(TerminalShellTest, TheMainWindowGetsKeysOnlyWhileShownAndNothingElseHoldsThem) {
  Type("a");
  // While the main window is hidden, keys go nowhere; they are not kept for later.
  EXPECT_TRUE(mainKeys.empty());
  shell.SetMainWindowCaption("Gorvane!");
  shell.SetMainWindowVisible(true);
  shell.SetMainWindowVisible(true);
  // Showing a window that is already shown does not print its caption a second time.
  EXPECT_EQ(Screen(), "Gorvane!\n");
  Type("a\x1b[19;6~\x13\x12\xC2\xA3\xC3\xA9");
  // Letters come as upper case, Ctrl+letter as the letter with kCtrl, and an escape sequence with
  // a modifier as one key with both flags set; the last character gives no key at all.
  EXPECT_EQ(mainKeys, (std::vector<std::pair<int, int>>{
                          {'A', 0}, {119, kShift | kCtrl}, {'S', kCtrl}, {'R', kCtrl}, {'3', kShift}}));
  TypeEscape();
  // A lone Escape reaches the main window as key 27 once its pause has passed.
  EXPECT_EQ(mainKeys.back(), std::make_pair(27, 0));

  mainKeys.clear();
  Form menu{"GameOptions", "Menu"};
  menu.controls = {MakeButton("E&xit", [] {})};
  shell.ShowForm(menu);
  // The shown menu takes the 'q' even though no button has that letter, so the main window does
  // not get it.
  Type("q");
  shell.HideForm(menu);
  Type("b");
  EXPECT_EQ(mainKeys, (std::vector<std::pair<int, int>>{{'B', 0}}));

  shell.SetMainWindowVisible(false);
  shell.SetMainWindowVisible(true);
  // Hiding the main window and showing it again prints its caption anew.
  EXPECT_EQ(Screen(), "Menu\nX: Exit\nPress a button letter: X.\nGorvane!\n");
}

TEST_F(TerminalShellTest, CtrlCAndTerminationSignalsCloseTheMainWindowOneCloseAtATime) {
  shell.SetMainWindowVisible(true);
  Type("\x03");
  // In the main window, Ctrl+C starts a close and is not passed on as a key.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(mainKeys.empty());
  shell.SetCloseHandler([this] {
    ++closes;
    Type("\x03");  // Ctrl+C while the close is under way does not start another
  });
  shell.OnTerminationSignal();
  // The signal adds one close, and the Ctrl+C typed inside that close adds none.
  EXPECT_EQ(closes, 2);
}

// A shutdown sends a signal and does not wait for anyone to press a key: the close it starts prints
// every box and answers it by default, and if the close has not ended the program in time, or a
// second signal comes, the hurried end runs.
TEST_F(TerminalShellTest, ASignalClosesWithoutWaitingForKeysAndASecondOneHurriesTheEnd) {
  int hurried = 0;
  shell.SetHurriedEndHandler([&] { ++hurried; });
  shell.SetCloseHandler([&] {
    ++closes;
    // Boxes opened during a close that a signal started are answered with their defaults at once:
    // Yes, and the input box's "bob".
    EXPECT_EQ(shell.MessageBox("Sure?", "", MsgButtons::YesNo, MsgIcon::None), MsgAnswer::Yes);
    EXPECT_EQ(shell.InputBox("Name?", "", "bob"), "bob");
    EXPECT_EQ(hurried, 0);
  });
  // The signal comes while a box waits: the close runs from there, and the box is answered too.
  At(10, [this] { shell.OnTerminationSignal(); });
  EXPECT_EQ(shell.MessageBox("Play again?", "", MsgButtons::YesNo, MsgIcon::None), MsgAnswer::Yes);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(hurried, 0) << "a close that came back may still be finishing an exit it is nested in";
  // The hurried end waits kHurryAfterMs of virtual time after the signal before it runs.
  loop.Advance(TerminalShell::kHurryAfterMs);
  EXPECT_EQ(hurried, 1) << "the close did not end the program in time";
  EXPECT_EQ(Screen(),
            "Play again?\nYes or no? Y or N, Enter for yes.\nSure?\nYes or no? Y or N, Enter for yes.\n"
            "Back to: Play again?\nName? [bob] \nBack to: Play again?\n");
  shell.OnTerminationSignal();
  // A second signal runs the hurried end again and starts no second close.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(hurried, 2);
}

// Ctrl+C closes the orderly way and waits at its boxes; a signal then answers the box that waits, and
// that close goes on: no second close, no hurried end.
TEST_F(TerminalShellTest, ASignalDuringTheCloseCtrlCStartedAnswersItsBox) {
  int hurried = 0;
  shell.SetHurriedEndHandler([&] { ++hurried; });
  std::optional<MsgAnswer> answer;
  shell.SetCloseHandler([&] {
    ++closes;
    // The signal is due 5 s later, while the close waits at its box; it answers that box with OK.
    At(5000, [this] { shell.OnTerminationSignal(); });
    answer = shell.MessageBox("bye then.", "", MsgButtons::Ok, MsgIcon::None);
  });
  shell.SetMainWindowVisible(true);
  Type("\x03");
  EXPECT_EQ(answer, MsgAnswer::Ok);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(hurried, 0);
}

TEST_F(TerminalShellTest, WhenTheInputEndsBoxesTakeTheirDefaultAndTheMainWindowCloses) {
  At(10, [this] { shell.OnInputClosed(); });
  EXPECT_EQ(shell.MessageBox("Again?", "", MsgButtons::YesNo, MsgIcon::None), MsgAnswer::Yes);
  // The close runs from the loop, not from inside OnInputClosed, so the loop must run before
  // closes changes.
  loop.Pump(false);
  EXPECT_EQ(closes, 1);
  // Later boxes do not wait for keys that cannot come.
  EXPECT_EQ(shell.MessageBox("bye then.", "", MsgButtons::Ok, MsgIcon::None), MsgAnswer::Ok);
  EXPECT_EQ(shell.InputBox("Name?", "", "bob"), "bob");
}

// ---- The real input and the terminal ----

// A loop that keeps its watches, so a test can say when a descriptor is ready.
class WatchingLoop : public FakeLoop {
 public:
  // The descriptor doubles as the watch id, so Unwatch and Ready both look handlers up by fd.
  int WatchFd(int fd, int, std::function<void(int)> handler) override {
    handlers[fd] = std::move(handler);
    return fd;
  }
  void Unwatch(int watchId) override { handlers.erase(watchId); }
  // at() throws if the descriptor is not being watched, so Ready on an unwatched descriptor fails
  // loudly.
  void Ready(int fd) { handlers.at(fd)(kFdReadable); }
  std::map<int, std::function<void(int)>> handlers;
};

termios ModesOf(int fd) {
  // Zero-initialised, so a failed tcgetattr yields all-zero modes rather than garbage.
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

TEST(TerminalShellOnAPty, ReadsRawKeysAndTurnsATerminationSignalIntoAClose) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  // The modes are saved before the guard changes them, so they can be compared after it is
  // destroyed.
  const termios before = ModesOf(terminal);
  {
    WatchingLoop loop;
    std::ostringstream out;
    TerminalGuard guard(terminal);
    ASSERT_TRUE(guard.IsTerminal());
    const termios raw = ModesOf(terminal);
    // In raw mode there is no echo, no line editing and no signals from keys, and XON/XOFF is off,
    // but output processing stays on.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(raw.c_iflag & IXON, 0u);
    EXPECT_NE(raw.c_oflag & OPOST, 0u);

    TerminalShell shell(loop, terminal, out);
    shell.WatchSignals(guard.SignalFd());
    std::vector<std::pair<int, int>> keys;
    int closes = 0;
    shell.SetKeyHandler([&](int keyCode, int shift) { keys.emplace_back(keyCode, shift); });
    shell.SetCloseHandler([&] { ++closes; });
    shell.SetMainWindowVisible(true);

    // Ctrl+S and Ctrl+C arrive as bytes, not as flow control or a signal.
    ASSERT_EQ(write(controller, "1\x13\x1b[6~", 6), 6);
    loop.Ready(terminal);
    loop.Pump(false);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{'1', 0}, {'S', kCtrl}, {34, 0}}));
    ASSERT_EQ(write(controller, "\x03", 1), 1);
    loop.Ready(terminal);
    loop.Pump(false);
    EXPECT_EQ(closes, 1);

    // The guard turns SIGTERM into something readable on SignalFd, and the shell, watching it,
    // starts a close.
    std::raise(SIGTERM);
    loop.Ready(guard.SignalFd());
    loop.Pump(false);
    EXPECT_EQ(closes, 2);
  }
  const termios after = ModesOf(terminal);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  close(controller);
  close(terminal);
}

TEST(TerminalShellOnAPipe, ReadsKeysTheSameWayAndClosesTheMainWindowWhenTheInputEnds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  WatchingLoop loop;
  std::ostringstream out;
  TerminalShell shell(loop, fds[0], out);
  std::vector<std::pair<int, int>> keys;
  int closes = 0;
  shell.SetKeyHandler([&](int keyCode, int shift) { keys.emplace_back(keyCode, shift); });
  shell.SetCloseHandler([&] { ++closes; });
  shell.SetMainWindowVisible(true);
  ASSERT_EQ(write(fds[1], "4\n", 2), 2);
  loop.Ready(fds[0]);
  loop.Pump(false);
  // A newline from a pipe reaches the handler as Enter, key 13.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{'4', 0}, {13, 0}}));
  close(fds[1]);
  loop.Ready(fds[0]);
  loop.Pump(false);
  // End of file on the pipe closes the main window and drops the watch on the descriptor.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(loop.handlers.count(fds[0]), 0u);
  close(fds[0]);
}

// A crash ends the process by its signal or, where a sanitizer was there first and reports it, by a
// failing exit.
bool Crashed(int status) {
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) ||
         (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

// Kept reachable so that the leak checker of a child that exits does not complain about it.
TerminalGuard* guardLeftBehind = nullptr;

TEST(TerminalGuardDeathTest, TheTerminalIsRestoredOnEveryWayOut) {
  struct WayOut {
    const char* name;
    void (*leave)();
    int signal;  // 0: the program exits with status 0
  };
  // Each way out runs in a forked child that shares this pty, so the parent can see whether the
  // child left the terminal restored.
  const WayOut ways[] = {
      {"exit", [] { std::exit(0); }, 0},
      {"quick_exit", [] { std::quick_exit(0); }, 0},
      {"abort", [] { std::abort(); }, SIGABRT},
      {"segmentation fault", [] { std::raise(SIGSEGV); }, SIGSEGV},
      // The first two are for the loop (close, then hurry); a third finds the loop not listening.
      {"third termination signal",
       [] {
         std::raise(SIGTERM);
         std::raise(SIGTERM);
         std::raise(SIGTERM);
       },
       SIGTERM},
  };
  for (const WayOut& way : ways) {
    int controller = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    const termios before = ModesOf(terminal);
    // The child shares the terminal with this process: what it leaves behind is seen here.
    const auto run = [&] {
      guardLeftBehind = new TerminalGuard(terminal);  // never destroyed: only the way out may restore
      way.leave();
    };
    // A segmentation fault goes through Crashed, because a sanitizer may report it and end with a
    // failing status instead of the signal.
    if (way.signal == SIGSEGV) {
      EXPECT_EXIT(run(), Crashed, "") << way.name;
    } else if (way.signal != 0) {
      EXPECT_EXIT(run(), ::testing::KilledBySignal(way.signal), "") << way.name;
    } else {
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << way.name;
    }
    // Only the local flags are compared; raw mode clears ECHO and ICANON there, so a child that
    // did not restore them shows up here.
    EXPECT_EQ(ModesOf(terminal).c_lflag, before.c_lflag) << way.name;
    close(controller);
    close(terminal);
  }
}

TEST(TerminalGuard, LeavesAPipeAloneButStillTurnsSignalsIntoBytes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    TerminalGuard guard(fds[0]);
    EXPECT_FALSE(guard.IsTerminal());
    // Even on a pipe the guard catches SIGHUP and writes the signal number to SignalFd as one
    // byte.
    std::raise(SIGHUP);
    char byte = 0;
    ASSERT_EQ(read(guard.SignalFd(), &byte, 1), 1);
    EXPECT_EQ(byte, SIGHUP);
  }
  struct sigaction action {};
  // A null new action makes sigaction only read the current handler, which must be back to the
  // default once the guard is gone.
  sigaction(SIGHUP, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace gv::test
