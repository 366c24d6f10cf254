#pragma once
// The main window: the game's one permanent window. It owns the four timers, the socket and the
// audio player, and every key press of the game arrives at its key-down handler.
#include <memory>
#include <string>

#include "game/sound/AudioPlayer.h"
#include "game/online/NetSocket.h"
#include "platform/MessageLoop.h"

namespace gv {

class MainWindow {
 public:
  MainWindow();

  std::unique_ptr<Timer> WCTimer;
  std::unique_ptr<Timer> WRTimer;
  std::unique_ptr<Timer> SuspenseTimer;
  std::unique_ptr<Timer> NoteTimer;
  CNetSocket TCP;
  AudioPlayer& Audio();  // created on first use

  void Form_Load();
  void Form_KeyDown(int keyCode, int shift);
  void Form_Unload();

  void Show();
  void Hide();
  void SetCaption(const std::string& caption);

 private:
  std::unique_ptr<AudioPlayer> audio_;
};

// The main window of this run, created on first use.
MainWindow& Gorvane();
// Replaces the main window by a fresh one (a new run, as tests start one).
void CreateMainWindow();
// Closes the main window object for good (its timers go with it).
void DestroyMainWindow();

// The application's title, as boxes and checks use it.
inline constexpr const char* kAppTitle = "Gorvane";

}  // namespace gv
