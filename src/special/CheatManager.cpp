/*
 * Gives cheats.txt as a one-time reward and runs the cheat prompt that the file unlocks.
 * AwardCheatsFile writes BuildCheatsText into the program folder once the player's points reach
 * kCheatsFilePoints, at any difficulty other than 1 or 2 and only if no file is there yet.
 * OpenCheatPrompt opens only when the file reads back intact against freshly built text and the
 * difficulty is not 6; it takes the turn from the player. CheatType and CheatBackspace edit
 * Game().CheatInput while speaking each character, and ExecuteCheat parses it into never-miss, a
 * change to one count of one side, or a rejection. Every outcome ends in CloseCheatPrompt, which
 * clears the input and gives the turn back.
 */
#include "special/CheatManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "audio/AudioManagement.h"
#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/PlayerData.h"
#include "core/Services.h"
#include "core/StatManager.h"

namespace gv {

namespace {

std::filesystem::path CheatsFilePath() {
  return std::filesystem::path(Svc().system->ProgramFolder()) / "cheats.txt";
}

// Writes beside the final name and swaps it in, so that no half-written file is ever left behind.
bool WriteCheatsFile(const std::string& text) {
  const std::filesystem::path path = CheatsFilePath();
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  // The text is followed by CR LF, so an intact file is text.size() + 2 bytes long, which is the
  // limit OpenCheatPrompt reads up to.
  file << text << "\r\n";
  file.flush();
  file.close();
  std::error_code error;
  // The rename happens only if every write and the close succeeded; on any failure the temporary
  // file is removed and false returned.
  if (file) std::filesystem::rename(temporary, path, error);
  if (!file || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

// The file's bytes, read no further than an intact file could reach; none when it cannot be read.
std::optional<std::string> ReadCheatsFile(size_t limit) {
  std::ifstream file(CheatsFilePath(), std::ios::binary);
  if (!file) return std::nullopt;
  // One byte past the limit is read so that a longer file comes back longer than an intact one
  // rather than cut to the right size. Example: with text of 20 bytes the limit is 22 and the
  // buffer 23; a 30-byte file returns 23 bytes.
  std::string contents(limit + 1, '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Only bad() is a failure: a file shorter than the buffer sets eof and fail, and gcount trims to
  // what was read.
  if (file.bad()) return std::nullopt;
  contents.resize(static_cast<size_t>(file.gcount()));
  return contents;
}

void Speak(const std::string& character) {
  const std::optional<SpokenCharacter> spoken = SpokenFor(character);
  if (!spoken) return;
  // Characters SpokenFor has no sound for are left to the Announce in CheatType.
  Gorvane().Audio().SoundPlay(spoken->letter ? LetterSound(spoken->number) : DigitSound(spoken->number));
}

// How the front end echoes a character: a space is said by name.
std::string Spelled(const std::string& character) {
  return character == " " ? "space" : character;
}

// A reference into the chosen side's record, so ApplyCheat writes the new count straight into the
// game state; Bullets, and any kind not listed, lands on Bullets.
int32_t& CountFor(CheatKind kind, bool forMe) {
  CombatantRecord& side = forMe ? Game().Player : Game().Opponent;
  switch (kind) {
    case CheatKind::Health:
      return side.Health;
    case CheatKind::Bombs:
      return side.Bombs;
    case CheatKind::Restores:
      return side.Restores;
    case CheatKind::Bullets:
      break;
  }
  return side.Bullets;
}

void HoldHealthAt100() {
  // Runs after every cheat that leaves health above 0, so neither side keeps more than 100.
  for (CombatantRecord* side : {&Game().Player, &Game().Opponent}) side->Health = std::min(side->Health, 100);
}

void Accept() {
  PlaySound("select.ogg");
  CloseCheatPrompt(false);
}

}  // namespace

void AwardCheatsFile() {
  const GameState& game = Game();
  if (game.Difficulty == 1 || game.Difficulty == 2) return;
  // The reward is given once: a file already there, readable or not, is never replaced.
  std::error_code error;
  // An error while checking counts as a file being there, so nothing is written.
  if (std::filesystem::exists(CheatsFilePath(), error) || error) return;
  if (game.Player.Points < kCheatsFilePoints) return;
  // On failure only stderr is told, and since no file exists a later call tries again.
  if (!WriteCheatsFile(BuildCheatsText())) {
    std::cerr << "gorvane: could not write " << CheatsFilePath().string() << "\n";
    return;
  }
  ShowMessage("congratulations! you now have a cheats.txt file in the application's directory.");
  LogEvent("Well, OK, so I suppose you got cheats. Uh-oh...");
}

void OpenCheatPrompt() {
  GameState& game = Game();
  const std::string text = BuildCheatsText();
  const std::optional<std::string> contents = ReadCheatsFile(text.size() + 2);
  if (!contents || !IsIntactCheatsFile(*contents, text)) {
    LogEvent("You tried to access cheats, but the cheat file doesn't exist.");
    return;
  }
  if (game.Difficulty == 6) {
    LogEvent("You tried to access cheats, but the impossible level isn't for cheat fans.");
    return;
  }
  PlaySound("enterch.ogg");
  // The player's turn stays off while the prompt is open; CloseCheatPrompt turns it back on.
  game.PlayerTurn = false;
  game.CheatPromptActive = true;
  game.CheatInput.clear();
  LogEvent("Well well well! You enter the cheat prompt!");
  Announce("Cheat prompt: type a code, Enter runs it, Escape leaves.");
}

void CheatType(const std::string& ch) {
  // Only the first character of ch is typed; nothing happens when there is none.
  const std::string character = FirstCharacter(ch);
  if (character.empty()) return;
  PlaySound("type.ogg");
  StopLettersAndNumbers();
  Speak(character);
  Game().CheatInput += character;
  Announce(Spelled(character));
}

void CheatBackspace() {
  std::string& input = Game().CheatInput;
  if (input.empty()) return;
  const std::string kept = WithoutLastCharacter(input);
  // removed is exactly what WithoutLastCharacter dropped, so the character spoken and announced is
  // the one taken off.
  const std::string removed = input.substr(kept.size());
  input = kept;
  PlaySound("type.ogg");
  Speak(removed);
  Announce("Deleted " + Spelled(removed) + ".");
}

void ExecuteCheat() {
  GameState& game = Game();
  const ParsedCheat cheat = ParseCheat(game.CheatInput);
  switch (cheat.result) {
    case ParsedCheat::Result::NeverMiss:
      LogEvent(
          "Awwwe! You wanna go neck for neck? You never want any missing! That can very easily be arranged!");
      game.NeverMiss = true;
      return Accept();
    case ParsedCheat::Result::Apply:
      return ApplyCheat(cheat.amount, cheat.kind, cheat.forMe);
    // Logged first, then handled like any unknown code.
    case ParsedCheat::Result::TooGreedy:
      LogEvent(
          "Man, you're too greedy for your own good! If I hadn't stopped this your game would've got a nice "
          "runtime error overflow!");
      return UnknownCheat();
    case ParsedCheat::Result::Unknown:
      return UnknownCheat();
  }
}

void ApplyCheat(int32_t amount, CheatKind kind, bool forMe) {
  const CheatEffect& effect = CheatEffectFor(kind, forMe);
  int32_t& count = CountFor(kind, forMe);
  // logsFirst puts the log line before the change; otherwise it is logged only after a change that
  // was allowed.
  if (effect.logsFirst) LogEvent(effect.logLine);
  const std::optional<int32_t> changed = CheatedCount(count, amount, effect.unlimitedBecomesAmount);
  // A refused change leaves the count as it was and ends like an unknown code.
  if (!changed) {
    LogEvent("Hold on, hold on! Not so fast! I ain't givin' it all to ya!");
    return UnknownCheat();
  }
  count = *changed;
  if (!effect.logsFirst) LogEvent(effect.logLine);
  if (kind == CheatKind::Health && count < 1) {
    // A side taken to 0 or below ends the duel; the prompt closes first, and the game end takes
    // the turn away again.
    Accept();
    return forMe ? CheckPlayerHealth() : PlayerWins();
  }
  // A change to the player's own health that leaves it at 1 or more is still passed to
  // CheckPlayerHealth.
  if (kind == CheatKind::Health && forMe) CheckPlayerHealth();
  HoldHealthAt100();
  Accept();
}

void UnknownCheat() {
  PlaySound("error.ogg");
  LogEvent("Oops, looks like ya don't got anythin'!");
  CloseCheatPrompt(false);
}

void CloseCheatPrompt(bool announce) {
  GameState& game = Game();
  // Only a close the player asks for plays the exit sound; Accept and UnknownCheat pass false.
  if (announce) {
    PlaySound("exitch.ogg");
    LogEvent("Awwwe! You don't want to cheat any more? You sure?");
  }
  game.CheatInput.clear();
  game.CheatPromptActive = false;
  game.PlayerTurn = true;
  Announce("Cheat prompt closed.");
}

}  // namespace gv
