// The difficulty choice: six machines of growing power for the computer to run on.

#include "game/GameSession.h"
#include "game/duel/OfflineStart.h"
#include "game/forms/GameForms.h"
#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"

namespace gv {

namespace {

// One row per difficulty button: the control's name, the caption shown on it, and the Difficulty
// that clicking it selects.
struct Level {
  const char* button;
  const char* caption;
  Difficulty level;
};

// The buttons appear on the form in this table's order, because MakeDifficultyForm appends one
// control per row in sequence.
constexpr Level kLevels[] = {
    {"Coward", "&Coward: 512KB RAM, 1MHZ processor", Difficulty::Coward},
    {"Beginner", "&Beginner: 64MB RAM, 220MHZ processor", Difficulty::Beginner},
    {"Intermediate", "&Intermediate: 512MB Ram, 400MHZ processor", Difficulty::Intermediate},
    {"Advanced", "&Advanced: 1.0GB RAM, single 1.5GHZ processor", Difficulty::Advanced},
    {"Expert", "&Expert: 2.0GB RAM, Dual-Core 1.5GHZ Processor", Difficulty::Expert},
    {"Impossible", "&Impossible - 40GB flash memory, QuadCore 4.0GHZ processor", Difficulty::Impossible},
};

// The level is stored in the game state before StartOfflineGame runs, so the new game starts at
// the chosen difficulty; the chooser is hidden and the main window shown first.
void PlayAt(GameSession& session, Difficulty level) {
  session.Game().Difficulty = level;
  HideForm(session, session.Forms().Difficulty);
  session.Window().Show();
  StartOfflineGame(session);
}

// Hides the game menu when the chooser loads. The ShowForm call does not run this handler again,
// because LoadForm marks the form loaded before calling onLoad.
void Form_Load(GameSession& session) {
  HideForm(session, session.Forms().GameOptions);
  ShowForm(session, session.Forms().Difficulty);
}

}  // namespace

Form MakeDifficultyForm(GameSession& session) {
  Form form{"Difficulty", "Choose your machine!"};
  for (const Level& level : kLevels) {
    form.controls.push_back(MakeControl(level.button, ControlKind::Button, level.caption,
                                        [&session, level = level.level] { PlayAt(session, level); }));
  }
  form.onLoad = [&session] { Form_Load(session); };
  // Closing the chooser ends the program, as closing the menu does.
  form.onUnload = [&session] { ExitProgram(session); };
  return form;
}

}  // namespace gv
