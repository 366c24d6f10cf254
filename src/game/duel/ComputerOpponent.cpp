#include "game/duel/ComputerOpponent.h"

#include <array>
#include <cctype>
#include <string>

#include "game/sound/GameSounds.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "rules/Clamp.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "rules/AttackNarration.h"
#include "game/duel/ComputerRemarks.h"
#include "game/special/BonusRound.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// One taunt: the rolls it answers, its sound (a numbered set's prefix when numbered, the roll
// picking the member), and its log line, written before or after the sound.
struct Taunt {
  int32_t lowRoll;
  int32_t highRoll;
  const char* sound;
  bool numbered;
  bool logFirst;
  const char* log;
};

constexpr const char* kLaughLog = "The computer laughed at you!";
constexpr const char* kStuffLog = "The computer said stuff you!";
constexpr const char* kBeastLog = "The computer called you a beast!";
constexpr const char* kArseLog = "The computer told you to kiss the fairy rotten arse - or plug socket?";

// A male computer laughs as it logs; a female one logs once her laugh is over.
constexpr std::array<Taunt, 4> kMaleTaunts = {{
    {1, 3, "laughm", true, true, kLaughLog},
    {4, 4, "stuff.ogg", false, false, kStuffLog},
    {5, 5, "beast.ogg", false, false, kBeastLog},
    {6, 6, "arse.ogg", false, false, kArseLog},
}};
constexpr std::array<Taunt, 4> kFemaleTaunts = {{
    {1, 5, "laughf", true, false, kLaughLog},
    {6, 6, "stuff.ogg", false, false, kStuffLog},
    {7, 7, "beast.ogg", false, false, kBeastLog},
    {8, 8, "arse.ogg", false, false, kArseLog},
}};

// The restore odds by level: at health up to maxHealth the computer restores when its action roll
// is above threshold. The first band of the level that holds the health counts; above the last
// band, and on Coward, it never restores.
struct RestoreBand {
  int32_t difficulty;
  int32_t maxHealth;
  int32_t threshold;
};
constexpr RestoreBand kRestoreBands[] = {
    {2, 10, 3}, {2, 30, 4},              // Beginner
    {3, 25, 3}, {3, 40, 4},              // Intermediate
    {4, 20, 2}, {4, 35, 3}, {4, 50, 4},  // Advanced
    {5, 30, 1}, {5, 45, 2}, {5, 60, 3},  // Expert
    {6, 75, 0}, {6, 80, 2}, {6, 85, 3},  // Impossible
};

bool Health30Warned = false;
bool Health15Warned = false;

void TauntPlayer(const std::array<Taunt, 4>& taunts, int32_t roll) {
  for (const auto& taunt : taunts) {
    if (roll < taunt.lowRoll || roll > taunt.highRoll) continue;
    if (taunt.logFirst) LogEvent(taunt.log);
    PlayAndWait(taunt.numbered ? SetMember(taunt.sound, roll) : taunt.sound);
    if (!taunt.logFirst) LogEvent(taunt.log);
    return;
  }
}

bool WantsRestore(int32_t roll) {
  const GameState& game = Game();
  const CombatantRecord& computer = game.Opponent;
  if (computer.Restores != -1 && computer.Restores < 1) return false;
  for (const RestoreBand& band : kRestoreBands) {
    if (band.difficulty == game.Difficulty && computer.Health <= band.maxHealth) return roll > band.threshold;
  }
  return false;
}

// The whip also serves a computer that changed its mind at the last moment.
void LashWith(int32_t damage) {
  if (damage == 0) return ComputerWhipMiss();
  ComputerWhipHit(damage);
}

int32_t WhipDamage() {
  const int32_t damage = RandomBetween(0, 8);
  return damage == 0 && Game().NeverMiss ? 1 : damage;
}

void Lash() {
  const int32_t damage = WhipDamage();
  PlaySound("computerwhip.ogg");
  if (damage == 0) LogEvent("Computer lashes and misses!");
  LashWith(damage);
}

void ArmGun() {
  GameState& game = Game();
  const int32_t pause = RandomBetween(500, 1500);
  Gorvane().SuspenseTimer->SetInterval(pause);
  if (!game.Opponent.GunLoaded) {
    PlaySound("computerload.ogg");
    LogEvent("Computer loads gun!");
    game.Opponent.GunLoaded = true;
    if (game.Opponent.Bullets > 0) game.Opponent.Bullets -= 1;
  }
  Gorvane().SuspenseTimer->SetEnabled(true);
}

