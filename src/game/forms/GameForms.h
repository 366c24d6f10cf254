#pragma once
// The game's dialog windows, built once per session with their handlers wired in.
#include "platform/Form.h"

namespace gv {

class GameSession;

Form MakeGameOptionsForm(GameSession& session);
Form MakeDifficultyForm(GameSession& session);
Form MakePlayerInfoForm(GameSession& session);

// Every handler of the form wrapped at the session's boundary.
Form FormAtBoundary(GameSession& session, Form form);

struct GameForms {
  // Builds the forms with every handler at the session's boundary.
  explicit GameForms(GameSession& session);

  Form GameOptions;  // the game menu
  Form Difficulty;   // "Choose your machine!"
  Form PlayerInfo;   // name and gender entry
};

// Forms load on first use (running their Form_Load), as windows do.
void LoadForm(GameSession& session, Form& form);
void ShowForm(GameSession& session, Form& form);
void HideForm(GameSession& session, Form& form);
// Closes the form for good: runs its Form_Unload.
void UnloadForm(GameSession& session, Form& form);

}  // namespace gv
