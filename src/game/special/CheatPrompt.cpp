/*
 * Gives the player a cheats.txt file once, then lets an intact copy of it open a typed prompt.
 * AwardCheatsFile writes the file from BuildCheatsText. OpenCheatPrompt checks that file, sets
 * CheatPromptActive and takes the turn away. CheatType and CheatBackspace edit
 * GameState::CheatInput, each with a sound, a spoken echo and an announcement. ExecuteCheat parses
 * the input and sets NeverMiss, applies a count through ApplyCheat, or rejects it through
 * UnknownCheat. Each of these endings reaches CloseCheatPrompt, which empties the input, clears
 * the flag and gives the turn back.
 */
#include "game/special/CheatPrompt.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "game/GameSession.h"
#include "game/duel/GameEnd.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/EventLog.h"
#include "game/sound/GameSounds.h"
#include "platform/UkKeyboard.h"
#include "rules/FileHead.h"

namespace gv {

namespace {

// The award and the prompt both use this path, so the file that is written is the one that unlocks
// the prompt.
std::filesystem::path CheatsFilePath(GameSession& session) {
  return std::filesystem::path(session.Svc().system->ProgramFolder()) / "cheats.txt";
}

// Characters that SpokenFor does not recognise are typed but not spoken.
void Speak(GameSession& session, const std::string& character) {
  const std::optional<SpokenCharacter> spoken = SpokenFor(character);
  if (!spoken) return;
  GameSounds& sounds = session.Sounds();
  sounds.Audio().SoundPlay(spoken->letter ? sounds.LetterSound(spoken->number)
                                          : sounds.DigitSound(spoken->number));
}

// How the front end echoes a character: a space is said by name.
std::string Spelled(const std::string& character) {
  return character == " " ? "space" : character;
}

// Returns a reference into the chosen side's record, so ApplyCheat changes the game state by
// writing through it. Bullets is returned both for its own case and for any other value of kind.
int32_t& CountFor(GameState& game, CheatKind kind, bool forMe) {
  CombatantRecord& side = forMe ? game.Player : game.Opponent;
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

// Runs after every applied cheat that leaves health above 0, so a side at 130 ends at 100.
void HoldHealthAt100(GameState& game) {
  for (CombatantRecord* side : {&game.Player, &game.Opponent}) side->Health = std::min(side->Health, 100);
}

// Closes without the exit sound and the log line that CloseCheatPrompt gives when asked to
// announce.
void Accept(GameSession& session) {
  session.Sounds().PlaySound("select.ogg");
  CloseCheatPrompt(session, false);
}

}  // namespace

// A run on Coward or Beginner difficulty never earns the file. For any other difficulty, the check
// that the file is absent comes before the points check.
void AwardCheatsFile(GameSession& session) {
  const GameState& game = session.Game();
  if (game.Difficulty == Difficulty::Coward || game.Difficulty == Difficulty::Beginner) return;
  // The reward is given once: a file already there, readable or not, is never replaced.
  const std::filesystem::path path = CheatsFilePath(session);
  std::error_code error;
  // When existence cannot be determined, the code treats the file as present.
  if (std::filesystem::exists(path, error) || error) return;
  if (game.Player.Points < kCheatsFilePoints) return;
  // A failed write is reported only on stderr; the player gets no message or log line.
  if (!session.Svc().system->ReplaceFile(path.string(), BuildCheatsText() + "\r\n")) {
    std::cerr << "gorvane: could not write " << path.string() << "\n";
    return;
  }
  session.ShowMessage("congratulations! you now have a cheats.txt file in the application's directory.");
  LogEvent(session, "Well, OK, so I suppose you got cheats. Uh-oh...");
}

void OpenCheatPrompt(GameSession& session) {
  GameState& game = session.Game();
  const std::string text = BuildCheatsText();
  // Reads only text.size() + 2 bytes: room for the text plus the CRLF that the award appends.
  const std::optional<std::string> contents = ReadFileHead(CheatsFilePath(session), text.size() + 2);
  // The file check comes first, so a missing or altered file is reported even on Impossible.
  if (!contents || !IsIntactCheatsFile(*contents, text)) {
    LogEvent(session, "You tried to access cheats, but the cheat file doesn't exist.");
    return;
  }
  if (game.Difficulty == Difficulty::Impossible) {
    LogEvent(session, "You tried to access cheats, but the impossible level isn't for cheat fans.");
    return;
  }
  session.Sounds().PlaySound("enterch.ogg");
  // While the prompt is open, the player has no turn; CloseCheatPrompt gives it back.
  game.PlayerTurn = false;
  game.CheatPromptActive = true;
  game.CheatInput.clear();
  LogEvent(session, "Well well well! You enter the cheat prompt!");
  session.Svc().shell->Announce("Cheat prompt: type a code, Enter runs it, Escape leaves.");
}

void CheatType(GameSession& session, const std::string& ch) {
  // Only the first character of ch is typed, so an empty ch does nothing.
  const std::string character = FirstCharacter(ch);
  if (character.empty()) return;
  session.Sounds().PlaySound("type.ogg");
  // Cuts off any letter or digit still being spoken, so fast typing does not overlap the echoes.
  session.Sounds().StopLettersAndNumbers();
  Speak(session, character);
  session.Game().CheatInput += character;
  session.Svc().shell->Announce(Spelled(character));
}

void CheatBackspace(GameSession& session) {
  std::string& input = session.Game().CheatInput;
  if (input.empty()) return;
  const std::string kept = WithoutLastCharacter(input);
  // The removed text is everything past the kept prefix, so it is spoken and announced as one unit
  // however many bytes were dropped.
  const std::string removed = input.substr(kept.size());
  input = kept;
  session.Sounds().PlaySound("type.ogg");
  Speak(session, removed);
  session.Svc().shell->Announce("Deleted " + Spelled(removed) + ".");
}

void ExecuteCheat(GameSession& session) {
  const ParsedCheat cheat = ParseCheat(session.Game().CheatInput);
  switch (cheat.result) {
    case ParsedCheat::Result::NeverMiss:
      LogEvent(session,
               "Awwwe! You wanna go neck for neck? You never want any missing! That can very easily be "
               "arranged!");
      session.Game().NeverMiss = true;
      return Accept(session);
    case ParsedCheat::Result::Apply:
      return ApplyCheat(session, cheat.amount, cheat.kind, cheat.forMe);
    // An overflowing request logs its own line, then takes the same path as an unknown code.
    case ParsedCheat::Result::TooGreedy:
      LogEvent(session,
               "Man, you're too greedy for your own good! If I hadn't stopped this your game would've got a "
               "nice runtime error overflow!");
      return UnknownCheat(session);
    case ParsedCheat::Result::Unknown:
      return UnknownCheat(session);
  }
}

void ApplyCheat(GameSession& session, int32_t amount, CheatKind kind, bool forMe) {
  const CheatEffect& effect = CheatEffectFor(kind, forMe);
  int32_t& count = CountFor(session.Game(), kind, forMe);
  // The effect's logsFirst decides whether its line comes before or after the change.
  if (effect.logsFirst) LogEvent(session, effect.logLine);
  const std::optional<int32_t> changed = CheatedCount(count, amount, effect.unlimitedBecomesAmount);
  // When CheatedCount gives no value, the count is left as it was and the prompt closes as for an
  // unknown code.
  if (!changed) {
    LogEvent(session, "Hold on, hold on! Not so fast! I ain't givin' it all to ya!");
    return UnknownCheat(session);
  }
  count = *changed;
  if (!effect.logsFirst) LogEvent(session, effect.logLine);
  if (kind == CheatKind::Health && count < 1) {
    // A side taken to 0 or below ends the duel; the prompt closes first, and the game end takes
    // the turn away again.
    Accept(session);
    return forMe ? CheckPlayerHealth(session) : PlayerWins(session);
  }
  // A player whose health is still 1 or more is checked before the cap at 100.
  if (kind == CheatKind::Health && forMe) CheckPlayerHealth(session);
  HoldHealthAt100(session.Game());
  Accept(session);
}

void UnknownCheat(GameSession& session) {
  session.Sounds().PlaySound("error.ogg");
  LogEvent(session, "Oops, looks like ya don't got anythin'!");
  CloseCheatPrompt(session, false);
}

// Every caller in this file passes false, so the exit sound and log line come only from a caller
// that passes true.
void CloseCheatPrompt(GameSession& session, bool announce) {
  GameState& game = session.Game();
  if (announce) {
    session.Sounds().PlaySound("exitch.ogg");
    LogEvent(session, "Awwwe! You don't want to cheat any more? You sure?");
  }
  game.CheatInput.clear();
  game.CheatPromptActive = false;
  game.PlayerTurn = true;
  session.Svc().shell->Announce("Cheat prompt closed.");
}

std::optional<std::string> CheatCharacter(int keyCode, int shift) {
  // Letter key codes become lower case whatever shift says: 'Q' gives "q". Other keys go to
  // UkCharacterOf.
  if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(keyCode - 'A' + 'a'));
  return UkCharacterOf(keyCode, shift);
}

}  // namespace gv
