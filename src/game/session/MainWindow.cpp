#include "game/session/MainWindow.h"

#include <algorithm>
#include <cctype>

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

constexpr int kAnyShift = -1;

// One row of the key map: the key, the exact shift state it needs (or any), and what it does.
struct KeyRow {
  int key;
  int shift;
  bool (*condition)(GameSession&);
  void (*action)(GameSession&);
};

bool Always(GameSession&) {
  return true;
}
bool Offline(GameSession& session) {
  return !session.Game().OnlineGame;
}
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
  return session.Window().NoteTimer->Enabled() && session.Game().BonusActive;
}

void SaveCurrentName(GameSession& session) {
  SaveName(session, session.Game().Player.FullName, session.Game().Player.IsFemale ? "f" : "m");
}
void NextNote(GameSession& session) {
  SelectBonusNote(session, session.Game().BonusNoteIndex + 1);
}
void PreviousNote(GameSession& session) {
  SelectBonusNote(session, session.Game().BonusNoteIndex - 1);
}
void MusicQuieter(GameSession& session) {
  session.Sounds().MusicQuieter();
}
void MusicLouder(GameSession& session) {
  session.Sounds().MusicLouder();
}
void MarkNote(GameSession& session) {
  ToggleBonusMark(session, session.Game().BonusNoteIndex);
}

// Rows 2 to 13: tested only when it is the player's turn as the key arrives.
constexpr KeyRow kPlayerTurnRows[] = {
    {'1', kAnyShift, Always, FirePlayerGun},
    {'2', kAnyShift, Always, LashPlayerWhip},
    {'3', kAnyShift, Always, LoadPlayerGun},
    {'4', kAnyShift, Always, ShowPlayerStatus},
    {'5', kAnyShift, Always, CheckOpponentStatus},
    {'8', kAnyShift, Always, OpenSoundTaunts},
    {'9', kAnyShift, Always, ThrowPlayerBomb},
    {'6', kAnyShift, OfflineAndReady, SuperweaponAttack},
    {kVkF8, kShift | kCtrl, Offline, OpenCheatPrompt},
    {'S', kCtrl, Always, SaveCurrentName},
    {'R', kCtrl, Always, AlwaysRandomise},
    {'7', kAnyShift, Always, RestorePlayerHealth},
};

// Rows 14 and 15: tested only when it is not.
constexpr KeyRow kOtherTurnRows[] = {
    {'4', kAnyShift, Online, ShowPlayerStatus},
    {'5', kAnyShift, Online, CheckOpponentStatus},
};

// Rows 18 to 24, after the chat key and the cheat prompt's typing keys.
constexpr KeyRow kAlwaysRows[] = {
    {kVkPageDown, kAnyShift, Always, MusicQuieter}, {kVkPageUp, kAnyShift, Always, MusicLouder},
    {kVkEnter, kAnyShift, Running, ToggleMusic},    {kVkSpace, kAnyShift, Running, ToggleScreams},
    {kVkRight, kAnyShift, NotesLive, NextNote},     {kVkLeft, kAnyShift, NotesLive, PreviousNote},
    {kVkSpace, kAnyShift, NotesLive, MarkNote},
};

template <size_t N>
void RunRows(GameSession& session, const KeyRow (&rows)[N], int keyCode, int shift) {
  for (const KeyRow& row : rows) {
    if (row.key != keyCode) continue;
    if (row.shift != kAnyShift && row.shift != shift) continue;
    if (row.condition(session)) row.action(session);
  }
}

// Row 17: the cheat prompt's keys.
void CheatPromptKey(GameSession& session, int keyCode, int shift) {
  if (keyCode == kVkBackspace) return CheatBackspace(session);
  if (keyCode == kVkEnter) return ExecuteCheat(session);
  if (keyCode == kVkEscape) return CloseCheatPrompt(session, true);
  if (const auto character = CheatCharacter(keyCode, shift)) CheatType(session, *character);
}

}  // namespace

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
  const auto slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

void RefuseSecondInstance(GameSession& session) {
  session.ShowMessage(std::string("please note: there is already a copy of ") + kAppTitle +
                          " running on your system.\r\nplease close that down before opening this.",
                      "cannot run", MsgButtons::Ok, MsgIcon::Information);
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
  if (BaseName(session.Svc().system->ExecutableName()) != BaseName(kAppTitle)) RefuseWrongName(session);
  session.Svc().system->CreateMutex("GVGame");
  window.Show();
  window.WCTimer->SetInterval(1000);
  window.WRTimer->SetInterval(60000);
  window.WCTimer->SetEnabled(false);
  window.WRTimer->SetEnabled(false);
  session.Socket().CloseSck();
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
  RunRows(session, {{kVkBackspace, kAnyShift, Always, ToggleLog}}, keyCode, shift);
  if (session.Game().PlayerTurn) {
    RunRows(session, kPlayerTurnRows, keyCode, shift);
  } else {
    RunRows(session, kOtherTurnRows, keyCode, shift);
  }
  RunRows(session, {{'6', kAnyShift, OnlineAndRunning, OpenChat}}, keyCode, shift);
  if (session.Game().CheatPromptActive) CheatPromptKey(session, keyCode, shift);
  RunRows(session, kAlwaysRows, keyCode, shift);
}

void MainWindow::Form_Unload() {
  GameSession& session = session_;
  if (session.Game().Exiting) return;  // the exit already runs
  try {
    if (session.Game().OnlineGame && session.Game().GameRunning) SendToPeer(session, "disconnect");
    session.Sounds().StopSound("computerrun.ogg");
    if (!session.Game().OnlineGame) session.Sounds().PlaySound("computerstop.ogg");
    ExitProgram(session);
  } catch (const RuntimeError&) {
    ForcedDisconnection(session);
  }
}

}  // namespace gv