void ChangeOfMind() {
  int32_t damage = RandomBetween(0, 8);
  LogEvent("Computer opponent changed its mind and used the whip instead.");
  if (damage == 0 && Game().NeverMiss) damage = 1;
  if (damage == 0) LogEvent("Computer opponent missed.");
  PlaySound("computerwhip.ogg");
  LashWith(damage);
}

void Fire() {
  GameState& game = Game();
  game.Opponent.GunLoaded = false;
  StopSound("computergun.ogg");
  PlaySound("computergun.ogg");
  int32_t damage = RandomBetween(game.Difficulty >= 5 ? 4 : 0, 15);
  if (damage <= 4) {
    if (!game.NeverMiss) {
      LogEvent("Computer fires and misses.");
      return ComputerGunMiss();
    }
    damage = 5;
  }
  // With screams on, the scream starts over the shot instead.
  if (game.ScreamsOff) WaitForSound(SoundHandle("computergun.ogg"));
  ComputerGunHit(damage);
}

void Scream() {
  if (Game().ScreamsOff) return;
  if (Game().Player.IsFemale) return PlayAndWait(SetMember("computerhitf", RandomBetween(1, 4)));
  PlayAndWait(SetMember("computerhitm", RandomBetween(1, 8)));
}

// Both hits score a point and take the damage off the player.
void TakeOffPlayer(int32_t damage) {
  Game().Opponent.Points += 1;
  Game().Player.Health -= damage;
}

std::string Capitalised(std::string word) {
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string OfflineStatus() {
  const CombatantRecord& computer = Game().Opponent;
  const std::string he = computer.IsFemale ? "She" : "He";
  const std::string his = computer.IsFemale ? "her" : "his";
  const std::string bullets =
      computer.Bullets == -1 ? "an unlimited number of " : Num(computer.Bullets) + " ";
  const std::string restores = computer.Restores == -1 ? "unlimited" : Num(computer.Restores);
  return "status for " + computer.FirstName + ": " + Num(computer.Points) + " points, along with " +
         Num(computer.Health) + "% health. " + he + " has " + bullets + "bullets in " + his + " stack, and " +
         restores + " health restores. " + he + " has " + Num(computer.Bombs) + " bombs. " +
         Capitalised(his) + " full name for this game is " + computer.FullName + ".";
}

std::string OnlineStatus() {
  const CombatantRecord& peer = Game().Opponent;
  const std::string he = peer.IsFemale ? "she" : "he";
  const std::string his = peer.IsFemale ? "her" : "his";
  std::string text = peer.FirstName + "'s status: " + he + " currently has " + Num(peer.Points) +
                     " points and " + Num(peer.Health) + "% health remaining. " + Capitalised(he) + " has " +
                     Num(peer.Bullets) + " bullets left on " + his + " person, and unlimited lashes with " +
                     his + " bullwhip. " + Capitalised(his) + " full name for this game is " + peer.FullName +
                     ". " + Capitalised(he) + " has " + Num(peer.Restores) + " health restores.";
  if (peer.GunLoaded) text += " " + Capitalised(he) + " currently has a bullet loaded in " + his + " gun.";
  return text;
}

}  // namespace

void ComputerTurn() {
  GameState& game = Game();
  LogEvent("It's the computer's turn to try fire yo ass!");
  TauntPlayer(game.Opponent.IsFemale ? kFemaleTaunts : kMaleTaunts, RandomBetween(0, 20));
  int32_t roll = RandomBetween(0, 5);
  if (game.Opponent.Bombs > 0 && roll >= 2) return ComputerBomb();
  if (WantsRestore(roll)) return ComputerRestore();
  if (game.Opponent.Bullets == 0 && !game.Opponent.GunLoaded) roll = 0;
  if (roll == 0) return Lash();
  ArmGun();
}

void SuspenseTimer_Timer() {
  Gorvane().SuspenseTimer->SetEnabled(false);
  if (RandomBetween(0, 5) == 0) return ChangeOfMind();
  Fire();
}

