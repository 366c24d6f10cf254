// The name window: the player types a name and picks a gender before the first game.
#include <utility>

#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/forms/GameForms.h"
#include "game/names/NameEntry.h"
#include "rules/NameTables.h"
#include "game/names/NameText.h"

namespace gv {

namespace {

constexpr const char* kSurnamePunishment =
    "Next time kiddo, please enter a surname. As a punishment for your not entering a surname, the computer, "
    "who will be shooting off your character anyways, shall pick a random name for you! Muhahahahahahaha!";

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void RandomiseEmptyName() {
  const CombatantRecord& player = Game().Player;
  RandomName(Game().Player);
  const std::string gender = GenderWord(player.IsFemale);
  ShowMessage("your full name: " + player.FullName + ". your gender is " + gender + ".");
  LogEvent("your name was randomised as " + player.FullName + ". Your gender is set to " + gender + ".");
  CompleteStartup();
}

void PunishMissingSurname() {
  const CombatantRecord& player = Game().Player;
  ShowMessage(kSurnamePunishment);
  RandomName(Game().Player);
  const std::string gender = GenderWord(player.IsFemale);
  ShowMessage("your full name: " + player.FullName + ". your character is " + gender + ".");
  LogEvent("Oops! No surname entered! Punishments required! Your name is " + player.FullName +
           ", and your gender is " + gender + ".");
  CompleteStartup();
}

void Form_Load() {
  Gorvane().Hide();
  ToggleLog();
  LogEvent("Program loaded! Game about to start!");
  auto& genders = Forms().PlayerInfo["GenderBox"].items;
  genders.push_back("Male");
  genders.push_back("Female");
}

void Submit_Click() {
  Form& form = Forms().PlayerInfo;
  HideForm(form);
  const std::string name = TrimSpaces(form["NameBox"].text);
  form["NameBox"].text = name;
  if (name.empty()) return RandomiseEmptyName();
  if (name.find(' ') == std::string::npos) return PunishMissingSurname();

  SetPlayerName(name);
  const int chosen = form["GenderBox"].listIndex;
  if (chosen != 0 && chosen != 1) {
    ShowMessage("Please choose a gender.", "Alert", MsgButtons::Ok, MsgIcon::Information);
    return AskGender();
  }
  Game().Player.IsFemale = chosen == 1;
  const std::string gender = GenderWord(chosen == 1);
  LogEvent("You entered your name as " + name + " and set your gender to " + gender + ".");
  ShowMessage("You have your name set to " + name + " and your gender set to " + gender + "!");
  CompleteStartup();
}

void Ccl_Click() {
  UnloadForm(Forms().PlayerInfo);
}

// Exit and closing the window both come here: the program ends at once, with nothing saved.
void Form_Unload() {
  Svc().system->EndProcess(0);
}

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* caption;
  void (*onClick)();
};

constexpr ControlRow kControls[] = {
    {"NamePrompt", ControlKind::Label, "Name:", nullptr},
    {"NameBox", ControlKind::TextBox, "", nullptr},
    {"GenderPrompt", ControlKind::Label, "Gender:", nullptr},
    {"GenderBox", ControlKind::DropDown, "", nullptr},
    {"Submit", ControlKind::Button, "&Submit", Submit_Click},
    {"Ccl", ControlKind::Button, "E&xit", Ccl_Click},
};

}  // namespace

Form MakePlayerInfoForm() {
  Form form{"PlayerInfo", "Name and Gender:"};
  for (const ControlRow& row : kControls) {
    Control control;
    control.name = row.name;
    control.kind = row.kind;
    control.caption = row.caption;
    if (row.onClick) control.onClick = row.onClick;
    form.controls.push_back(std::move(control));
  }
  form.onLoad = Form_Load;
  form.onUnload = Form_Unload;
  return form;
}

}  // namespace gv
