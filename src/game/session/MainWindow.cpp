#include "game/session/MainWindow.h"

#include <algorithm>
#include <cctype>

#include "game/sound/GameSounds.h"
#include "game/session/Shutdown.h"
#include "game/session/GameState.h"
#include "game/session/KeyMap.h"
#include "game/duel/PlayerMoves.h"
#include "rules/RuntimeError.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/names/NameEntry.h"
#include "rules/NameTables.h"
#include "game/online/OnlineGame.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/ComputerOpponent.h"
#include "platform/VirtualKeys.h"
#include "game/special/BonusRound.h"
#include "game/special/CheatPrompt.h"
#include "game/special/Superweapon.h"

namespace gv {

namespace {

std::unique_ptr<MainWindow>& Current() {
  static std::unique_ptr<MainWindow> window;
  return window;
}

constexpr int kAnyShift = -1;

// One row of the key map: the key, the exact shift state it needs (or any), and what it does.
struct KeyRow {
  int key;
  int shift;
  bool (*condition)();
  void (*action)();
};

bool Always() {
  return true;
}
bool Offline() {
  return !Game().OnlineGame;
}
bool OfflineAndReady() {
  return !Game().OnlineGame && Game().SuperweaponReady;
}
bool Online() {
  return Game().OnlineGame;
}
bool OnlineAndRunning() {
  return Game().OnlineGame && Game().GameRunning;
}
bool Running() {
  return Game().GameRunning;
}
bool NotesLive() {
  return Gorvane().NoteTimer->Enabled() && Game().BonusActive;
}

void SaveCurrentName() {
  SaveName(Game().Player.FullName, Game().Player.IsFemale ? "f" : "m");
}
void NextNote() {
  SelectBonusNote(Game().BonusNoteIndex + 1);
}
void PreviousNote() {
  SelectBonusNote(Game().BonusNoteIndex - 1);
}
void MarkNote() {
  ToggleBonusMark(Game().BonusNoteIndex);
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
void RunRows(const KeyRow (&rows)[N], int keyCode, int shift) {
  for (const KeyRow& row : rows) {
    if (row.key != keyCode) continue;
    if (row.shift != kAnyShift && row.shift != shift) continue;
    if (row.condition()) row.action();
  }
}

// Row 17: the cheat prompt's keys.
void CheatPromptKey(int keyCode, int shift) {
  if (keyCode == kVkBackspace) return CheatBackspace();
  if (keyCode == kVkEnter) return ExecuteCheat();
  if (keyCode == kVkEscape) return CloseCheatPrompt(true);
  if (const auto character = CheatCharacter(keyCode, shift)) CheatType(*character);
}

struct TypingKey {
  int key;
  const char* plain;
  const char* shifted;
};

constexpr TypingKey kTypingKeys[] = {
    {'0', "0", ")"}, {'1', "1", "!"},        {'2', "2", "\""}, {'3', "3", "\xC2\xA3"}, {'4', "4", "$"},
    {'5', "5", "%"}, {'6', "6", "^"},        {'7', "7", "&"},  {'8', "8", "*"},        {'9', "9", "("},
    {' ', " ", " "}, {189, "-", "_"},        {190, ".", ">"},  {188, ",", "<"},        {191, "/", "?"},
    {186, ";", ":"}, {192, "'", "@"},        {219, "[", "{"},  {221, "]", "}"},        {222, "#", "~"},
    {187, "=", "+"}, {223, "`", "\xC2\xAC"}, {220, "\\", "|"},
};

}  // namespace

std::optional<std::string> CheatCharacter(int keyCode, int shift) {
  if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(std::tolower(keyCode)));
  for (const TypingKey& typing : kTypingKeys) {
    if (typing.key == keyCode) return shift == kShift ? typing.shifted : typing.plain;
  }
  return std::nullopt;
}

MainWindow::MainWindow()
    : WCTimer(Svc().loop->CreateTimer(WCTimer_Timer)),
      WRTimer(Svc().loop->CreateTimer(WRTimer_Timer)),
      SuspenseTimer(Svc().loop->CreateTimer(SuspenseTimer_Timer)),
      NoteTimer(Svc().loop->CreateTimer(NoteTimer_Timer)) {}

AudioPlayer& MainWindow::Audio() {
  if (!audio_) audio_ = std::make_unique<AudioPlayer>(*Svc().audio, Svc().midi, Svc().beeper);
  return *audio_;
}

void MainWindow::Show() {
  Svc().shell->SetMainWindowVisible(true);
}
void MainWindow::Hide() {
  Svc().shell->SetMainWindowVisible(false);
}
void MainWindow::SetCaption(const std::string& caption) {
  Svc().shell->SetMainWindowCaption(caption);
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

void RefuseSecondInstance() {
  ShowMessage(std::string("please note: there is already a copy of ") + kAppTitle +
                  " running on your system.\r\nplease close that down before opening this.",
              "cannot run", MsgButtons::Ok, MsgIcon::Information);
  Svc().system->EndProcess(0);
}

void RefuseWrongName() {
  ShowMessage(std::string("please note! application must be called ") + kAppTitle + ".exe to run.");
  Svc().system->EndProcess(0);
}

void StartUp(MainWindow& window) {
  HourOfDayRemark();
  ComputerRemark(kRemarkProgramStart);
  Svc().system->ChangeToProgramFolder();
  if (Svc().system->AnotherInstanceRunning()) RefuseSecondInstance();
  if (BaseName(Svc().system->ExecutableName()) != BaseName(kAppTitle)) RefuseWrongName();
  Svc().system->CreateMutex("GVGame");
  window.Show();
  window.WCTimer->SetInterval(1000);
  window.WRTimer->SetInterval(60000);
  window.WCTimer->SetEnabled(false);
  window.WRTimer->SetEnabled(false);
  window.TCP = CNetSocket{};
  LoadNameTables();
  StartupName();
}

}  // namespace

void MainWindow::Form_Load() {
  try {
    StartUp(*this);
  } catch (const std::exception& error) {
    ShowMessage(error.what());
    Svc().system->EndProcess(1);
  }
}

void MainWindow::Form_KeyDown(int keyCode, int shift) {
  RunRows({{kVkBackspace, kAnyShift, Always, ToggleLog}}, keyCode, shift);
  if (Game().PlayerTurn) {
    RunRows(kPlayerTurnRows, keyCode, shift);
  } else {
    RunRows(kOtherTurnRows, keyCode, shift);
  }
  RunRows({{'6', kAnyShift, OnlineAndRunning, OpenChat}}, keyCode, shift);
  if (Game().CheatPromptActive) CheatPromptKey(keyCode, shift);
  RunRows(kAlwaysRows, keyCode, shift);
}

void MainWindow::Form_Unload() {
  try {
    if (Game().OnlineGame && Game().GameRunning) SendToPeer("disconnect");
    StopSound("computerrun.ogg");
    if (!Game().OnlineGame) PlaySound("computerstop.ogg");
    ExitProgram();
  } catch (const RuntimeError&) {
    ForcedDisconnection();
  }
}

MainWindow& Gorvane() {
  if (!Current()) CreateMainWindow();
  return *Current();
}

void CreateMainWindow() {
  Current() = std::make_unique<MainWindow>();
  Svc().shell->SetKeyHandler([](int keyCode, int shift) { Gorvane().Form_KeyDown(keyCode, shift); });
  Svc().shell->SetCloseHandler([] { Gorvane().Form_Unload(); });
}

void DestroyMainWindow() {
  Current().reset();
}

}  // namespace gv
