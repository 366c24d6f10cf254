/*
 * Runs the bonus round as a chain of calls. StartBonusRound pauses play, clears the tally and
 * marks, and starts the one-shot note timer with a looping clock. The arrow and Space keys call
 * SelectBonusNote and ToggleBonusMark. NoteTimer_Timer ends the note phase, which stops the
 * sounds, waits out the timeout sound and awards prizes. AwardBonusPrizes draws a tally from the
 * mark count and difficulty, applies it to copied counts and writes them back, then either stops
 * on a lethal penalty or resumes with the computer's turn.
 */
#include "game/special/BonusRound.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "game/special/Superweapon.h"
#include "rules/BonusPrizes.h"
#include "rules/Count.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// Notes are numbered 1 to kBonusNotes, and the same number indexes BonusMarks.
bool IsNote(int32_t n) {
  return n >= 1 && n <= kBonusNotes;
}

std::string NoteSound(int32_t n) {
  return SetMember("note", n);
}

// The brace order must follow the member order of BonusCounts, which SetCounts reads back by name.
BonusCounts CurrentCounts(const GameState& game) {
  return {game.Player.Health,  game.Opponent.Health, game.Player.Points,  game.Opponent.Points,
          game.Player.Bullets, game.Player.Bombs,    game.Opponent.Bombs, game.Player.Restores};
}

void SetCounts(GameState& game, const BonusCounts& counts) {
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
void OfferSuperweaponAgain(GameSession& session) {
  // Cleared before the question is asked, so the weapon counts as earned even when the player
  // answers No.
  session.Game().SuperweaponUsed = false;
  if (session.ShowMessage("you have earned another shot with the superweapon! Would you like to accept?",
                          "Congratulations!", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
    LogEvent(session, "You received and accepted an offer to reuse the super weapon!");
    StartSuperweaponCharge(session);
  } else {
    LogEvent(session, "You received but declined an offer to reuse the super weapon.");
  }
}

}  // namespace

void StartBonusRound(GameSession& session) {
  GameState& game = session.Game();
  LogEvent(session, "you received a chance to complete the bonus.");
  game.BonusActive = true;
  game.GameRunning = false;
  game.PlayerTurn = false;
  game.BonusTally = BonusTallyRecord{};
  game.BonusMarks = BonusMarkSet{};
  game.BonusNoteIndex = 0;
  // NoteTimer_Timer disables the timer on its first tick, so the phase lasts a single interval.
  session.Window().NoteTimer->SetInterval(kBonusNotePhaseMs);
  session.Window().NoteTimer->SetEnabled(true);
  session.Sounds().PlaySound("itemclock.ogg", true);
  session.Svc().shell->Announce(
      "Bonus round: 3 seconds to choose among 13 notes with the Left and Right arrows and mark them with "
      "Space.");
}

void SelectBonusNote(GameSession& session, int32_t n) {
  if (!IsNote(n)) return;
  // Read before the other notes are stopped, so the click and the announcement report the note's
  // state.
  const bool marked = session.Game().BonusMarks[n];
  session.Game().BonusNoteIndex = n;
  // Stopping every note first means only the chosen note sounds.
  StopBonusNotes(session);
  session.Sounds().PlaySound(NoteSound(n));
  if (marked) session.Sounds().PlaySound("itemclick.ogg");
  session.Svc().shell->Announce("Note " + Num(n) + (marked ? ", marked." : "."));
}

void ToggleBonusMark(GameSession& session, int32_t n) {
  if (!IsNote(n)) return;
  // A reference into the marks, so the toggle changes the game state in place.
  bool& marked = session.Game().BonusMarks[n];
  marked = !marked;
  session.Sounds().PlaySound("itemclick.ogg");
  session.Svc().shell->Announce((marked ? "Marked note " : "Unmarked note ") + Num(n) + ".");
}

void StopBonusNotes(GameSession& session) {
  for (int32_t n = 1; n <= kBonusNotes; ++n) session.Sounds().StopSound(NoteSound(n));
}

void NoteTimer_Timer(GameSession& session) {
  session.Window().NoteTimer->SetEnabled(false);
  EndNotePhase(session);
}

void EndNotePhase(GameSession& session) {
  StopBonusNotes(session);
  session.Sounds().StopSound("itemclock.ogg");
  session.Svc().shell->Announce("Time is up: the bonus round is over.");
  session.Sounds().PlayAndWait("itemtimeout.ogg");
  AwardBonusPrizes(session);
}

void AwardBonusPrizes(GameSession& session) {
  GameState& game = session.Game();
  const int32_t count = CountMarks(game.BonusMarks);
  // No marks means no draw: the round ends and play resumes straight away.
  if (count == 0) {
    session.ShowMessage("nothing.");
    LogEvent(session, "You received nothing in the bonus round.");
    return ResumeAfterBonus(session);
  }
  // Thirteen marks bring the offer, and the tally is still drawn afterwards.
  if (count == kBonusNotes) OfferSuperweaponAgain(session);
  game.BonusTally = DrawBonusTally(count, game.Difficulty, *session.Svc().random);
  BonusCounts counts = CurrentCounts(game);
  // ApplyBonusTally edits the copied counts and returns the text used for both the log and the
  // message.
  const std::string report = ApplyBonusTally(game.BonusTally, counts, game.Opponent.FirstName);
  SetCounts(game, counts);
  LogEvent(session, std::string("In the bonus round: ") + kCrLf + "You marked " + Num(count) + " notes." +
                        kCrLf + report);
  session.ShowMessage(report);
  // A penalty that kills ends the game here, and the round leaves no turn to hand on.
  const bool lost = game.Player.Health < 1;
  CheckPlayerHealth(session);
  if (lost) {
    game.BonusActive = false;
    return;
  }
  ResumeAfterBonus(session);
}

// The round ends, play restarts, and the turn goes to the computer.
void ResumeAfterBonus(GameSession& session) {
  GameState& game = session.Game();
  game.BonusActive = false;
  game.GameRunning = true;
  ComputerTurn(session);
}

}  // namespace gv
