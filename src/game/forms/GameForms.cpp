#include "game/forms/GameForms.h"

#include <memory>

namespace gv {

namespace {
std::unique_ptr<GameForms>& Current() {
  static std::unique_ptr<GameForms> forms;
  return forms;
}
}  // namespace

GameForms& Forms() {
  if (!Current()) CreateForms();
  return *Current();
}

void CreateForms() {
  Current() = std::make_unique<GameForms>(
      GameForms{MakeGameOptionsForm(), MakeDifficultyForm(), MakePlayerInfoForm()});
}

}  // namespace gv
