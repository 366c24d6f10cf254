/*
 * Runs the bonus round: StartBonusRound takes the turn from both sides, clears the last round's
 * tally and marks, and starts the note timer, and while it runs SelectBonusNote and
 * ToggleBonusMark move among notes 1 to kBonusNotes and mark them in Game().BonusMarks. When the
 * timer fires, EndNotePhase silences everything, waits for the timeout sound and calls
 * AwardBonusPrizes. That draws a tally for the number of marks and applies it to the counts, and
 * unless the player was left below 1 health, ResumeAfterBonus restarts the game on the computer's
 * turn. All state lives in Game().
 */
#include "special/BonusRound.h"

#include <string>

#include "audio/AudioManagement.h"
#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/PlayerData.h"
#include "core/Services.h"
#include "core/StatManager.h"
#include "opponent/OpponentData.h"
#include "rules/BonusPrizes.h"
#include "special/Superweapon.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// Notes are numbered from 1, and BonusMarks is indexed by the note number itself; callers simply
// ignore 0 or anything above kBonusNotes.
bool IsNote(int32_t n) {
  return n >= 1 && n <= kBonusNotes;
}

std::string NoteSound(int32_t n) {
  return SetMember("note", n);
}

std::string NoteLine(int32_t n) {
  return "Note " + Num(n) + (Game().BonusMarks[n] ? ", marked." : ".");
}

// The eight values follow BonusCounts' field order, which brace initialization depends on;
// SetCounts writes the same eight back.
BonusCounts CurrentCounts() {
  const GameState& game = Game();
  return {game.Player.Health,  game.Opponent.Health, game.Player.Points,  game.Opponent.Points,
          game.Player.Bullets, game.Player.Bombs,    game.Opponent.Bombs, game.Player.Restores};
}

void SetCounts(const BonusCounts& counts) {
  GameState& game = Game();
  game.Player.Health = counts.PlayerHealth;
  game.Opponent.Health = counts.OpponentHealth;
  game.Player.Points = counts.PlayerPoints;
  game.Opponent.Points = counts.OpponentPoints;
  game.Player.Bullets = counts.PlayerBullets;
  game.Player.Bombs = counts.PlayerBombs;
  game.Opponent.Bombs = counts.OpponentBombs;
  game.Player.Restores = counts.PlayerRestores;
}

// Thirteen marks earn the power weapon again, whether or not the player takes it.
void OfferSuperweaponAgain() {
  // Cleared before the question is asked, so the weapon counts as unused whichever answer is
  // given.
  Game().SuperweaponUsed = false;
  if (ShowMessage("you have earned another shot with the superweapon! Would you like to accept?",
                  "Congratulations!", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
    LogEvent("You received and accepted an offer to reuse the super weapon!");
    StartSuperweaponCharge();
  } else {
    LogEvent("You received but declined an offer to reuse the super weapon.");
  }
}

}  // namespace

void StartBonusRound() {
  GameState& game = Game();
  LogEvent("you received a chance to complete the bonus.");
  game.BonusActive = true;
  // With GameRunning and PlayerTurn both false, no duel turn runs while notes are chosen;
  // ResumeAfterBonus sets GameRunning back.
  game.GameRunning = false;
  game.PlayerTurn = false;
  game.BonusTally = BonusTallyRecord{};
  game.BonusMarks = BonusMarkSet{};
  game.BonusNoteIndex = 0;
  Gorvane().NoteTimer->SetInterval(kBonusNotePhaseMs);
  Gorvane().NoteTimer->SetEnabled(true);
  PlaySound("itemclock.ogg", true);
  Announce(
      "Bonus round: 3 seconds to choose among 13 notes with the Left and Right arrows and mark them with "
      "Space.");
}

void SelectBonusNote(int32_t n) {
  if (!IsNote(n)) return;
  Game().BonusNoteIndex = n;
  // Every note is stopped first so only the chosen one sounds; a marked note is followed by the
  // click.
  StopBonusNotes();
  PlaySound(NoteSound(n));
  if (Game().BonusMarks[n]) PlaySound("itemclick.ogg");
  Announce(NoteLine(n));
}

void ToggleBonusMark(int32_t n) {
  if (!IsNote(n)) return;
  // Marking the same note twice leaves it unmarked.
  Game().BonusMarks[n] = !Game().BonusMarks[n];
  PlaySound("itemclick.ogg");
  Announce(Game().BonusMarks[n] ? "Marked note " + Num(n) + "." : "Unmarked note " + Num(n) + ".");
}

void StopBonusNotes() {
  for (int32_t n = 1; n <= kBonusNotes; ++n) StopSound(NoteSound(n));
}

void NoteTimer_Timer() {
  // Disabled first so that the note phase ends exactly once, on the first tick.
  Gorvane().NoteTimer->SetEnabled(false);
  EndNotePhase();
}

void EndNotePhase() {
  StopBonusNotes();
  StopSound("itemclock.ogg");
  Announce("Time is up: the bonus round is over.");
  PlayAndWait("itemtimeout.ogg");
  AwardBonusPrizes();
}

void AwardBonusPrizes() {
  GameState& game = Game();
  const int32_t count = CountMarks(game.BonusMarks);
  // With no marks no tally is drawn, so BonusTally stays as StartBonusRound cleared it.
  if (count == 0) {
    ShowMessage("nothing.");
    LogEvent("You received nothing in the bonus round.");
    return ResumeAfterBonus();
  }
  // Only when every note is marked; the offer comes before the prizes are drawn.
  if (count == kBonusNotes) OfferSuperweaponAgain();
  game.BonusTally = DrawBonusTally(count, game.Difficulty, *Svc().random);
  // ApplyBonusTally edits this copy and returns the report text; SetCounts then writes the changed
  // counts into the game state.
  BonusCounts counts = CurrentCounts();
  const std::string report = ApplyBonusTally(game.BonusTally, counts, game.Opponent.FirstName);
  SetCounts(counts);
  LogEvent(std::string("In the bonus round: ") + kCrLf + "You marked " + Num(count) + " notes." + kCrLf +
           report);
  ShowMessage(report);
  // A penalty that kills ends the game here, and the round leaves no turn to hand on.
  const bool lost = game.Player.Health < 1;
  CheckPlayerHealth();
  // On a loss GameRunning stays false and ComputerTurn is not called.
  if (lost) {
    game.BonusActive = false;
    return;
  }
  ResumeAfterBonus();
}

void ResumeAfterBonus() {
  GameState& game = Game();
  game.BonusActive = false;
  game.GameRunning = true;
  ComputerTurn();
}

}  // namespace gv
