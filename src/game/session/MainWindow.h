#pragma once
// The main window: the game's one permanent window. It owns the four timers, and every key press
// of the game arrives at its key-down handler.
#include <memory>
#include <string>

#include "platform/MessageLoop.h"

namespace gv {

class GameSession;

class MainWindow {
 public:
  explicit MainWindow(GameSession& session);

  std::unique_ptr<Timer> WCTimer;
  std::unique_ptr<Timer> WRTimer;
  std::unique_ptr<Timer> SuspenseTimer;
  std::unique_ptr<Timer> NoteTimer;

  void Form_Load();
  void Form_KeyDown(int keyCode, int shift);
  void Form_Unload();

  void Show();
  void Hide();
  void SetCaption(const std::string& caption);

 private:
  GameSession& session_;
};

// The application's title, as boxes and checks use it.
inline constexpr const char* kAppTitle = "Gorvane";

}  // namespace gv
