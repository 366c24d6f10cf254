/*
 * Runs the power weapon as a one-way sequence of flags in the shared game state: idle, charging,
 * ready, then used. WCTimer ticks lead from the charge to SuperweaponBecomesReady, and WRTimer
 * ticks then lead to StopSuperweapon unless SuperweaponAttack fires first. An attack draws an
 * outcome and hands a damage amount to the hit, backfire or fail handler, each of which passes
 * play to the computer unless the game ends. Nothing here clears SuperweaponUsed, so after one
 * stop both start functions refuse.
 */
#include "special/Superweapon.h"

#include <string>

#include "audio/AudioManagement.h"
#include "core/GameState.h"
#include "core/Gorvane.h"
#include "core/MiscellaneousFunctions.h"
#include "core/PlayerData.h"
#include "core/Services.h"
#include "core/StatManager.h"
#include "opponent/OpponentData.h"
#include "rules/SuperweaponOdds.h"

namespace gv {

namespace {

constexpr const char* kChargeSound = "userweaponrun.ogg";

// True only when none of the three phase flags is set; StartSuperweaponCharge and
// SuperweaponBecomesReady return early otherwise, so phases cannot overlap.
bool Idle() {
  const GameState& game = Game();
  return !game.SuperweaponCharging && !game.SuperweaponReady && !game.SuperweaponUsed;
}

void StopLevelMusic() {
  for (const char* music : {"level1.ogg", "level2.ogg", "level3.ogg"}) StopSound(music);
}

void PlayLevel1() {
  if (!Game().MusicOff) PlaySound("level1.ogg", true);
}

// Keeps the drawn damage within kSuperweaponLeastDamage..kSuperweaponMostDamage whatever
// RandomBetween returns.
int32_t ShotDamage() {
  return Clamp(RandomBetween(kSuperweaponLeastDamage, kSuperweaponMostDamage), kSuperweaponLeastDamage,
               kSuperweaponMostDamage);
}

}  // namespace

void StartSuperweaponCharge() {
  if (!Idle()) return;
  LogEvent("The super weapon starts its charge phase!");
  PlaySound(kChargeSound);
  Game().SuperweaponCharging = true;
  Gorvane().WCTimer->SetEnabled(true);
  Announce("The power weapon is charging.");
}

void WCTimer_Timer() {
  GameState& game = Game();
  game.ChargeTicks += 1;
  if (game.ChargeTicks < kSuperweaponChargeTicks) return;
  game.ChargeTicks = 0;
  Gorvane().WCTimer->SetEnabled(false);
  // Charging must be cleared before SuperweaponBecomesReady, whose Idle check would otherwise
  // refuse and leave the weapon neither charging nor ready.
  game.SuperweaponCharging = false;
  SuperweaponBecomesReady();
}

void SuperweaponBecomesReady() {
  if (!Idle()) return;
  PlaySound("userweaponready.ogg");
  LogEvent("The superweapon is now ready to run and attack!");
  Game().SuperweaponReady = true;
  Gorvane().WRTimer->SetEnabled(true);
  Announce("The power weapon is ready: press 6.");
}

void WRTimer_Timer() {
  GameState& game = Game();
  game.RunTicks += 1;
  if (game.RunTicks < kSuperweaponReadyTicks) return;
  game.RunTicks = 0;
  StopSuperweapon(false);
}

// Shared by the timeout and the attack: both leave the weapon used with both timers off and
// counters reset, so a late tick cannot advance a stopped weapon.
void StopSuperweapon(bool fired) {
  GameState& game = Game();
  game.SuperweaponReady = false;
  game.SuperweaponUsed = true;
  Gorvane().WCTimer->SetEnabled(false);
  Gorvane().WRTimer->SetEnabled(false);
  game.ChargeTicks = 0;
  game.RunTicks = 0;
  if (fired) {
    // Only a charge sound that still sounds winds down; a silent one would otherwise start the next
    // charge from its wind-down.
    const int32_t charge = SoundHandle(kChargeSound);
    if (Gorvane().Audio().SoundIsPlaying(charge))
      Gorvane().Audio().SoundSetPosition(charge, kChargeSoundWindDown);
    return;
  }
  PlaySound("userweaponpowerdown.ogg");
  LogEvent("It is now too late to use the power weapon.");
  Announce("The power weapon has run out.");
}

void SuperweaponAttack() {
  GameState& game = Game();
  // The key map fires only a ready weapon; anything else must not cost the player the turn.
  if (!game.SuperweaponReady) return;
  game.PlayerTurn = false;
  game.SuperweaponReady = false;
  StopSuperweapon(true);
  PlaySound("userweaponattack.ogg");
  // All level tracks stop here; only the backfire and fail handlers restart level1.ogg, and only
  // when the player's health is above 30.
  StopLevelMusic();
  if (!game.MusicOff) PlayAndWait("dr.ogg");
  // The draw runs from 0 to kSuperweaponLastDraw inclusive and, with the difficulty and NeverMiss,
  // picks one of three outcomes.
  switch (SuperweaponOutcomeFor(RandomBetween(0, kSuperweaponLastDraw), game.Difficulty, game.NeverMiss)) {
    case SuperweaponOutcome::Hits:
      return SuperweaponHit(ShotDamage());
    case SuperweaponOutcome::Backfires:
      return SuperweaponBackfire(ShotDamage());
    case SuperweaponOutcome::Fails:
      return SuperweaponFails();
  }
}

void SuperweaponHit(int32_t damage) {
  GameState& game = Game();
  CombatantRecord& opponent = game.Opponent;
  const std::string pronoun = opponent.IsFemale ? "She" : "He";
  const std::string possessive = opponent.IsFemale ? "her" : "his";
  // Clamped again since any caller may pass an amount. An opponent at 40% hit for 45 (if 45 lies
  // within the limits) falls to -5, PlayerWins runs and no computer turn follows.
  damage = Clamp(damage, kSuperweaponLeastDamage, kSuperweaponMostDamage);
  PlaySound("userweaponhit.ogg");
  opponent.Health -= damage;
  LogEvent("You used the superweapon, and it hit, taking off " + Num(damage) + "% health, leaving " +
           Num(opponent.Health) + ".");
  ShowMessage(opponent.FirstName + " got hit by the power weapon! " + pronoun + " now has " +
              Num(opponent.Health) + "% health remaining! It took off " + Num(damage) + "% of " + possessive +
              " original health!");
  if (opponent.Health <= 0) return PlayerWins();
  CheckPlayerHealth();
  ComputerTurn();
}

void SuperweaponBackfire(int32_t damage) {
  GameState& game = Game();
  damage = Clamp(damage, kSuperweaponLeastDamage, kSuperweaponMostDamage);
  PlaySound("userweaponhit.ogg");
  game.Player.Health -= damage;
  LogEvent(
      "Ouch, That must have bloody well hurt! You used the superweapon, which backfired at you. It took "
      "off " +
      Num(damage) + "% health, leaving you with " + Num(game.Player.Health) + ".");
  ShowMessage("As you activate the weapon, " + game.Opponent.FirstName +
              " manages a very powerful defense, and the attack backfires back to you. It took off " +
              Num(damage) + "% of your original health, leaving you with " + Num(game.Player.Health) +
              "% left.");
  if (game.Player.Health <= 0) return PlayerLoses();
  // At 30 or below the music stays stopped; below 31 in SuperweaponFails is the same integer
  // cutoff.
  if (game.Player.Health > 30) PlayLevel1();
  ComputerTurn();
}

void SuperweaponFails() {
  LogEvent("Well. Let's be straight. You used the superweapon, but what a failure that was!");
  ShowMessage("Gees! What a waste of time powering up that all amazing weapon! Um, it missed.");
  if (Game().Player.Health < 31) {
    CheckPlayerHealth();
  } else {
    PlayLevel1();
  }
  ComputerTurn();
}

}  // namespace gv
