/*
 * Tests the name coding used by the saved-name file mn.dat, the start-up step StartupName that
 * reads that file and then either starts the game or opens the Name and Gender window, that
 * window's Submit and Exit handling, and the Ctrl+S and Ctrl+R keys that write the file. Random
 * names and the sound loading's remark roll are driven by scripted draws. Results are judged by
 * the fake shell's boxes and events, the log, the player's name fields, and ExpectStarted or
 * ExpectWaitingInWindow. Tests that span two starts call NewRun between them, so the second start
 * reads what the first wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/forms/GameForms.h"
#include "game/names/NameEntry.h"
#include "game/session/MainWindow.h"
#include "rules/NameCoding.h"
#include "support/GameFixture.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

// Builds one line in the saved form: coded name, a colon, coded gender, CRLF; the colon itself is
// left uncoded.
std::string SavedLine(const std::string& fullName, const std::string& gender) {
  return Encode(fullName) + ":" + Encode(gender) + "\r\n";
}

// Every byte value from first to 255 in order; starting from 1 gives the 255 non-NUL bytes, and
// starting from 0 adds NUL for the binary-file case.
std::string EveryByteFrom(int first) {
  std::string bytes;
  for (int code = first; code <= 255; ++code) bytes += static_cast<char>(code);
  return bytes;
}

TEST(NameCoding, CodesAsTheNameFileWritesThem) {
  // Letters move to other letters (a, b, c become u, v, w), so Decode must undo exactly that
  // mapping.
  EXPECT_EQ(Encode("abc"), "uvw");
  EXPECT_EQ(Decode("uvw"), "abc");
  EXPECT_EQ(Encode("m"), "k");
  EXPECT_EQ(Encode("f"), "r");
  EXPECT_EQ(Encode("="), ":") << "a name with = holds the separator once coded";
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("ab c"), "c ba");
  EXPECT_EQ(MirrorLetters("azmn AZ-9"), "zanm AZ-9");
}

TEST(NameCoding, ShiftWrapsRoundTheCodesOneTo255) {
  // Codes run over 1 to 255 with zero skipped: 0xFD plus 3 is 256, which wraps to 0x01, and 0xFF
  // plus 3 gives 0x03; in the other direction, 0x01 minus 3 wraps back to 0xFD.
  EXPECT_EQ(ShiftCodes("\xFD\xFE\xFF\x04", 3), "\x01\x02\x03\x07");
  EXPECT_EQ(ShiftCodes(std::string("\x01\x02\x03\x04", 4), -3), std::string("\xFD\xFE\xFF\x01", 4));
}

TEST(NameCoding, EveryByteAndUtf8ComeBackUnchanged) {
  const std::string texts[] = {EveryByteFrom(1),
                               "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE5\x90\x8D\xE5\x89\x8D"};
  // Both orders are checked, so on these texts Encode and Decode must each undo the other, not
  // just one of them.
  for (const std::string& text : texts) {
    EXPECT_EQ(Decode(Encode(text)), text);
    EXPECT_EQ(Encode(Decode(text)), text);
    EXPECT_EQ(MirrorLetters(MirrorLetters(text)), text);
    // The name file reader takes a NUL byte for binary content: no coded name may hold one.
    EXPECT_EQ(Encode(text).find('\0'), std::string::npos);
  }
}

// Every test starts with the shipped tables linked and loaded, so random names come from the real
// tables.
class NameEntryTest : public GameFixture {
 protected:
  void SetUp() override { LoadShippedNameTables(system, session); }

  // A new start of the program in the same folder.
  void NewRun() {
    // The tables are loaded again for the new run and the fakes' records emptied, so checks after
    // the second start see only that start's boxes, events and sounds.
    GameFixture::NewRun();
    session.Names() = LoadNameTables(system.folder);
    shell.boxes.clear();
    shell.events.clear();
    shell.visibleForms.clear();
    audio.Clear();
  }

  // Queues the draws in order for random name picks; each case supplies exactly the draws its path
  // consumes, which ExpectStarted checks.
  void PushDraws(const std::vector<int32_t>& draws) {
    for (int32_t draw : draws) random.Push(draw);
  }

  // The remark the sound loading asks for, kept silent.
  void ExpectSoundLoadRemark() { random.Expect(89, 100, 89); }

  fs::path NameFile() const { return fs::path(system.folder) / "mn.dat"; }

  // The Name and Gender window is the PlayerInfo form.
  Form& Window() { return session.Forms().PlayerInfo; }

  // Searches the whole log, since other lines may follow the start-up line.
  bool Logged(const std::string& line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A completed start means the name window and main window are hidden, the options window is
  // shown, the game is not running, the sounds were loaded and every scripted draw was used.
  void ExpectStarted() {
    EXPECT_FALSE(Window().visible);
    EXPECT_TRUE(session.Forms().GameOptions.visible);
    EXPECT_FALSE(shell.mainVisible);
    EXPECT_FALSE(game.GameRunning);
    EXPECT_FALSE(audio.loads.empty()) << "the sounds were not loaded";
    // Leftover draws would mean the name was picked with fewer draws than the case scripted.
    EXPECT_EQ(random.Remaining(), 0u);
  }

  // While the window waits, the options window stays hidden and no sound is loaded; nameLocked
  // says whether the name box is locked, as it is when only the gender is missing.
  void ExpectWaitingInWindow(bool nameLocked) {
    EXPECT_TRUE(Window().visible);
    EXPECT_EQ(Window()["NameBox"].locked, nameLocked);
    EXPECT_FALSE(session.Forms().GameOptions.visible);
    EXPECT_TRUE(audio.loads.empty()) << "the sounds were loaded before the name was settled";
  }
};

// What mn.dat holds at start-up, and where that leads.
enum class Outcome { AskName, AskGender, Started };
enum class FileKind { Missing, Folder, Contents };

// One mn.dat state at start-up, with the player fields and start box it should lead to; the name
// fields stay empty for AskName.
struct StartCase {
  const char* label;
  FileKind kind;
  std::string contents;
  std::vector<int32_t> nameDraws;  // for a random name
  Outcome outcome;
  // Text of the single start box; it is empty where no box should appear.
  std::string box;
  std::string fullName;
  std::string firstName;
  std::string surname;
  bool female;
};

// The line that Ctrl+R writes: the coded marker alone, with no colon or gender part.
std::string RandomMarkerLine() {
  return Encode("#randomRANDOM#") + "\r\n";
}

std::vector<StartCase> StartCases() {
  const std::string savedIvonne = SavedLine("Ivonne Abdi", "f");
  // Started cases expect the box built from the full name and gender, and only for them does the
  // gender set IsFemale.
  const auto started = [](const char* label, std::string contents, const char* full, const char* first,
                          const char* surname, bool female) {
    return StartCase{
        label,
        FileKind::Contents,
        std::move(contents),
        {},
        Outcome::Started,
        std::string("Your full name is ") + full + ". Your gender is " + (female ? "female." : "male."),
        full,
        first,
        surname,
        female};
  };
  const auto askName = [](const char* label, FileKind kind, std::string contents) {
    return StartCase{label, kind, std::move(contents), {}, Outcome::AskName, "", "", "", "", false};
  };
  const auto askGender = [](const char* label, std::string contents, const char* full, const char* first,
                            const char* surname) {
    return StartCase{
        label, FileKind::Contents, std::move(contents), {}, Outcome::AskGender, "", full, first, surname,
        false};
  };
  // The rows up to TenMegabytesWithoutLineEnd must find no usable first line. The started rows
  // show that only the first line is read, that CRLF, LF or no line end are all accepted, that
  // gender case and any parts after the second are ignored, and that UTF-8 names survive. In
  // RandomMarker, aaren and abdi are the first female first name and the second surname of the
  // shipped tables.
  return {
      askName("NoFile", FileKind::Missing, ""),
      askName("FolderInsteadOfFile", FileKind::Folder, ""),
      askName("EmptyFile", FileKind::Contents, ""),
      askName("EmptyFirstLine", FileKind::Contents, "\r\n" + savedIvonne),
      askName("NoColon", FileKind::Contents, Encode("Ivonne Abdi") + "\r\n"),
      askName("Binary", FileKind::Contents, EveryByteFrom(0) + EveryByteFrom(0)),
      askName("NulByteBeforeSavedName", FileKind::Contents, std::string(1, '\0') + savedIvonne),
      // Read in part, this line would pass for a saved male name.
      askName("VeryLongFirstLine", FileKind::Contents,
              Encode("Ivonne Abdi") + ":" + std::string(100000, Encode("m")[0]) + "\r\n"),
      askName("TenMegabytesWithoutLineEnd", FileKind::Contents, std::string(10 << 20, 'x')),
      started("SavedMale", SavedLine("Abba Zorro Adams", "m"), "Abba Zorro Adams", "Abba", "Adams", false),
      started("SavedFemale", savedIvonne, "Ivonne Abdi", "Ivonne", "Abdi", true),
      started("NoLineEnd", Encode("Ivonne Abdi") + ":" + Encode("f"), "Ivonne Abdi", "Ivonne", "Abdi", true),
      started("UnixLineEndAndMoreLines",
              Encode("Ivonne Abdi") + ":" + Encode("f") + "\n" + SavedLine("Al Bo", "m"), "Ivonne Abdi",
              "Ivonne", "Abdi", true),
      started("SavedNameBeforeTenMegabytes", savedIvonne + std::string(10 << 20, '\xAB'), "Ivonne Abdi",
              "Ivonne", "Abdi", true),
      started("GenderInCapitals", SavedLine("Abba Zorro Adams", "Male"), "Abba Zorro Adams", "Abba", "Adams",
              false),
      started("FurtherPartsIgnored", Encode("Ivonne Abdi") + ":" + Encode("F") + ":" + Encode("m") + "\r\n",
              "Ivonne Abdi", "Ivonne", "Abdi", true),
      started("Utf8Name", SavedLine("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "m"),
              "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xC3\xAB", "\xC3\x85ngstr\xC3\xB6m", false),
      askGender("UnknownGender", SavedLine("Ivonne Abdi", "x"), "Ivonne Abdi", "Ivonne", "Abdi"),
      askGender("EmptyGender", Encode("Ivonne Abdi") + ":\r\n", "Ivonne Abdi", "Ivonne", "Abdi"),
      // "=" codes to ":", so the name is cut there and its second half read as the gender.
      askGender("EqualsSignInName", SavedLine("Ivonne=Abdi", "f"), "Abdi", "Abdi", "Abdi"),
      StartCase{"RandomMarker",
                FileKind::Contents,
                RandomMarkerLine(),
                {2, 1, 1, 2},
                Outcome::Started,
                "Your name for this game: aaren abdi. Your gender is female.",
                "aaren abdi",
                "aaren",
                "abdi",
                true},
  };
}

// Lets gtest print a case by its label instead of its bytes, which for the ten-megabyte cases
// would be huge.
void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.label;
}

class StartupNameTest : public NameEntryTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupNameTest, SettlesTheNameOrAsksForIt) {
  const StartCase& c = GetParam();
  // Making mn.dat a directory makes opening it as a file fail; a missing file gets nothing
  // written.
  if (c.kind == FileKind::Folder) fs::create_directory(NameFile());
  if (c.kind == FileKind::Contents) system.WriteFile("mn.dat", c.contents);
  PushDraws(c.nameDraws);
  // Only a start that completes loads the sounds, so only then is the remark roll scripted.
  if (c.outcome == Outcome::Started) ExpectSoundLoadRemark();
  // Set beforehand so that ExpectStarted's check that the game is not running shows the start-up
  // resets it.
  game.GameRunning = true;

  StartupName(session);

  EXPECT_TRUE(Window().loaded);
  EXPECT_TRUE(game.LogEnabled);
  EXPECT_TRUE(Logged("Program loaded! Game about to start!"));
  // For AskName the fields stay empty; in EqualsSignInName the one remaining word serves as first
  // name and surname alike.
  EXPECT_EQ(game.Player.FullName, c.fullName);
  EXPECT_EQ(game.Player.FirstName, c.firstName);
  EXPECT_EQ(game.Player.Surname, c.surname);
  switch (c.outcome) {
    case Outcome::AskName:
      EXPECT_TRUE(shell.boxes.empty());
      ExpectWaitingInWindow(false);
      // An empty, unlocked box means nothing from the file was carried over.
      EXPECT_EQ(Window()["NameBox"].text, "");
      break;
    case Outcome::AskGender:
      EXPECT_TRUE(shell.boxes.empty());
      ExpectWaitingInWindow(true);
      // A locked box holding the name means the name was read but the gender was unknown or empty.
      EXPECT_EQ(Window()["NameBox"].text, c.fullName);
      break;
    case Outcome::Started:
      ASSERT_EQ(shell.boxes.size(), 1u);
      EXPECT_EQ(shell.boxes[0].text, c.box);
      EXPECT_EQ(shell.boxes[0].title, "Starting game.");
      EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Information);
      EXPECT_EQ(game.Player.IsFemale, c.female);
      ExpectStarted();
      break;
  }
}

// Each instance is named after its label, so the labels must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(NameFile, StartupNameTest, ::testing::ValuesIn(StartCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NameEntryTest, CompletingTheStartHidesTheWindowsAroundTheSoundLoading) {
  system.WriteFile("mn.dat", SavedLine("Ivonne Abdi", "f"));
  ExpectSoundLoadRemark();
  // If the box is never shown, the value stays at 99 and the check below fails.
  size_t eventsWhenBoxShown = 99;
  // The hook runs while the box is open, so it records how many window events had happened by
  // then.
  shell.whileOpen = [&](const BoxRecord&) { eventsWhenBoxShown = shell.events.size(); };

  StartupName(session);

  // Zero events means the box came even before the main window was hidden.
  EXPECT_EQ(eventsWhenBoxShown, 0u) << "the box comes before the start-up completes";
  // The menu's own loading may add to the end; what leads up to showing it is ours.
  const std::vector<std::string> expected = {"main hidden", "hide Name and Gender:", "main shown",
                                             "caption Gorvane!", "main hidden"};
  // Strictly greater, because at least the options window's show must follow the fixed prefix.
  ASSERT_GT(shell.events.size(), expected.size()) << ::testing::PrintToString(shell.events);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shell.events.begin()))
      << ::testing::PrintToString(shell.events);
  EXPECT_EQ(shell.events.back(), "show " + session.Forms().GameOptions.caption);
}

TEST_F(NameEntryTest, NameWindowIsBuiltAndLoadsWithTheGenders) {
  const Form& form = Window();
  EXPECT_EQ(form.caption, "Name and Gender:");
  struct Expected {
    const char* name;
    ControlKind kind;
    const char* caption;
  };
  const Expected controls[] = {
      {"NamePrompt", ControlKind::Label, "Name:"},     {"NameBox", ControlKind::TextBox, ""},
      {"GenderPrompt", ControlKind::Label, "Gender:"}, {"GenderBox", ControlKind::DropDown, ""},
      {"Submit", ControlKind::Button, "&Submit"},      {"Ccl", ControlKind::Button, "E&xit"},
  };
  ASSERT_EQ(form.controls.size(), std::size(controls));
  for (size_t i = 0; i < std::size(controls); ++i) {
    EXPECT_EQ(form.controls[i].name, controls[i].name);
    EXPECT_EQ(form.controls[i].kind, controls[i].kind) << controls[i].name;
    EXPECT_EQ(form.controls[i].caption, controls[i].caption) << controls[i].name;
  }
  EXPECT_TRUE(form["GenderBox"].items.empty()) << "the genders are added when the window loads";

  // The main window is shown first, so finding it hidden afterwards shows that StartupName hides
  // it.
  session.Window().Show();
  StartupName(session);

  EXPECT_FALSE(shell.mainVisible);
  EXPECT_EQ(form["GenderBox"].items, (std::vector<std::string>{"Male", "Female"}));
  // -1 means no gender is preselected, so a name submitted without a choice gets the alert tested
  // below.
  EXPECT_EQ(form["GenderBox"].listIndex, -1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Program loaded! Game about to start!"});
}

TEST_F(NameEntryTest, ExitAndClosingTheWindowEndTheProgramAtOnce) {
  // Each route gets a fresh run, because the first one ends the program.
  for (const bool viaButton : {true, false}) {
    NewRun();
    StartupName(session);
    try {
      if (viaButton) {
        Window()["Ccl"].onClick();
      } else {
        Window().onCloseRequest();
      }
      ADD_FAILURE() << "the program went on";
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    }
    // The window is unloaded before the end, and no sound was loaded because the start never
    // completed.
    EXPECT_FALSE(Window().loaded);
    EXPECT_TRUE(audio.loads.empty());
  }
}

struct SubmitCase {
  const char* label;
  std::string typed;
  int gender;  // the drop-down's entry, -1 for none
  std::vector<int32_t> nameDraws;
  // The expected box texts, in the order they are shown.
  std::vector<std::string> boxes;
  std::string logLine;
  std::string fullName;
  std::string firstName;
  std::string surname;
  bool female;
};

std::vector<SubmitCase> SubmitCases() {
  const char* punishment =
      "Next time kiddo, please enter a surname. As a punishment for your not entering a surname, the "
      "computer, "
      "who will be shooting off your character anyways, shall pick a random name for you! Muhahahahahahaha!";
  // The same draws appear in the Ctrl+R test, where they give the same two names.
  const std::vector<int32_t> drawsAbbaZorroAdams = {3, 0, 3, 4649, 3};
  const std::vector<int32_t> drawsAarenAbdi = {2, 1, 1, 2};
  // Typed names lose only their outer spaces, so "  ivonne  abdi  " keeps its inner double space,
  // and the first and last words become the first name and surname. An empty or one-word name is
  // replaced by a random one whose gender comes from the draws, not the drop-down: EmptyNameFemale
  // picks Male yet ends female, OneWordMale picks Female yet ends male, and EmptyNameMale gets no
  // gender alert.
  return {
      {"TrimmedTwoSpaceName",
       "  ivonne  abdi  ",
       1,
       {},
       {"You have your name set to ivonne  abdi and your gender set to female!"},
       "You entered your name as ivonne  abdi and set your gender to female.",
       "ivonne  abdi",
       "ivonne",
       "abdi",
       true},
      {"CapitalsKept",
       "Abba Zorro Adams",
       0,
       {},
       {"You have your name set to Abba Zorro Adams and your gender set to male!"},
       "You entered your name as Abba Zorro Adams and set your gender to male.",
       "Abba Zorro Adams",
       "Abba",
       "Adams",
       false},
      {"EmptyNameFemale",
       "   ",
       0,
       drawsAarenAbdi,
       {"your full name: aaren abdi. your gender is female."},
       "your name was randomised as aaren abdi. Your gender is set to female.",
       "aaren abdi",
       "aaren",
       "abdi",
       true},
      {"EmptyNameMale",
       "",
       -1,
       drawsAbbaZorroAdams,
       {"your full name: abba zorro adams. your gender is male."},
       "your name was randomised as abba zorro adams. Your gender is set to male.",
       "abba zorro adams",
       "abba",
       "adams",
       false},
      {"OneWordMale",
       "ivonne",
       1,
       drawsAbbaZorroAdams,
       {punishment, "your full name: abba zorro adams. your character is male."},
       "Oops! No surname entered! Punishments required! Your name is abba zorro adams, and your gender is "
       "male.",
       "abba zorro adams",
       "abba",
       "adams",
       false},
      {"OneWordFemale",
       " ivonne ",
       -1,
       drawsAarenAbdi,
       {punishment, "your full name: aaren abdi. your character is female."},
       "Oops! No surname entered! Punishments required! Your name is aaren abdi, and your gender is female.",
       "aaren abdi",
       "aaren",
       "abdi",
       true},
  };
}

void PrintTo(const SubmitCase& c, std::ostream* out) {
  *out << c.label;
}

class SubmitTest : public NameEntryTest, public ::testing::WithParamInterface<SubmitCase> {
 protected:
  // Sets the box and the drop-down directly, then clicks Submit.
  void Submit(const std::string& typed, int gender) {
    Window()["NameBox"].text = typed;
    Window()["GenderBox"].listIndex = gender;
    Window()["Submit"].onClick();
  }
};

TEST_P(SubmitTest, SettlesTheNameAndStarts) {
  const SubmitCase& c = GetParam();
  StartupName(session);
  // The draws and the remark roll are queued only after the window is open, for the Submit
  // handler's name pick and the sound loading.
  PushDraws(c.nameDraws);
  ExpectSoundLoadRemark();

  Submit(c.typed, c.gender);

  EXPECT_EQ(shell.BoxTexts(), c.boxes);
  // Submit's boxes carry no title or icon, unlike the start box shown for a saved name.
  for (const BoxRecord& box : shell.boxes) {
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.icon, MsgIcon::None);
  }
  // Exactly two log lines are expected: the start-up's and the submit's.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Program loaded! Game about to start!", c.logLine}));
  EXPECT_EQ(game.Player.FullName, c.fullName);
  EXPECT_EQ(game.Player.FirstName, c.firstName);
  EXPECT_EQ(game.Player.Surname, c.surname);
  EXPECT_EQ(game.Player.IsFemale, c.female);
  ExpectStarted();
}

INSTANTIATE_TEST_SUITE_P(NameWindow, SubmitTest, ::testing::ValuesIn(SubmitCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SubmitTest, WithoutAGenderAsksAgainWithTheNameLocked) {
  StartupName(session);

  // The leading space is trimmed before the alert, as the name box text checked afterwards shows.
  Submit(" ivonne abdi", -1);

  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "Please choose a gender.");
  EXPECT_EQ(shell.boxes[0].title, "Alert");
  EXPECT_EQ(shell.boxes[0].icon, MsgIcon::Information);
  ExpectWaitingInWindow(true);
  EXPECT_EQ(Window()["NameBox"].text, "ivonne abdi");

  // The first submit loaded no sounds, so the remark roll is scripted only for the second.
  ExpectSoundLoadRemark();
  // Only the gender changes; the locked box keeps the trimmed name.
  Window()["GenderBox"].listIndex = 0;
  Window()["Submit"].onClick();

  EXPECT_EQ(shell.boxes.back().text, "You have your name set to ivonne abdi and your gender set to male!");
  EXPECT_FALSE(game.Player.IsFemale);
  ExpectStarted();
}

TEST_F(NameEntryTest, CtrlSSavesTheNameForTheNextStart) {
  struct Saved {
    std::string fullName;
    bool female;
    std::string firstName;
    std::string surname;
  };
  // The second name shows that UTF-8 survives saving and that the surname is the last word,
  // "Cruz", not the table's "de la cruz".
  const Saved names[] = {
      {"Ivonne Abdi", true, "Ivonne", "Abdi"},
      {"Zo\xC3\xAB de la Cruz", false, "Zo\xC3\xAB", "Cruz"},
  };
  for (const Saved& saved : names) {
    NewRun();
    // Ctrl+S is pressed during a duel, with the player's fields set by hand just before.
    StartDuel(Difficulty::Coward);
    game.Player.FullName = saved.fullName;
    game.Player.IsFemale = saved.female;

    shell.PressKey('S', kCtrl);

    // ":r" and ":k" are the coded "f" and "m", so the file holds the same form that SavedLine
    // builds.
    EXPECT_EQ(system.ReadFile("mn.dat"), Encode(saved.fullName) + (saved.female ? ":r" : ":k") + "\r\n");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"You saved your name."});
    EXPECT_TRUE(shell.boxes.empty());

    // The next run reads the file back, starts without the name window and reports the saved name.
    NewRun();
    ExpectSoundLoadRemark();
    StartupName(session);

    EXPECT_EQ(shell.BoxTexts(),
              std::vector<std::string>{"Your full name is " + saved.fullName + ". Your gender is " +
                                       (saved.female ? "female." : "male.")});
    EXPECT_EQ(game.Player.FullName, saved.fullName);
    EXPECT_EQ(game.Player.FirstName, saved.firstName);
    EXPECT_EQ(game.Player.Surname, saved.surname);
    EXPECT_EQ(game.Player.IsFemale, saved.female);
    ExpectStarted();
  }
}

TEST_F(NameEntryTest, CtrlRReplacesTheFileAndNamesEveryLaterStartAtRandom) {
  // Three lines, one of them not a name line, so the check below shows that Ctrl+R replaces the
  // whole file and not just its first line.
  system.WriteFile("mn.dat", SavedLine("Ivonne Abdi", "f") + SavedLine("Abba Zorro", "m") + "more\r\n");
  StartDuel(Difficulty::Coward);

  shell.PressKey('R', kCtrl);

  EXPECT_EQ(system.ReadFile("mn.dat"), RandomMarkerLine());
  EXPECT_EQ(LogLines(), std::vector<std::string>{"You chose to always randomise."});
  EXPECT_TRUE(shell.boxes.empty());

  // Two later starts with different draws get different names, so the marker never becomes a fixed
  // name.
  const std::vector<int32_t> draws[] = {{2, 1, 1, 2}, {3, 0, 3, 4649, 3}};
  const char* boxes[] = {"Your name for this game: aaren abdi. Your gender is female.",
                         "Your name for this game: abba zorro adams. Your gender is male."};
  for (size_t start = 0; start < std::size(draws); ++start) {
    NewRun();
    PushDraws(draws[start]);
    ExpectSoundLoadRemark();
    StartupName(session);
    EXPECT_EQ(shell.BoxTexts(), std::vector<std::string>{boxes[start]});
    // A count of zero means the name window was never shown.
    EXPECT_FALSE(std::count(shell.events.begin(), shell.events.end(), "show Name and Gender:"));
    ExpectStarted();
  }
}

TEST_F(NameEntryTest, AFailedSaveIsNotReported) {
  // mn.dat is a directory, so the save cannot write it.
  fs::create_directory(NameFile());
  StartDuel(Difficulty::Coward);

  shell.PressKey('S', kCtrl);

  EXPECT_TRUE(fs::is_directory(NameFile()));
  EXPECT_TRUE(shell.boxes.empty());
  // The log still reports the save, and no box tells the player it failed.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"You saved your name."});
  // Only mn.dat and the linked data folder may remain, so the failed save leaves no other file in
  // the program folder.
  for (const auto& entry : fs::directory_iterator(system.folder)) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "mn.dat" || name == "data") << name << " is left behind";
  }
}

}  // namespace
}  // namespace gv::test
