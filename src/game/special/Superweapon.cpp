/*
 * Runs the power weapon as a sequence over three GameState flags: charging, ready and used.
 * StartSuperweaponCharge enables WCTimer. WCTimer_Timer counts ChargeTicks up to
 * kSuperweaponChargeTicks, then calls SuperweaponBecomesReady, which enables WRTimer.
 * WRTimer_Timer counts RunTicks up to kSuperweaponReadyTicks, then stops the weapon unfired.
 * SuperweaponAttack fires a ready weapon and sends a random draw to a hit, a backfire or a miss.
 * Each of those ends in the computer's turn unless the duel has ended. StopSuperweapon sets
 * SuperweaponUsed, and nothing here clears it, so once stopped the weapon cannot start again
 * through these functions.
 */
#include "game/special/Superweapon.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/duel/GameEnd.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/EventLog.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/Clamp.h"
#include "rules/Count.h"
#include "rules/SuperweaponOdds.h"

namespace gv {

namespace {

// Used both to start the charge and, after firing, to move that same sound to its wind-down.
constexpr const char* kChargeSound = "userweaponrun.ogg";

// Both starting a charge and becoming ready require all three flags to be clear.
bool Idle(const GameState& game) {
  return !game.SuperweaponCharging && !game.SuperweaponReady && !game.SuperweaponUsed;
}

void StopLevelMusic(GameSession& session) {
  for (const char* music : {"level1.ogg", "level2.ogg", "level3.ogg"}) session.Sounds().StopSound(music);
}

void PlayLevel1(GameSession& session) {
  if (!session.Game().MusicOff) session.Sounds().PlaySound("level1.ogg", true);
}

// The result is clamped into the damage range whatever RandomBetween returns.
int32_t ShotDamage(GameSession& session) {
  return Clamp(session.RandomBetween(kSuperweaponLeastDamage, kSuperweaponMostDamage),
               kSuperweaponLeastDamage, kSuperweaponMostDamage);
}

}  // namespace

// Pressed again while charging, while ready or after use, this does nothing.
void StartSuperweaponCharge(GameSession& session) {
  if (!Idle(session.Game())) return;
  LogEvent(session, "The super weapon starts its charge phase!");
  session.Sounds().PlaySound(kChargeSound);
  session.Game().SuperweaponCharging = true;
  session.Window().WCTimer->SetEnabled(true);
  session.Svc().shell->Announce("The power weapon is charging.");
}

void WCTimer_Timer(GameSession& session) {
  GameState& game = session.Game();
  // Counts one timer event per call; the counter goes back to 0 when the phase ends.
  game.ChargeTicks += 1;
  if (game.ChargeTicks < kSuperweaponChargeTicks) return;
  game.ChargeTicks = 0;
  session.Window().WCTimer->SetEnabled(false);
  // Charging must be cleared before this call, because SuperweaponBecomesReady returns early
  // unless the weapon is idle.
  game.SuperweaponCharging = false;
  SuperweaponBecomesReady(session);
}

void SuperweaponBecomesReady(GameSession& session) {
  if (!Idle(session.Game())) return;
  session.Sounds().PlaySound("userweaponready.ogg");
  LogEvent(session, "The superweapon is now ready to run and attack!");
  session.Game().SuperweaponReady = true;
  session.Window().WRTimer->SetEnabled(true);
  session.Svc().shell->Announce("The power weapon is ready: press 6.");
}

void WRTimer_Timer(GameSession& session) {
  GameState& game = session.Game();
  game.RunTicks += 1;
  // At the limit the weapon runs out unfired, with the power-down sound and messages.
  if (game.RunTicks < kSuperweaponReadyTicks) return;
  game.RunTicks = 0;
  StopSuperweapon(session, false);
}

// Ends both phases, disables both timers and resets both counters. It serves both firing and
// timing out; fired skips the power-down sound, log and announcement.
void StopSuperweapon(GameSession& session, bool fired) {
  GameState& game = session.Game();
  game.SuperweaponReady = false;
  game.SuperweaponUsed = true;
  session.Window().WCTimer->SetEnabled(false);
  session.Window().WRTimer->SetEnabled(false);
  game.ChargeTicks = 0;
  game.RunTicks = 0;
  if (fired) {
    // Only a charge sound that still sounds winds down; a silent one would otherwise start the next
    // charge from its wind-down.
    const int32_t charge = session.Sounds().SoundHandle(kChargeSound);
    AudioPlayer& audio = session.Sounds().Audio();
    if (audio.SoundIsPlaying(charge)) audio.SoundSetPosition(charge, kChargeSoundWindDown);
    return;
  }
  session.Sounds().PlaySound("userweaponpowerdown.ogg");
  LogEvent(session, "It is now too late to use the power weapon.");
  session.Svc().shell->Announce("The power weapon has run out.");
}

void SuperweaponAttack(GameSession& session) {
  GameState& game = session.Game();
  // The key map fires only a ready weapon; anything else must not cost the player the turn.
  if (!game.SuperweaponReady) return;
  // Takes the turn before the outcome runs; each outcome that does not end the duel hands play to
  // ComputerTurn.
  game.PlayerTurn = false;
  game.SuperweaponReady = false;
  StopSuperweapon(session, true);
  session.Sounds().PlaySound("userweaponattack.ogg");
  StopLevelMusic(session);
  // Blocks on this sound only when music is on. With music off, the outcome follows at once.
  if (!game.MusicOff) session.Sounds().PlayAndWait("dr.ogg");
  const int32_t draw = session.RandomBetween(0, kSuperweaponLastDraw);
  // The outcome depends on the draw, the difficulty and the NeverMiss cheat.
  switch (SuperweaponOutcomeFor(draw, game.Difficulty, game.NeverMiss)) {
    case SuperweaponOutcome::Hits:
      return SuperweaponHit(session, ShotDamage(session));
    case SuperweaponOutcome::Backfires:
      return SuperweaponBackfire(session, ShotDamage(session));
    case SuperweaponOutcome::Fails:
      return SuperweaponFails(session);
  }
}

void SuperweaponHit(GameSession& session, int32_t damage) {
  CombatantRecord& opponent = session.Game().Opponent;
  const std::string pronoun = opponent.IsFemale ? "She" : "He";
  const std::string possessive = opponent.IsFemale ? "her" : "his";
  // Damage is clamped again because the function can be called with any amount. Health may go
  // below 0 before the check.
  damage = Clamp(damage, kSuperweaponLeastDamage, kSuperweaponMostDamage);
  session.Sounds().PlaySound("userweaponhit.ogg");
  opponent.Health -= damage;
  LogEvent(session, "You used the superweapon, and it hit, taking off " + Num(damage) + "% health, leaving " +
                        Num(opponent.Health) + ".");
  session.ShowMessage(opponent.FirstName + " got hit by the power weapon! " + pronoun + " now has " +
                      Num(opponent.Health) + "% health remaining! It took off " + Num(damage) + "% of " +
                      possessive + " original health!");
  // A win skips the computer's turn.
  if (opponent.Health <= 0) return PlayerWins(session);
  CheckPlayerHealth(session);
  ComputerTurn(session);
}

void SuperweaponBackfire(GameSession& session, int32_t damage) {
  GameState& game = session.Game();
  damage = Clamp(damage, kSuperweaponLeastDamage, kSuperweaponMostDamage);
  session.Sounds().PlaySound("userweaponhit.ogg");
  game.Player.Health -= damage;
  LogEvent(session,
           "Ouch, That must have bloody well hurt! You used the superweapon, which backfired at you. It took "
           "off " +
               Num(damage) + "% health, leaving you with " + Num(game.Player.Health) + ".");
  session.ShowMessage("As you activate the weapon, " + game.Opponent.FirstName +
                      " manages a very powerful defense, and the attack backfires back to you. It took off " +
                      Num(damage) + "% of your original health, leaving you with " + Num(game.Player.Health) +
                      "% left.");
  // Level 1 music, which was stopped at the attack, comes back only above 30 health.
  if (game.Player.Health <= 0) return PlayerLoses(session);
  if (game.Player.Health > 30) PlayLevel1(session);
  ComputerTurn(session);
}

void SuperweaponFails(GameSession& session) {
  LogEvent(session, "Well. Let's be straight. You used the superweapon, but what a failure that was!");
  session.ShowMessage("Gees! What a waste of time powering up that all amazing weapon! Um, it missed.");
  // At 30 or less, CheckPlayerHealth runs instead of restarting the music; this is the same
  // boundary the backfire uses.
  if (session.Game().Player.Health < 31) {
    CheckPlayerHealth(session);
  } else {
    PlayLevel1(session);
  }
  ComputerTurn(session);
}

}  // namespace gv
