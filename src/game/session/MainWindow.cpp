/*
 * Sets up the main window and sends every key press through fixed tables of rows, each pairing a
 * key and a shift state with a condition and an action. Form_KeyDown and SayKeys walk the same
 * tables in the same order, so the spoken key list names the rows that would act now. Form_Load
 * runs the start-up checks and loading, and Form_Unload starts the exit unless one is already
 * running. The conditions read the session's game record as each row is reached.
 */
#include "game/session/MainWindow.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/PlayerMoves.h"
#include "game/names/NameEntry.h"
#include "game/online/NetSocket.h"
#include "game/online/OnlineGame.h"
#include "game/session/EventLog.h"
#include "game/session/Shutdown.h"
#include "game/sound/GameSounds.h"
#include "game/special/BonusRound.h"
#include "game/special/CheatPrompt.h"
#include "game/special/Superweapon.h"
#include "platform/UkKeyboard.h"
#include "platform/VirtualKeys.h"
#include "rules/NameTables.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// RunRows lets a row with this value match every shift state; every other row must match the shift
// state exactly.
constexpr int kAnyShift = -1;

// One row of the key map: the key, the exact shift state it needs (or any), what it does, and how
// the key list names it (null: a key the list keeps quiet about).
struct KeyRow {
  int key;
  int shift;
  // Tested only once key and shift match; SayKeys tests it alone to decide whether to list the
  // row.
  bool (*condition)(GameSession&);
  void (*action)(GameSession&);
  const char* help;
};

bool Always(GameSession&) {
  return true;
}
bool Offline(GameSession& session) {
  return !session.Game().OnlineGame;
}
// The power weapon's key acts only offline, and only once its charge is ready.
bool OfflineAndReady(GameSession& session) {
  return !session.Game().OnlineGame && session.Game().SuperweaponReady;
}
bool Online(GameSession& session) {
  return session.Game().OnlineGame;
}
bool OnlineAndRunning(GameSession& session) {
  return session.Game().OnlineGame && session.Game().GameRunning;
}
bool Running(GameSession& session) {
  return session.Game().GameRunning;
}
bool NotesLive(GameSession& session) {
  // The note keys need both the note timer running and the bonus round on.
  return session.Window().NoteTimer->Enabled() && session.Game().BonusActive;
}

// The setting keys change what is only heard, if at all: each says what it set, in one line.
void Say(GameSession& session, const std::string& line) {
  session.Svc().shell->Announce(line);
}

void SaveCurrentName(GameSession& session) {
  const bool saved =
      SaveName(session, session.Game().Player.FullName, session.Game().Player.IsFemale ? "f" : "m");
  Say(session, saved ? "Name saved." : "The name could not be saved.");
}
void RandomNamesFromNowOn(GameSession& session) {
  Say(session, AlwaysRandomise(session) ? "Random names from now on." : "The choice could not be saved.");
}
void SwitchLog(GameSession& session) {
  ToggleLog(session);
  Say(session, session.Game().LogEnabled ? "Event log on." : "Event log off.");
}
void SwitchMusic(GameSession& session) {
  ToggleMusic(session);
  Say(session, session.Game().MusicOff ? "Music off." : "Music on.");
}
void SwitchScreams(GameSession& session) {
  ToggleScreams(session);
  Say(session, session.Game().ScreamsOff ? "Screams off." : "Screams on.");
}
// Loading makes only a sound; a refusal shows its own box.
void LoadGun(GameSession& session) {
  // Compares the gun before and after, so an already loaded gun or a refused load says nothing
  // here.
  const bool wasLoaded = session.Game().Player.GunLoaded;
  LoadPlayerGun(session);
  if (!wasLoaded && session.Game().Player.GunLoaded) Say(session, "Gun loaded.");
}
void NextNote(GameSession& session) {
  SelectBonusNote(session, session.Game().BonusNoteIndex + 1);
}
void PreviousNote(GameSession& session) {
  SelectBonusNote(session, session.Game().BonusNoteIndex - 1);
}
void SayMusicVolume(GameSession& session) {
  Say(session, "Music volume " + std::to_string(session.Sounds().MusicVolumePercent()) + "%.");
}
void MusicQuieter(GameSession& session) {
  // The volume changes first, so the spoken percentage is the new level.
  session.Sounds().MusicQuieter();
  SayMusicVolume(session);
}
void MusicLouder(GameSession& session) {
  session.Sounds().MusicLouder();
  SayMusicVolume(session);
}
void MarkNote(GameSession& session) {
  ToggleBonusMark(session, session.Game().BonusNoteIndex);
}

