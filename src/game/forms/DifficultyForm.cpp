// The difficulty choice: six machines of growing power for the computer to run on.
#include <cstdint>

#include "game/session/Shutdown.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/session/Services.h"
#include "game/forms/GameForms.h"

namespace gv {

namespace {

struct Level {
  const char* button;
  const char* caption;
  int32_t difficulty;
};

constexpr Level kLevels[] = {
    {"Coward", "&Coward: 512KB RAM, 1MHZ processor", 1},
    {"Beginner", "&Beginner: 64MB RAM, 220MHZ processor", 2},
    {"Intermediate", "&Intermediate: 512MB Ram, 400MHZ processor", 3},
    {"Advanced", "&Advanced: 1.0GB RAM, single 1.5GHZ processor", 4},
    {"Expert", "&Expert: 2.0GB RAM, Dual-Core 1.5GHZ Processor", 5},
    {"Impossible", "&Impossible - 40GB flash memory, QuadCore 4.0GHZ processor", 6},
};

void PlayAt(int32_t difficulty) {
  Game().Difficulty = difficulty;
  HideForm(Forms().Difficulty);
  Gorvane().Show();
  StartOfflineGame();
}

void Form_Load() {
  HideForm(Forms().GameOptions);
  ShowForm(Forms().Difficulty);
}

}  // namespace

Form MakeDifficultyForm() {
  Form form{"Difficulty", "Choose your machine!"};
  for (const Level& level : kLevels) {
    Control button;
    button.name = level.button;
    button.kind = ControlKind::Button;
    button.caption = level.caption;
    button.onClick = [difficulty = level.difficulty] { PlayAt(difficulty); };
    form.controls.push_back(button);
  }
  form.onLoad = Form_Load;
  form.onUnload = ExitProgram;
  return form;
}

}  // namespace gv
