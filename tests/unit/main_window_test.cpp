/*
 * Drives the main window's start-up and its key handling through the game fixture's fake shell,
 * system, audio and random source. The start-up cases script the two remark rolls, call Form_Load,
 * then read back what it left behind: timers, the mutex name, loaded tables, shell events, message
 * boxes and log lines. The refusal cases clear those records between rows so each row's checks see
 * only its own output. The key cases start a fresh duel per row, set the turn and online state,
 * press one key and hand the fixture to that row's check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/forms/GameForms.h"
#include "game/names/NameEntry.h"
#include "game/session/MainWindow.h"
#include "rules/NameCoding.h"
#include "support/GameFixture.h"
#include "unit/name_data.h"

namespace gv::test {
namespace {

// Making the fixture's fakes public lets the free check functions built by BoxStartsWith and
// Nothing reach them through a MainWindowTest reference.
class MainWindowTest : public GameFixture {
 public:
  // The key cases below look at these from outside the test body.
  using GameFixture::audio;
  using GameFixture::game;
  using GameFixture::random;
  using GameFixture::shell;
  using GameFixture::system;

 protected:
  // The start-up's two remarks stay silent: the hour's roll 90, the start's roll 89.
  void QuietStart() {
    random.Expect(90, 100, 90);
    random.Expect(89, 100, 89);
  }
  void LinkNameTables() {
    // Only the shipped data folder is linked; Form_Load loads the tables from it itself, as the
    // surname count checked after it shows.
    std::filesystem::create_directory_symlink(ShippedDataFolder(),
                                              std::filesystem::path(system.folder) / "data");
  }
};

TEST_F(MainWindowTest, StartUpSetsUpTheWindowAndAsksForTheName) {
  LinkNameTables();
  QuietStart();
  // The timer is switched on first, so finding it off afterwards shows that Form_Load turns it off
  // rather than leaving a default.
  session.Window().WCTimer->SetEnabled(true);
  session.Window().Form_Load();

  EXPECT_EQ(system.mutexName, "GVGame");
  EXPECT_EQ(session.Window().WCTimer->Interval(), 1000);
  EXPECT_EQ(session.Window().WRTimer->Interval(), 60000);
  EXPECT_FALSE(session.Window().WCTimer->Enabled());
  EXPECT_FALSE(session.Window().WRTimer->Enabled());
  // 1276 is the shipped surname table's size, so this confirms that Form_Load read the tables from
  // the linked folder.
  EXPECT_EQ(session.Names().Surnames.size(), 1276u);
  // The window is shown, then hidden again by the name window, which waits for the player.
  EXPECT_EQ(shell.events, (std::vector<std::string>{"main shown", "main hidden", "show Name and Gender:"}));
  EXPECT_TRUE(shell.boxes.empty());
  EXPECT_TRUE(game.LogEnabled);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Program loaded! Game about to start!"});
}

// One executable name and instance state; an empty text means the start must pass both checks.
struct RefusalCase {
  const char* executable;
  bool anotherInstance;
  const char* text;  // empty: the start goes on
  const char* title;
  MsgIcon icon;
};

TEST_F(MainWindowTest, RefusesASecondCopyAndAWronglyNamedOne) {
  const std::string secondCopy =
      "please note: there is already a copy of Gorvane running on your system.\r\nplease close that down "
      "before "
      "opening this.";
  const std::string wrongName = "please note! application must be called Gorvane.exe to run.";
  // The "game" row with another instance gets the second-copy text, not the wrong-name one, so the
  // instance check runs first. "GORVANE" and "Gorvane.exe" passing shows that the name check
  // ignores case and accepts the .exe suffix.
  const RefusalCase cases[] = {
      {"gorvane", true, secondCopy.c_str(), "cannot run", MsgIcon::Information},
      {"game", true, secondCopy.c_str(), "cannot run", MsgIcon::Information},
      {"gorvane-old", false, wrongName.c_str(), "", MsgIcon::None},
      {"game", false, wrongName.c_str(), "", MsgIcon::None},
      {"GORVANE", false, "", "", MsgIcon::None},
      {"Gorvane.exe", false, "", "", MsgIcon::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    // The fixture is shared by all rows, so its records are cleared each time; clearing the mutex
    // name lets the checks below tell whether this row reached the lock.
    shell.boxes.clear();
    shell.events.clear();
    system.mutexName.clear();
    system.executableName = c.executable;
    system.anotherInstance = c.anotherInstance;
    QuietStart();
    // *c.text is false only for an empty C string, which marks a row that must pass both checks.
    if (*c.text) {
      EXPECT_THROW(session.Window().Form_Load(), ProcessEnded);
      ASSERT_EQ(shell.boxes.size(), 1u);
      EXPECT_EQ(shell.boxes[0].text, c.text);
      EXPECT_EQ(shell.boxes[0].title, c.title);
      EXPECT_EQ(shell.boxes[0].icon, c.icon);
      EXPECT_TRUE(shell.events.empty()) << "no window is shown before the refusal";
      EXPECT_EQ(system.mutexName, "") << "the mutex comes after both checks";
    } else {
      // Past both checks the start-up reaches the name tables, which are not there: its error ends it.
      EXPECT_THROW(session.Window().Form_Load(), ProcessEnded);
      // Reaching the table load shows both checks passed, and the mutex name shows the lock was
      // taken before the load.
      EXPECT_EQ(system.mutexName, "GVGame");
    }
  }
}

// No tables are linked here, so loading the first table fails; the error's description becomes the
// box text, with no title, and the process ends with a nonzero status.
TEST_F(MainWindowTest, AnErrorDuringStartUpShowsItsDescriptionAndEnds) {
  QuietStart();
  try {
    session.Window().Form_Load();
    FAIL() << "the start-up should end the process";
  } catch (const ProcessEnded& ended) {
    EXPECT_NE(ended.status, 0);
  }
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].text, "The name table data/male_first_names.txt is missing or cannot be opened.");
  EXPECT_EQ(shell.boxes[0].title, "");
}

// One key press in one state, and what shows that the right row ran.
struct KeyCase {
  const char* row;
  int key;
  // Modifier mask built from kCtrl, kAlt and kShift; 0 means no modifier.
  int shift;
  bool playerTurn;
  bool online;
  // Receives the fixture after the key press and asserts what that row should have produced.
  std::function<void(MainWindowTest&)> check;
};

// Builds a check for exactly one message box whose text begins with start; comparing only a prefix
// leaves the figures and names after it free to vary.
std::function<void(MainWindowTest&)> BoxStartsWith(std::string start) {
  return [start](MainWindowTest& t) {
    ASSERT_EQ(t.shell.boxes.size(), 1u);
    EXPECT_EQ(t.shell.boxes[0].text.substr(0, start.size()), start);
  };
}

// The check for a key that must do nothing: no box, no sound and no name file written.
std::function<void(MainWindowTest&)> Nothing() {
  return [](MainWindowTest& t) {
    EXPECT_TRUE(t.shell.boxes.empty());
    EXPECT_TRUE(t.audio.events.empty());
    EXPECT_FALSE(t.system.FileExists("mn.dat"));
  };
}

TEST_F(MainWindowTest, EachKeyReachesTheRowsItsStateAllows) {
  const std::vector<KeyCase> cases = {
      {"2: fire", '1', 0, true, false, BoxStartsWith("alert! your gun isn't loaded.")},
      {"2: fire, any modifiers", '1', kCtrl | kAlt, true, false,
       BoxStartsWith("alert! your gun isn't loaded.")},
      {"3: lash", '2', 0, true, false,
       [](MainWindowTest& t) { EXPECT_EQ(t.random.requested.front(), std::make_pair(0, 8)); }},
      {"4: load", '3', 0, true, false,
       [](MainWindowTest& t) {
         EXPECT_TRUE(t.game.Player.GunLoaded);
         EXPECT_EQ(t.audio.events, std::vector<std::string>{"play userload.ogg"});
       }},
      {"5: own status", '4', 0, true, false, BoxStartsWith("your status: you currently have 0 points")},
      {"6: opponent's status", '5', 0, true, false, BoxStartsWith("status for abba: 0 points")},
      {"8: bomb", '9', 0, true, false, BoxStartsWith("You have no bombs to fire.")},
      {"13: restore", '7', 0, true, false, BoxStartsWith("You cannot currently restore any health")},
      {"11: save the name", 'S', kCtrl, true, false,
       [](MainWindowTest& t) {
         EXPECT_EQ(t.system.ReadFile("mn.dat"), Encode("ivonne abdi") + ":" + Encode("f") + "\r\n");
       }},
      {"11 needs exactly Ctrl", 'S', kCtrl | kShift, true, false, Nothing()},
      {"12: always random", 'R', kCtrl, true, false,
       [](MainWindowTest& t) { EXPECT_EQ(t.system.ReadFile("mn.dat"), Encode("#randomRANDOM#") + "\r\n"); }},
      {"12 needs Ctrl", 'R', 0, true, false, Nothing()},
      {"group 2-13 is idle off the player's turn", '1', 0, false, false, Nothing()},
      {"load off the player's turn", '3', 0, false, true, Nothing()},
      {"own status offline off the turn", '4', 0, false, false, Nothing()},
      {"14: own status online off the turn", '4', 0, false, true, BoxStartsWith("your status: ")},
      {"15: opponent's status online off the turn", '5', 0, false, true,
       BoxStartsWith("abba's status: he currently")},
      {"9 is offline only: key 6 online on the turn", '6', 0, true, true, Nothing()},
      {"9 needs the weapon ready", '6', 0, true, false, Nothing()},
  };
  // Sounds are loaded once before the loop, so the load row can record its play event.
  LoadSounds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Every row starts a new duel, so the gun, bomb, health and point values the boxes quote start
    // from the same point each time.
    StartDuel(Difficulty::Coward);
    game.PlayerTurn = c.playerTurn;
    game.OnlineGame = c.online;
    shell.boxes.clear();
    audio.events.clear();
    random.requested.clear();
    // Removing mn.dat before each row means the Ctrl+S and Ctrl+R rows read only their own write,
    // and Nothing() can detect a stray one.
    std::filesystem::remove(system.folder + "/mn.dat");
    try {
      shell.PressKey(c.key, c.shift);
    } catch (const std::logic_error&) {
      // A row that goes on to draw stops at the first unscripted draw; what it asked is enough.
    }
    // The check also runs after a caught draw error, which is why the lash row looks at the
    // requested range rather than at an outcome.
    c.check(*this);
  }
}

}  // namespace
}  // namespace gv::test