// Tested first and in every state, so Backspace switches the log whatever else the key does.
constexpr KeyRow kLogRow[] = {{kVkBackspace, kAnyShift, Always, SwitchLog, "Backspace: event log off or on"}};

// Rows 2 to 13: tested only when it is the player's turn as the key arrives.
constexpr KeyRow kPlayerTurnRows[] = {
    {'1', kAnyShift, Always, FirePlayerGun, "1: fire the gun"},
    {'2', kAnyShift, Always, LashPlayerWhip, "2: lash with the bullwhip"},
    {'3', kAnyShift, Always, LoadGun, "3: load the gun"},
    {'4', kAnyShift, Always, ShowPlayerStatus, "4: your status"},
    {'5', kAnyShift, Always, CheckOpponentStatus, "5: your opponent's status"},
    {'8', kAnyShift, Always, OpenSoundTaunts, "8: send a sound taunt"},
    {'9', kAnyShift, Always, ThrowPlayerBomb, "9: throw a bomb"},
    {'6', kAnyShift, OfflineAndReady, SuperweaponAttack, "6: fire the power weapon"},
    {kVkF8, kShift | kCtrl, Offline, OpenCheatPrompt, nullptr},
    {'S', kCtrl, Always, SaveCurrentName, "Ctrl+S: save your name for later games"},
    {'R', kCtrl, Always, RandomNamesFromNowOn, "Ctrl+R: be named at random in every later game"},
    {'7', kAnyShift, Always, RestorePlayerHealth, "7: use a health restore"},
};

// Rows 14 and 15: tested only when it is not.
constexpr KeyRow kOtherTurnRows[] = {
    {'4', kAnyShift, Online, ShowPlayerStatus, "4: your status"},
    {'5', kAnyShift, Online, CheckOpponentStatus, "5: your opponent's status"},
};

// Tested after the turn rows, whichever side has the turn.
constexpr KeyRow kChatRow[] = {{'6', kAnyShift, OnlineAndRunning, OpenChat, "6: chat"}};

// Rows 18 to 24, after the chat key and the cheat prompt's typing keys.
constexpr KeyRow kAlwaysRows[] = {
    {kVkPageDown, kAnyShift, Always, MusicQuieter, "Page Down: music quieter"},
    {kVkPageUp, kAnyShift, Always, MusicLouder, "Page Up: music louder"},
    {kVkEnter, kAnyShift, Running, SwitchMusic, "Enter: music off or on"},
    {kVkSpace, kAnyShift, Running, SwitchScreams, "Space: screams off or on"},
    {kVkRight, kAnyShift, NotesLive, NextNote, "Right arrow: the next note"},
    {kVkLeft, kAnyShift, NotesLive, PreviousNote, "Left arrow: the previous note"},
    {kVkSpace, kAnyShift, NotesLive, MarkNote, "Space: mark or unmark the note"},
};

// Keeps the H, R and L rows quiet while the cheat prompt takes letters.
bool LettersFree(GameSession& session) {
  return !session.Game().CheatPromptActive;
}

// Declared ahead because kComfortRows points at SayKeys, while SayKeys lists kComfortRows.
void SayKeys(GameSession& session);

// Repeats the last box's text.
void SayLastBox(GameSession& session) {
  // Nothing is said when no box has been shown yet.
  if (!session.LastBox().empty()) Say(session, session.LastBox());
}

// How many events F3 or L reads out.
constexpr size_t kRecentEvents = 8;

void SayRecentEvents(GameSession& session) {
  const std::vector<std::string> events = RecentEvents(session, kRecentEvents);
  // An empty list is answered according to whether logging is on now.
  if (events.empty())
    return Say(session, session.Game().LogEnabled ? "No events yet." : "The event log is off.");
  std::string lines = "Recent events, newest last:";
  // Each event goes on its own line, oldest first, as RecentEvents returns them.
  for (const std::string& event : events) lines += "\n" + event;
  Say(session, lines);
}

