// The name window: the player types a name and picks a gender before the first game.
#include <utility>

#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/names/NameEntry.h"
#include "game/names/NameText.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"

namespace gv {

namespace {

constexpr const char* kSurnamePunishment =
    "Next time kiddo, please enter a surname. As a punishment for your not entering a surname, the computer, "
    "who will be shooting off your character anyways, shall pick a random name for you! Muhahahahahahaha!";

// Only the space character is stripped. For example, "  Ann Lee " becomes "Ann Lee", and a text of
// spaces only becomes "".
std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // For " ab " the first kept index is 1 and the last is 2, so the call is substr(1, 2) and gives
  // "ab".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void RandomiseEmptyName(GameSession& session) {
  // The reference is taken before RandomName fills the record, so the reads below see the newly
  // drawn name and gender.
  const CombatantRecord& player = session.Game().Player;
  RandomName(session, session.Game().Player);
  const std::string gender = GenderWord(player.IsFemale);
  session.ShowMessage("your full name: " + player.FullName + ". your gender is " + gender + ".");
  LogEvent(session,
           "your name was randomised as " + player.FullName + ". Your gender is set to " + gender + ".");
  CompleteStartup(session);
}

void PunishMissingSurname(GameSession& session) {
  const CombatantRecord& player = session.Game().Player;
  session.ShowMessage(kSurnamePunishment);
  // The gender comes from the random draw; the gender box is not read on this path.
  RandomName(session, session.Game().Player);
  const std::string gender = GenderWord(player.IsFemale);
  session.ShowMessage("your full name: " + player.FullName + ". your character is " + gender + ".");
  LogEvent(session, "Oops! No surname entered! Punishments required! Your name is " + player.FullName +
                        ", and your gender is " + gender + ".");
  CompleteStartup(session);
}

void Form_Load(GameSession& session) {
  session.Window().Hide();
  ToggleLog(session);
  LogEvent(session, "Program loaded! Game about to start!");
  // Male is added first and Female second, so list index 0 means male and 1 means female, as
  // Submit_Click expects.
  auto& genders = session.Forms().PlayerInfo["GenderBox"].items;
  genders.push_back("Male");
  genders.push_back("Female");
}

void Submit_Click(GameSession& session) {
  Form& form = session.Forms().PlayerInfo;
  HideForm(session, form);
  const std::string name = TrimSpaces(form["NameBox"].text);
  // The trimmed name is written back into the box, so AskGender and the user see the same text
  // that was stored.
  form["NameBox"].text = name;
  // An empty name is replaced with a random name. A one-word name such as "Ann" has no space and
  // is punished with a random name. "Ann Lee" passes both checks.
  if (name.empty()) return RandomiseEmptyName(session);
  if (name.find(' ') == std::string::npos) return PunishMissingSurname(session);

  // The name is stored before the gender check, so the AskGender retry below keeps this name and
  // only asks for the gender again.
  SetPlayerName(session, name);
  const int chosen = form["GenderBox"].listIndex;
  // Any index other than the two items added in Form_Load, including no choice, shows an alert and
  // reopens the window with the name locked.
  if (chosen != 0 && chosen != 1) {
    session.ShowMessage("Please choose a gender.", "Alert", MsgButtons::Ok, MsgIcon::Information);
    return AskGender(session);
  }
  session.Game().Player.IsFemale = chosen == 1;
  const std::string gender = GenderWord(chosen == 1);
  LogEvent(session, "You entered your name as " + name + " and set your gender to " + gender + ".");
  session.ShowMessage("You have your name set to " + name + " and your gender set to " + gender + "!");
  CompleteStartup(session);
}

void Ccl_Click(GameSession& session) {
  // Unloading runs Form_Unload, so Exit ends the process at once.
  UnloadForm(session, session.Forms().PlayerInfo);
}

// Exit and closing the window both come here: the program ends at once, with nothing saved.
void Form_Unload(GameSession& session) {
  session.Svc().system->EndProcess(0);
}

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* caption;
  void (*onClick)(GameSession&);
};

// The controls are created in this order. A row with a null handler gets an empty onClick.
constexpr ControlRow kControls[] = {
    {"NamePrompt", ControlKind::Label, "Name:", nullptr},
    {"NameBox", ControlKind::TextBox, "", nullptr},
    {"GenderPrompt", ControlKind::Label, "Gender:", nullptr},
    {"GenderBox", ControlKind::DropDown, "", nullptr},
    {"Submit", ControlKind::Button, "&Submit", Submit_Click},
    {"Ccl", ControlKind::Button, "E&xit", Ccl_Click},
};

}  // namespace

Form MakePlayerInfoForm(GameSession& session) {
  Form form{"PlayerInfo", "Name and Gender:"};
  for (const ControlRow& row : kControls) {
    std::function<void()> onClick;
    // Only rows that have a handler get a click function; the others keep an empty std::function.
    if (row.onClick) onClick = [&session, handler = row.onClick] { handler(session); };
    form.controls.push_back(MakeControl(row.name, row.kind, row.caption, std::move(onClick)));
  }
  form.onLoad = [&session] { Form_Load(session); };
  form.onUnload = [&session] { Form_Unload(session); };
  return form;
}

}  // namespace gv
