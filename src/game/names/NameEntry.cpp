/*
 * Decides the player's name at startup from the first line of mn.dat. If the file has no usable
 * line, the name window opens. A coded random marker gives a random name and gender. A
 * "name:gender" line sets both, and falls back to asking the gender when the stored gender is not
 * m or f. Every finished path calls CompleteStartup, which hides the name window, sets up and
 * loads the sounds, and returns to the game menu.
 */
#include "game/names/NameEntry.h"

#include <optional>

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/forms/GameForms.h"
#include "game/names/NameText.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/FileHead.h"
#include "rules/NameCoding.h"
#include "rules/NameTables.h"

namespace gv {

namespace {

// A saved name is a few dozen bytes. A first line longer than this is not one, and reading stops
// there however large the file is.
constexpr size_t kMaxLineBytes = 64 * 1024;

// The first line of the file without its line end, or nothing when the file cannot be read or
// holds no text line: too long a line, or a NUL byte (binary content; no coded name has one).
std::optional<std::string> ReadFirstLine(const std::filesystem::path& path) {
  const std::optional<std::string> head = ReadFileHead(path, kMaxLineBytes);
  if (!head) return std::nullopt;
  // With no line end, find_first_of returns npos and the whole head becomes the line.
  std::string line = head->substr(0, head->find_first_of("\r\n"));
  if (line.size() > kMaxLineBytes || line.find('\0') != std::string::npos) return std::nullopt;
  return line;
}

// Folds only A–Z, independently of the locale.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void StartWithRandomName(GameSession& session) {
  CombatantRecord& player = session.Game().Player;
  RandomName(session, player);
  session.ShowMessage(
      "Your name for this game: " + player.FullName + ". Your gender is " + GenderWord(player.IsFemale) + ".",
      "Starting game.", MsgButtons::Ok, MsgIcon::Information);
  CompleteStartup(session);
}

// StartupName calls this only for a line that holds ':', so parts has at least two pieces. Further
// pieces are ignored: for "X:Y:Z" the name is Decode("X") and the gender is Decode("Y").
void StartWithSavedName(GameSession& session, const std::string& line) {
  const std::vector<std::string> parts = SplitAt(line, ':');
  SetPlayerName(session, Decode(parts[0]));
  const std::string gender = Decode(parts[1]);
  // Only the first letter counts, in either case: a decoded "Female" or "f" gives 'f'. An empty or
  // other gender leads to AskGender, with the name already set.
  const char letter = gender.empty() ? '\0' : LowerAscii(gender.front());
  if (letter != 'm' && letter != 'f') return AskGender(session);

  CombatantRecord& player = session.Game().Player;
  player.IsFemale = letter == 'f';
  session.ShowMessage(
      "Your full name is " + player.FullName + ". Your gender is " + GenderWord(player.IsFemale) + ".",
      "Starting game.", MsgButtons::Ok, MsgIcon::Information);
  CompleteStartup(session);
}

}  // namespace

std::filesystem::path NameFilePath(GameSession& session) {
  return std::filesystem::path(session.Svc().system->ProgramFolder()) / "mn.dat";
}

// Pieces between adjacent separators are kept as empty strings. For example, "a::b" gives "a", "",
// "b", and an empty text gives one empty piece.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

void SetPlayerName(GameSession& session, const std::string& fullName) {
  const std::vector<std::string> words = SplitAt(fullName, ' ');
  CombatantRecord& player = session.Game().Player;
  player.FullName = fullName;
  // SplitAt always returns at least one piece, so front and back exist. A one-word name such as
  // "Ann" makes both the first name and the surname "Ann".
  player.FirstName = words.front();
  player.Surname = words.back();
}

const char* GenderWord(bool isFemale) {
  return isFemale ? "female" : "male";
}

void RandomName(GameSession& session, CombatantRecord& record) {
  RandomName(*session.Svc().random, session.Names(), record);
}

void StartupName(GameSession& session) {
  const std::optional<std::string> line = ReadFirstLine(NameFilePath(session));
  if (!line || line->empty()) return ShowForm(session, session.Forms().PlayerInfo);
  // The random marker is checked before the ':' test, so a coded marker line never reaches
  // StartWithSavedName.
  if (Decode(*line) == kRandomMarker) return StartWithRandomName(session);
  if (line->find(':') == std::string::npos) return ShowForm(session, session.Forms().PlayerInfo);
  StartWithSavedName(session, *line);
}

void CompleteStartup(GameSession& session) {
  HideForm(session, session.Forms().PlayerInfo);
  session.Window().Show();
  session.Sounds().AudioSetup();
  session.Window().SetCaption("Gorvane!");
  ComputerRemark(session, RemarkSituation::SoundsLoaded);
  session.Sounds().LoadAllSounds();
  // GameRunning is cleared before the menu shows, so the menu opens with no game in progress.
  session.Game().GameRunning = false;
  session.Window().Hide();
  ShowForm(session, session.Forms().GameOptions);
}

void AskGender(GameSession& session) {
  Form& form = session.Forms().PlayerInfo;
  // Loading first runs Form_Load on first use, which fills the gender list before the name box is
  // filled and locked.
  LoadForm(session, form);
  form["NameBox"].text = session.Game().Player.FullName;
  form["NameBox"].locked = true;
  // An already visible window only needs the shell told of the change; otherwise it is shown.
  if (form.visible) return session.Svc().shell->FormChanged(form);
  ShowForm(session, form);
}

}  // namespace gv