// Help, repeat and history: keys the map leaves free. Their letters are free only while the cheat
// prompt is not taking letters.
constexpr KeyRow kComfortRows[] = {
    {kVkF1, kAnyShift, Always, SayKeys, "F1 or H: these keys"},
    {kVkF1 + 1, kAnyShift, Always, SayLastBox, "F2 or R: the last box again"},
    {kVkF1 + 2, kAnyShift, Always, SayRecentEvents, "F3 or L: the recent events"},
    {'H', 0, LettersFree, SayKeys, nullptr},
    {'H', kShift, LettersFree, SayKeys, nullptr},
    {'R', 0, LettersFree, SayLastBox, nullptr},
    {'R', kShift, LettersFree, SayLastBox, nullptr},
    {'L', 0, LettersFree, SayRecentEvents, nullptr},
    {'L', kShift, LettersFree, SayRecentEvents, nullptr},
};

template <size_t N>
void ListRows(GameSession& session, const KeyRow (&rows)[N], std::string& lines) {
  for (const KeyRow& row : rows) {
    // Rows without help text (the cheat key, the letter twins) stay unlisted. Shift is not
    // compared here, so a row is listed whenever its condition holds.
    if (row.help && row.condition(session)) lines += std::string("\n") + row.help + ".";
  }
}

// The keys that act now, in the order the map tests them.
void SayKeys(GameSession& session) {
  std::string lines = "Keys now:";
  ListRows(session, kLogRow, lines);
  // Only one turn table is listed, just as Form_KeyDown tests only one.
  if (session.Game().PlayerTurn) {
    ListRows(session, kPlayerTurnRows, lines);
  } else {
    ListRows(session, kOtherTurnRows, lines);
  }
  ListRows(session, kChatRow, lines);
  if (session.Game().CheatPromptActive) {
    // The prompt's keys have no table rows, so they are described here by hand.
    lines += "\nLetters and digits: type into the cheat prompt. Enter: try it. Escape: leave it.";
  }
  ListRows(session, kAlwaysRows, lines);
  ListRows(session, kComfortRows, lines);
  // Ctrl+C has no row in these tables; it is added to the list by hand.
  lines += "\nCtrl+C: leave the game.";
  Say(session, lines);
}

template <size_t N>
void RunRows(GameSession& session, const KeyRow (&rows)[N], int keyCode, int shift) {
  for (const KeyRow& row : rows) {
    if (row.key != keyCode) continue;
    // Every matching row whose condition holds runs, not just the first. Example: Ctrl+R on the
    // player's turn matches the Ctrl 'R' row, but not the comfort 'R' rows, which need shift 0 or
    // kShift exactly.
    if (row.shift != kAnyShift && row.shift != shift) continue;
    if (row.condition(session)) row.action(session);
  }
}

// Row 17: the cheat prompt's keys.
void CheatPromptKey(GameSession& session, int keyCode, int shift) {
  if (keyCode == kVkBackspace) return CheatBackspace(session);
  if (keyCode == kVkEnter) return ExecuteCheat(session);
  if (keyCode == kVkEscape) return CloseCheatPrompt(session, true);
  // Keys for which CheatCharacter gives no character are dropped.
  if (const auto character = CheatCharacter(keyCode, shift)) CheatType(session, *character);
}

}  // namespace

// The initializers use the parameter session, not session_, which is declared after the four
// timers and so is bound last. Each callback captures the session by reference, so the session has
// to outlive the timers.
MainWindow::MainWindow(GameSession& session)
    : WCTimer(session.Svc().loop->CreateTimer(session.AtBoundary([&session] { WCTimer_Timer(session); }))),
      WRTimer(session.Svc().loop->CreateTimer(session.AtBoundary([&session] { WRTimer_Timer(session); }))),
      SuspenseTimer(
          session.Svc().loop->CreateTimer(session.AtBoundary([&session] { SuspenseTimer_Timer(session); }))),
      NoteTimer(
          session.Svc().loop->CreateTimer(session.AtBoundary([&session] { NoteTimer_Timer(session); }))),
      session_(session) {}

