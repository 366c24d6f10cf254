// The game menu: online, offline or leave.
#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/online/OnlineGame.h"
#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"

namespace gv {

namespace {

// Binds a plain function to the session, so each row below names only its handler.
Control Button(GameSession& session, const char* name, const char* caption, void (*onClick)(GameSession&)) {
  return MakeControl(name, ControlKind::Button, caption, [&session, onClick] { onClick(session); });
}

void OnGame_Click(GameSession& session) {
  HideForm(session, session.Forms().GameOptions);
  session.Window().Show();
  // The menu is hidden and the main window shown before the online menu opens.
  ShowOnlineMenu(session);
}

void OffGame_Click(GameSession& session) {
  HideForm(session, session.Forms().GameOptions);
  ShowForm(session, session.Forms().Difficulty);
}

// Closing the menu is leaving the program.
void ExGame_Click(GameSession& session) {
  UnloadForm(session, session.Forms().GameOptions);
}

}  // namespace

Form MakeGameOptionsForm(GameSession& session) {
  Form form{"GameOptions", "Menu"};
  form.controls = {
      Button(session, "OnGame", "Play o&nline", OnGame_Click),
      Button(session, "OffGame", "Play o&ffline", OffGame_Click),
      Button(session, "ExGame", "E&xit", ExGame_Click),
  };
  // Loading the menu hides the main window.
  form.onLoad = [&session] { session.Window().Hide(); };
  // Both the Exit button and closing the window reach this handler through UnloadForm, and both
  // end the program.
  form.onUnload = [&session] { ExitProgram(session); };
  return form;
}

}  // namespace gv
