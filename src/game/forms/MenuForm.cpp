// The game menu: online, offline or leave.
#include "game/session/Shutdown.h"
#include "game/session/MainWindow.h"
#include "game/session/Services.h"
#include "game/forms/GameForms.h"
#include "game/online/OnlineGame.h"

namespace gv {

namespace {

Control Button(const char* name, const char* caption, void (*onClick)()) {
  Control button;
  button.name = name;
  button.kind = ControlKind::Button;
  button.caption = caption;
  button.onClick = onClick;
  return button;
}

void OnGame_Click() {
  HideForm(Forms().GameOptions);
  Gorvane().Show();
  ShowOnlineMenu();
}

void OffGame_Click() {
  HideForm(Forms().GameOptions);
  ShowForm(Forms().Difficulty);
}

// Closing the menu is leaving the program.
void ExGame_Click() {
  UnloadForm(Forms().GameOptions);
}

}  // namespace

Form MakeGameOptionsForm() {
  Form form{"GameOptions", "Menu"};
  form.controls = {
      Button("OnGame", "Play o&nline", OnGame_Click),
      Button("OffGame", "Play o&ffline", OffGame_Click),
      Button("ExGame", "E&xit", ExGame_Click),
  };
  form.onLoad = [] { Gorvane().Hide(); };
  form.onUnload = ExitProgram;
  return form;
}

}  // namespace gv