void MainWindow::Show() {
  session_.Svc().shell->SetMainWindowVisible(true);
}
void MainWindow::Hide() {
  session_.Svc().shell->SetMainWindowVisible(false);
}
void MainWindow::SetCaption(const std::string& caption) {
  session_.Svc().shell->SetMainWindowCaption(caption);
}

namespace {

// The executable's name without folder and extension, in lower case.
std::string BaseName(std::string name) {
  // Example: "/games/Gorvane.EXE" becomes "gorvane".
  const auto slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // dot > 0 keeps whole a name whose only dot is its first character, such as ".x".
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

void RefuseSecondInstance(GameSession& session) {
  session.ShowMessage(std::string("please note: there is already a copy of ") + kAppTitle +
                          " running on your system.\r\nplease close that down before opening this.",
                      "cannot run", MsgButtons::Ok, MsgIcon::Information);
  // Ends the process with code 0, as the wrong-name refusal does too.
  session.Svc().system->EndProcess(0);
}

void RefuseWrongName(GameSession& session) {
  session.ShowMessage(std::string("please note! application must be called ") + kAppTitle + ".exe to run.");
  session.Svc().system->EndProcess(0);
}

void StartUp(GameSession& session, MainWindow& window) {
  HourOfDayRemark(session);
  ComputerRemark(session, RemarkSituation::ProgramStart);
  session.Svc().system->ChangeToProgramFolder();
  if (session.Svc().system->AnotherInstanceRunning()) RefuseSecondInstance(session);
  // Both names are cut to their base and lower-cased, so "GORVANE.exe" passes against the title
  // "Gorvane".
  if (BaseName(session.Svc().system->ExecutableName()) != BaseName(kAppTitle)) RefuseWrongName(session);
  // The named mutex is created only after both checks.
  session.Svc().system->CreateMutex("GVGame");
  window.Show();
  // WCTimer gets an interval of 1000 and WRTimer one of 60000; both are left disabled here.
  window.WCTimer->SetInterval(1000);
  window.WRTimer->SetInterval(60000);
  window.WCTimer->SetEnabled(false);
  window.WRTimer->SetEnabled(false);
  session.Socket().CloseSck();
  // The name tables are loaded from the resource folder and replace whatever the session held;
  // StartupName runs only after them.
  session.Names() = LoadNameTables(session.Svc().system->ResourceFolder());
  StartupName(session);
}

}  // namespace

void MainWindow::Form_Load() {
  try {
    StartUp(session_, *this);
  } catch (const std::exception& error) {
    session_.ShowMessage(error.what());
    session_.Svc().system->EndProcess(1);
  }
}

void MainWindow::Form_KeyDown(int keyCode, int shift) {
  GameSession& session = session_;
  // The tables run in the same order in which SayKeys lists them.
  RunRows(session, kLogRow, keyCode, shift);
  // The turn is read once: a turn row whose action ends the turn does not bring kOtherTurnRows
  // into play for this key.
  if (session.Game().PlayerTurn) {
    RunRows(session, kPlayerTurnRows, keyCode, shift);
  } else {
    RunRows(session, kOtherTurnRows, keyCode, shift);
  }
  RunRows(session, kChatRow, keyCode, shift);
  // Read after the turn rows, so when Ctrl+Shift+F8 has just opened the prompt, CheatPromptKey
  // gets that same key.
  if (session.Game().CheatPromptActive) CheatPromptKey(session, keyCode, shift);
  RunRows(session, kAlwaysRows, keyCode, shift);
  RunRows(session, kComfortRows, keyCode, shift);
}

void MainWindow::Form_Unload() {
  GameSession& session = session_;
  // ExitProgram sets Exiting once its goodbye starts, so an unload during it does nothing.
  if (session.Game().Exiting) return;  // the exit already runs
  try {
    // The peer is told only while an online game runs.
    if (session.Game().OnlineGame && session.Game().GameRunning) SendToPeer(session, "disconnect");
    session.Sounds().StopSound("computerrun.ogg");
    // The stop sound plays only against the computer.
    if (!session.Game().OnlineGame) session.Sounds().PlaySound("computerstop.ogg");
    ExitProgram(session);
  } catch (const RuntimeError&) {
    ForcedDisconnection(session);
  }
}

}  // namespace gv