void ComputerGunHit(int32_t damage) {
  const GameState& game = Game();
  Scream();
  TakeOffPlayer(damage);
  LogEvent("Computer fired and took off " + Num(damage) + "% health, leaving you with " +
           Num(game.Player.Health) + ".");
  const std::string narration = BuildAttackNarration(false, true, damage);
  ShowMessage(narration + kCrLf + "you now have " + Num(game.Player.Health) + "% remaining. " +
              game.Opponent.FirstName + " took off " + Num(damage) + "% of your original health.");
  ComputerRemark(kRemarkComputerGunHit);
  CheckPlayerHealth();
  ComputerActionEnding();
}

void ComputerGunMiss() {
  const std::string narration = BuildAttackNarration(false, true, 0);
  PlaySound("miss.ogg");
  ShowMessage(Game().Opponent.FirstName + " missed. " + narration);
  ComputerRemark(kRemarkComputerGunMiss);
  ComputerActionEnding();
}

void ComputerWhipHit(int32_t damage) {
  const GameState& game = Game();
  Scream();
  TakeOffPlayer(damage);
  LogEvent(game.Opponent.FirstName + "'s stroke hit you with a loud crack! It took off " + Num(damage) +
           "% health, leaving you with " + Num(game.Player.Health) + ".");
  const std::string narration = BuildAttackNarration(false, false, damage);
  ShowMessage(narration + kCrLf + "You now have " + Num(game.Player.Health) + "% health remaining. " +
              game.Opponent.FirstName + " took off " + Num(damage) + "% of your health.");
  ComputerRemark(kRemarkComputerWhipHit);
  CheckPlayerHealth();
  ComputerActionEnding();
}

void ComputerWhipMiss() {
  ShowMessage(BuildAttackNarration(false, false, 0));
  ComputerRemark(kRemarkComputerWhipMiss);
  ComputerActionEnding();
}

void ComputerRestore() {
  CombatantRecord& computer = Game().Opponent;
  const int32_t gain = RandomBetween(1, 15);
  PlayAndWait(SetMember("computerrestore", RandomBetween(1, 4)));
  computer.Health += gain;
  if (computer.Restores > 0) computer.Restores -= 1;
  LogEvent("Computer used a health restore, leaving " + Num(computer.Restores) + " restores. " +
           computer.FirstName + " regained " + Num(gain) + "% health, giving " + Num(computer.Health) + ".");
  ShowMessage(computer.FirstName + " restored " + Num(gain) + "% health, health now at " +
              Num(computer.Health) + "%");
  OpponentHealthWarning();
  ComputerActionEnding();
}

void ComputerBomb() {
  GameState& game = Game();
  const std::string& name = game.Opponent.FirstName;
  LogEvent("Gees my friend! " + name + " really wants to get rid of you, as a bomb was fired!");
  PlaySound("computerbomb.ogg");
  const int32_t damage = RandomBetween(0, 50);
  if (damage >= 15) {
    game.Player.Health -= damage;
    ShowMessage(name + " fired a bomb at you, and I'm afraid that it hurt you. It took off " + Num(damage) +
                "% of your health, leaving you with " + Num(game.Player.Health) + ".");
  } else {
    ShowMessage(name + " fired a bomb at you, but it missed.");
  }
  game.Opponent.Bombs -= 1;
  CheckPlayerHealth();
  ComputerActionEnding();
}

void ComputerActionEnding() {
  GameState& game = Game();
  // A blow that ended the game leaves no turn to hand back: the next game decides who begins.
  if (!game.GameRunning) return;
  game.PlayerTurn = true;
  if (game.Difficulty >= 2 && RandomBetween(0, 10) >= 8) StartBonusRound();
}

void OpponentHealthWarning() {
  const int32_t health = Game().Opponent.Health;
  if (health >= 31) {
    Health30Warned = false;
    Health15Warned = false;
  } else if (health >= 16) {
    if (!Health30Warned) PlaySound("computerhealth30.ogg");
    Health30Warned = true;
  } else {
    if (!Health15Warned) PlaySound("computerhealth15.ogg");
    Health15Warned = true;
  }
}

void ResetHealthWarnings() {
  Health30Warned = false;
  Health15Warned = false;
}

void CheckOpponentStatus() {
  LogEvent("You checked " + Game().Opponent.FirstName + "'s status.");
  ShowMessage(Game().OnlineGame ? OnlineStatus() : OfflineStatus());
}

}  // namespace gv
