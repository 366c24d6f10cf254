#pragma once
// The game's dialog windows. Each is built once per run, with its handlers wired in.
#include "platform/Form.h"

namespace gv {

struct GameForms {
  Form GameOptions;  // the game menu
  Form Difficulty;   // "Choose your machine!"
  Form PlayerInfo;   // name and gender entry
};

GameForms& Forms();
// Builds every form afresh (a new run).
void CreateForms();

Form MakeGameOptionsForm();
Form MakeDifficultyForm();
Form MakePlayerInfoForm();

}  // namespace gv
