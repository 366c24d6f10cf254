/*
 * Runs the computer opponent's turn: a possible taunt, then a roll choosing a bomb, a restore, a
 * whip lash, or arming the gun for a delayed shot on SuspenseTimer's tick. Hits, misses, restores
 * and bombs update the shared GameState, log, show a message and usually add a remark. Every
 * action ends in ComputerActionEnding, which hands the turn to the player while the game runs and
 * sometimes starts the bonus round. Status texts for the opponent are built here too.
 */
#include "game/duel/ComputerOpponent.h"

#include <array>
#include <cctype>
#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/NarrateAttack.h"
#include "game/duel/PlayerMoves.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "game/special/BonusRound.h"
#include "rules/Clamp.h"
#include "rules/Odds.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// One taunt: the rolls it answers, its sound (a numbered set's prefix when numbered, the roll
// picking the member), and its log line, written before or after the sound.
struct Taunt {
  // Inclusive roll bounds; a roll inside no entry's range produces no taunt.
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
// Taunt rolls run from 0 to 20, so a female computer taunts on 8 of 21 rolls with laugh members 1
// to 5, and a male one on 6 with members 1 to 3.
constexpr std::array<Taunt, 4> kFemaleTaunts = {{
    {1, 5, "laughf", true, false, kLaughLog},
    {6, 6, "stuff.ogg", false, false, kStuffLog},
    {7, 7, "beast.ogg", false, false, kBeastLog},
    {8, 8, "arse.ogg", false, false, kArseLog},
}};

// Only the first entry whose range holds the roll is used; PlayAndWait blocks until the taunt
// ends.
void TauntPlayer(GameSession& session, const std::array<Taunt, 4>& taunts, int32_t roll) {
  for (const auto& taunt : taunts) {
    if (roll < taunt.lowRoll || roll > taunt.highRoll) continue;
    if (taunt.logFirst) LogEvent(session, taunt.log);
    session.Sounds().PlayAndWait(taunt.numbered ? SetMember(taunt.sound, roll) : taunt.sound);
    if (!taunt.logFirst) LogEvent(session, taunt.log);
    return;
  }
}

// The whip also serves a computer that changed its mind at the last moment.
void LashWith(GameSession& session, int32_t damage) {
  // A damage of 0 always counts as a miss.
  if (damage == 0) return ComputerWhipMiss(session);
  ComputerWhipHit(session, damage);
}

// Damage runs from 0 to 8; under NeverMiss a 0 becomes 1, so the lash always lands.
int32_t WhipDamage(GameSession& session) {
  const int32_t damage = session.RandomBetween(0, 8);
  return damage == 0 && session.Game().NeverMiss ? 1 : damage;
}

void Lash(GameSession& session) {
  const int32_t damage = WhipDamage(session);
  session.Sounds().PlaySound("computerwhip.ogg");
  if (damage == 0) LogEvent(session, "Computer lashes and misses!");
  LashWith(session, damage);
}

// The interval is set before the timer is enabled, so the shot comes 500 to 1500 ms after arming.
// A gun already loaded is not reloaded and costs no bullet.
void ArmGun(GameSession& session) {
  GameState& game = session.Game();
  const int32_t pause = session.RandomBetween(500, 1500);
  session.Window().SuspenseTimer->SetInterval(pause);
  if (!game.Opponent.GunLoaded) {
    session.Sounds().PlaySound("computerload.ogg");
    LogEvent(session, "Computer loads gun!");
    game.Opponent.GunLoaded = true;
    // Only a positive count is reduced, so -1, meaning unlimited, stays unlimited.
    if (game.Opponent.Bullets > 0) game.Opponent.Bullets -= 1;
  }
  session.Window().SuspenseTimer->SetEnabled(true);
}

// Same damage rule as WhipDamage, but the change of mind is logged first and a miss is logged
// before the whip sound plays.
void ChangeOfMind(GameSession& session) {
  int32_t damage = session.RandomBetween(0, 8);
  LogEvent(session, "Computer opponent changed its mind and used the whip instead.");
  if (damage == 0 && session.Game().NeverMiss) damage = 1;
  if (damage == 0) LogEvent(session, "Computer opponent missed.");
  session.Sounds().PlaySound("computerwhip.ogg");
  LashWith(session, damage);
}

void Fire(GameSession& session) {
  GameState& game = session.Game();
  game.Opponent.GunLoaded = false;
  // Stopping first restarts the shot sound from the beginning if it is still playing.
  session.Sounds().StopSound("computergun.ogg");
  session.Sounds().PlaySound("computergun.ogg");
  // Below Expert, rolls 0 to 4 miss (5 of 16); from Expert up the roll starts at 4, so only 4
  // misses (1 of 12). Under NeverMiss a would-be miss becomes 5 damage.
  int32_t damage = session.RandomBetween(game.Difficulty >= Difficulty::Expert ? 4 : 0, 15);
  if (damage <= 4) {
    if (!game.NeverMiss) {
      LogEvent(session, "Computer fires and misses.");
      return ComputerGunMiss(session);
    }
    damage = 5;
  }
  // With screams on, the scream starts over the shot instead.
  if (game.ScreamsOff) session.Sounds().WaitForSound(session.Sounds().SoundHandle("computergun.ogg"));
  ComputerGunHit(session, damage);
}

// The scream matches the player's gender, since the player is the one hit, and blocks until it
// finishes.
void Scream(GameSession& session) {
  if (session.Game().ScreamsOff) return;
  if (session.Game().Player.IsFemale)
    return session.Sounds().PlayAndWait(SetMember("computerhitf", session.RandomBetween(1, 4)));
  session.Sounds().PlayAndWait(SetMember("computerhitm", session.RandomBetween(1, 8)));
}

// Both hits score a point and take the damage off the player.
void TakeOffPlayer(GameSession& session, int32_t damage) {
  // Health is not floored here; CheckPlayerHealth runs afterwards in each hit path.
  session.Game().Opponent.Points += 1;
  session.Game().Player.Health -= damage;
}

// Upper-cases only the first character; callers pass the fixed pronouns.
std::string Capitalised(std::string word) {
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string OfflineStatus(GameSession& session) {
  const CombatantRecord& computer = session.Game().Opponent;
  const std::string he = computer.IsFemale ? "She" : "He";
  const std::string his = computer.IsFemale ? "her" : "his";
  // Only -1 reads as unlimited; any other count is printed as a number.
  const std::string bullets =
      computer.Bullets == -1 ? "an unlimited number of " : Num(computer.Bullets) + " ";
  const std::string restores = computer.Restores == -1 ? "unlimited" : Num(computer.Restores);
  return "status for " + computer.FirstName + ": " + Num(computer.Points) + " points, along with " +
         Num(computer.Health) + "% health. " + he + " has " + bullets + "bullets in " + his + " stack, and " +
         restores + " health restores. " + he + " has " + Num(computer.Bombs) + " bombs. " +
         Capitalised(his) + " full name for this game is " + computer.FullName + ".";
}

// Counts are printed as plain numbers with no unlimited case, and a sentence about a loaded gun is
// added only when one is loaded.
std::string OnlineStatus(GameSession& session) {
  const CombatantRecord& peer = session.Game().Opponent;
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

// With bombs left, action rolls 2 to 5 (4 of 6) throw one. Otherwise WantsRestore may choose a
// restore, roll 0 whips, and any other roll arms the gun, with the turn finishing on
// SuspenseTimer's tick.
void ComputerTurn(GameSession& session) {
  GameState& game = session.Game();
  LogEvent(session, "It's the computer's turn to try fire yo ass!");
  TauntPlayer(session, game.Opponent.IsFemale ? kFemaleTaunts : kMaleTaunts, session.RandomBetween(0, 20));
  int32_t roll = session.RandomBetween(0, 5);
  if (game.Opponent.Bombs > 0 && roll >= 2) return ComputerBomb(session);
  if (WantsRestore(game.Difficulty, game.Opponent, roll)) return ComputerRestore(session);
  // Out of bullets with an empty gun forces the whip; unlimited (-1) never triggers this.
  if (game.Opponent.Bullets == 0 && !game.Opponent.GunLoaded) roll = 0;
  if (roll == 0) return Lash(session);
  ArmGun(session);
}

// The timer is disabled first so it fires once per arming; 1 roll in 6 switches to the whip.
void SuspenseTimer_Timer(GameSession& session) {
  session.Window().SuspenseTimer->SetEnabled(false);
  if (session.RandomBetween(0, 5) == 0) return ChangeOfMind(session);
  Fire(session);
}

// The scream plays and ends before health changes, so the log and the box show the new health.
void ComputerGunHit(GameSession& session, int32_t damage) {
  const GameState& game = session.Game();
  Scream(session);
  TakeOffPlayer(session, damage);
  LogEvent(session, "Computer fired and took off " + Num(damage) + "% health, leaving you with " +
                        Num(game.Player.Health) + ".");
  const std::string narration = NarrateAttack(session, false, true, damage);
  session.ShowMessage(narration + kCrLf + "you now have " + Num(game.Player.Health) + "% remaining. " +
                      game.Opponent.FirstName + " took off " + Num(damage) + "% of your original health.");
  ComputerRemark(session, RemarkSituation::ComputerGunHit);
  CheckPlayerHealth(session);
  ComputerActionEnding(session);
}

void ComputerGunMiss(GameSession& session) {
  const std::string narration = NarrateAttack(session, false, true, 0);
  session.Sounds().PlaySound("miss.ogg");
  session.ShowMessage(session.Game().Opponent.FirstName + " missed. " + narration);
  ComputerRemark(session, RemarkSituation::ComputerGunMiss);
  ComputerActionEnding(session);
}

void ComputerWhipHit(GameSession& session, int32_t damage) {
  const GameState& game = session.Game();
  Scream(session);
  TakeOffPlayer(session, damage);
  LogEvent(session, game.Opponent.FirstName + "'s stroke hit you with a loud crack! It took off " +
                        Num(damage) + "% health, leaving you with " + Num(game.Player.Health) + ".");
  const std::string narration = NarrateAttack(session, false, false, damage);
  session.ShowMessage(narration + kCrLf + "You now have " + Num(game.Player.Health) + "% health remaining. " +
                      game.Opponent.FirstName + " took off " + Num(damage) + "% of your health.");
  ComputerRemark(session, RemarkSituation::ComputerWhipHit);
  CheckPlayerHealth(session);
  ComputerActionEnding(session);
}

// A whip miss plays no sound of its own and scores nothing.
void ComputerWhipMiss(GameSession& session) {
  session.ShowMessage(NarrateAttack(session, false, false, 0));
  ComputerRemark(session, RemarkSituation::ComputerWhipMiss);
  ComputerActionEnding(session);
}

// The gain (1 to 15) is added without a cap; the sound plays fully before health changes.
void ComputerRestore(GameSession& session) {
  CombatantRecord& computer = session.Game().Opponent;
  const int32_t gain = session.RandomBetween(1, 15);
  session.Sounds().PlayAndWait(SetMember("computerrestore", session.RandomBetween(1, 4)));
  computer.Health += gain;
  // -1 (unlimited) is left as is.
  if (computer.Restores > 0) computer.Restores -= 1;
  LogEvent(session, "Computer used a health restore, leaving " + Num(computer.Restores) + " restores. " +
                        computer.FirstName + " regained " + Num(gain) + "% health, giving " +
                        Num(computer.Health) + ".");
  session.ShowMessage(computer.FirstName + " restored " + Num(gain) + "% health, health now at " +
                      Num(computer.Health) + "%");
  OpponentHealthWarning(session);
  ComputerActionEnding(session);
}

// Rolls of 15 to 50 hit (36 of 51) and score no point, unlike gun and whip hits; a bomb is used up
// whether it hits or misses.
void ComputerBomb(GameSession& session) {
  GameState& game = session.Game();
  const std::string& name = game.Opponent.FirstName;
  LogEvent(session, "Gees my friend! " + name + " really wants to get rid of you, as a bomb was fired!");
  session.Sounds().PlaySound("computerbomb.ogg");
  const int32_t damage = session.RandomBetween(0, 50);
  if (damage >= 15) {
    game.Player.Health -= damage;
    session.ShowMessage(name + " fired a bomb at you, and I'm afraid that it hurt you. It took off " +
                        Num(damage) + "% of your health, leaving you with " + Num(game.Player.Health) + ".");
  } else {
    session.ShowMessage(name + " fired a bomb at you, but it missed.");
  }
  game.Opponent.Bombs -= 1;
  CheckPlayerHealth(session);
  ComputerActionEnding(session);
}

// When GameRunning is false, nothing after this check runs.
void ComputerActionEnding(GameSession& session) {
  GameState& game = session.Game();
  // A blow that ended the game leaves no turn to hand back: the next game decides who begins.
  if (!game.GameRunning) return;
  game.PlayerTurn = true;
  // From Beginner up, rolls 8 to 10 of 0 to 10 (3 in 11) start the bonus round after the turn
  // passes.
  if (game.Difficulty >= Difficulty::Beginner && session.RandomBetween(0, 10) >= 8) StartBonusRound(session);
}

// Each warning plays once per drop into its band, and rising to 31 or more re-arms both. For
// example, 40 to 25 plays the 30 warning, 25 to 20 is silent, and 20 to 10 plays the 15 warning. A
// drop straight from 40 to 10 plays only the 15 warning.
void OpponentHealthWarning(GameSession& session) {
  GameState& game = session.Game();
  const int32_t health = game.Opponent.Health;
  if (health >= 31) {
    game.Health30Warned = false;
    game.Health15Warned = false;
  } else if (health >= 16) {
    if (!game.Health30Warned) session.Sounds().PlaySound("computerhealth30.ogg");
    game.Health30Warned = true;
  } else {
    if (!game.Health15Warned) session.Sounds().PlaySound("computerhealth15.ogg");
    game.Health15Warned = true;
  }
}

// The check is logged before the status box appears.
void CheckOpponentStatus(GameSession& session) {
  LogEvent(session, "You checked " + session.Game().Opponent.FirstName + "'s status.");
  session.ShowMessage(session.Game().OnlineGame ? OnlineStatus(session) : OfflineStatus(session));
}

}  // namespace gv
