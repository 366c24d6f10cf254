#include "game/duel/PlayerMoves.h"

#include <string>

#include "game/sound/GameSounds.h"
#include "game/session/GameState.h"
#include "rules/Clamp.h"
#include "rules/RuntimeError.h"
#include "game/session/Services.h"
#include "game/session/EventLog.h"
#include "game/online/OnlineGame.h"
#include "rules/AttackNarration.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/ComputerOpponent.h"
#include "game/special/CheatPrompt.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int32_t kUserHitSounds = 33;
constexpr int32_t kGunMissBelow = 5;
constexpr int32_t kBombHitsBelow = 9;

// The remark situations of the player's attacks.

// A move that talks to the peer gives up when the peer has vanished, and the game falls back to
// offline play.
template <typename Move>
void GuardAgainstLostPeer(Move move) {
  try {
    move();
  } catch (const RuntimeError&) {
    ForcedDisconnection();
  }
}

// A refused move hands the turn straight back, so the player may choose again.
void Refuse(const std::string& text) {
  ShowMessage(text);
  Game().PlayerTurn = true;
}

void ComputerAnswersOffline() {
  if (!Game().OnlineGame) ComputerTurn();
}

// The second line of a hit's box.
std::string DamageReport(int32_t damage) {
  const CombatantRecord& opponent = Game().Opponent;
  return opponent.FirstName + " now has " + Num(opponent.Health) + "% health remaining. you took off " +
         Num(damage) + (opponent.IsFemale ? "% of her original health." : "% of his original health.");
}

void SendHealthOnline() {
  if (Game().OnlineGame) SendToPeer("health:" + Num(Game().Opponent.Health));
}

void GunHit(int32_t damage) {
  GameState& game = Game();
  if (game.OnlineGame) SendToPeer("hit");
  const std::string text = BuildAttackNarration(true, true, damage);
  PlayAndWait(SetMember("userhit", Clamp(RandomBetween(1, kUserHitSounds), 1, kUserHitSounds)));
  game.Player.Points += 1;
  AwardCheatsFile();
  game.Opponent.Health -= damage;
  LogEvent("You fire and hit at " + game.Opponent.FirstName + ". You took off " + Num(damage) +
           "% health, leaving " + Num(game.Opponent.Health) + ".");
  ShowMessage(text + kCrLf + DamageReport(damage));
  ComputerRemark(kRemarkPlayerGunHit);
  SendHealthOnline();
  if (game.Opponent.Health <= 0) return PlayerWins();
  OpponentHealthWarning();
  ComputerAnswersOffline();
}

void GunMiss() {
  GameState& game = Game();
  if (game.Difficulty == 6) game.Player.Points -= 1;
  const std::string text = BuildAttackNarration(true, true, 0);
  PlaySound("miss.ogg");
  ShowMessage(text);
  LogEvent("You fired but missed!");
  ComputerRemark(kRemarkPlayerGunMiss);
  if (game.OnlineGame) return SendToPeer("miss");
  ComputerTurn();
}

void WhipHit(int32_t damage) {
  GameState& game = Game();
  game.Opponent.Health -= damage;
  const std::string text = BuildAttackNarration(true, false, damage);
  ShowMessage(text + kCrLf + DamageReport(damage));
  LogEvent("You lashed, and it hit home! It took off " + Num(damage) + "% health, leaving " +
           Num(game.Opponent.Health) + ".");
  ComputerRemark(kRemarkPlayerWhipHit);
  SendHealthOnline();
  if (game.Opponent.Health <= 0) return PlayerWins();
  // A lash that kills earns no point; one that leaves the opponent standing does.
  game.Player.Points += 1;
  AwardCheatsFile();
  if (game.OnlineGame) return;
  OpponentHealthWarning();
  ComputerTurn();
}

void WhipMiss() {
  ShowMessage(BuildAttackNarration(true, false, 0));
  LogEvent("You do a fantastic whip crack, but I'm afraid it ain't hit your target!");
  ComputerRemark(kRemarkPlayerWhipMiss);
  if (Game().OnlineGame) return SendToPeer("whipmiss");
  ComputerTurn();
}

void BombHit() {
  GameState& game = Game();
  const int32_t damage = Clamp(RandomBetween(15, 50), 15, 50);
  game.Opponent.Health -= damage;
  const std::string health = Num(game.Opponent.Health);
  LogEvent("My oh my! You're using a bomb! It took off " + Num(damage) +
           "% of the computer's health, leaving it with " + health + "!");
  ShowMessage("You fire a bomb, and it hits " + game.Opponent.FirstName + ", who now has " + health +
              "% health. It took off " + Num(damage) + "% health.");
  if (game.Opponent.Health <= 0) return PlayerWins();
  ComputerTurn();
}

void BombMiss() {
  LogEvent("What a waste of bomb! It missed! I wouldn't be surprised if it burnt down next door's garden!");
  ShowMessage("You fired a bomb at " + Game().Opponent.FirstName + ", but it missed.");
  ComputerTurn();
}

// The background music by the player's health: 1 above 30 %, 2 from 16 to 30 %, 3 from 1 to 15 %;
// 0 for a dead player, who gets no new music.
int32_t MusicLevelFor(int32_t health) {
  if (health > 30) return 1;
  if (health > 15) return 2;
  return health >= 1 ? 3 : 0;
}

void PlayLevelMusic(int32_t level) {
  for (const char* suffix : {".ogg", "o.ogg"}) {
    for (int32_t other = 1; other <= 3; ++other) {
      if (other != level) StopSound("level" + std::to_string(other) + suffix);
    }
  }
  PlaySound("level" + std::to_string(level) + (Game().OnlineGame ? "o.ogg" : ".ogg"), true);
}

int32_t RestoreGain(int32_t health) {
  const int32_t gain = health > 85 ? RandomBetween(1, 100 - health) : RandomBetween(1, 15);
  return health == 99 ? 1 : gain;
}

}  // namespace

void FirePlayerGun() {
  GuardAgainstLostPeer([] {
    GameState& game = Game();
    game.PlayerTurn = false;
    if (!game.Player.GunLoaded)
      return Refuse("alert! your gun isn't loaded. please reload it by pressing 3.");
    PlaySound("usergun.ogg");
    int32_t damage = Clamp(RandomBetween(0, 15), 0, 15);
    if (damage < kGunMissBelow && game.NeverMiss) damage = kGunMissBelow;
    if (damage < kGunMissBelow) {
      GunMiss();
    } else {
      GunHit(damage);
    }
    game.Player.GunLoaded = false;
  });
}

void LashPlayerWhip() {
  GuardAgainstLostPeer([] {
    GameState& game = Game();
    game.PlayerTurn = false;
    int32_t damage = RandomBetween(0, 8);
    if (damage == 0 && game.NeverMiss) damage = 1;
    if (damage == 0) {
      PlayAndWait("userwhip.ogg");
      return WhipMiss();
    }
    if (game.OnlineGame) SendToPeer("lash");
    PlaySound("userwhip.ogg");
    WhipHit(damage);
  });
}

void LoadPlayerGun() {
  GuardAgainstLostPeer([] {
    CombatantRecord& player = Game().Player;
    if (player.Bullets == 0) {
      ShowMessage(
          "alert! you have no more bullets in your stack! you will have to try and fight with your remaining "
          "weapon ... your bullwhip! good luck!");
      return;
    }
    if (player.GunLoaded) {
      ShowMessage("alert! you already have a bullet loaded in your gun.");
      return;
    }
    if (Game().OnlineGame) SendToPeer("load");
    PlaySound("userload.ogg");
    player.GunLoaded = true;
    if (player.Bullets > 0) player.Bullets -= 1;
    LogEvent("You load that all too fatal gun!");
  });
}

void ShowPlayerStatus() {
  const CombatantRecord& player = Game().Player;
  LogEvent("you check your status.");
  std::string text = "your status: you currently have " + Num(player.Points) + " points and " +
                     Num(player.Health) + "% health remaining. you have " + CountText(player.Bullets) +
                     " bullets left on your person, and unlimited lashes with your bullwhip. You have " +
                     CountText(player.Restores) + " health restores. You have " + Num(player.Bombs) +
                     " bombs. Your full name for this game is " + player.FullName + ".";
  if (player.GunLoaded) text += " you currently have a bullet loaded in your gun.";
  ShowMessage(text);
}

void RestorePlayerHealth() {
  GuardAgainstLostPeer([] {
    GameState& game = Game();
    CombatantRecord& player = game.Player;
    game.PlayerTurn = false;
    if (player.Restores == 0) return Refuse("You do not have any health restores left.");
    if (player.Health == 100) {
      return Refuse("You cannot currently restore any health, as you already have 100%.");
    }
    const int32_t gain = RestoreGain(player.Health);
    player.Health += gain;
    if (player.Restores > 0) player.Restores -= 1;
    if (game.OnlineGame) SendToPeer("restore#" + Num(gain) + "#" + Num(player.Restores));
    PlayAndWait("userrestore.ogg");
    ShowMessage("You have regained " + Num(gain) + "% health. You now have " + Num(player.Health) +
                "% health.");
    LogEvent("You have used a health restore, leaving you with " + Num(player.Restores) +
             " restores remaining. You regained " + Num(gain) + "% health, giving you " + Num(player.Health) +
             ".");
    CheckPlayerHealth();
    ComputerAnswersOffline();
  });
}

void ThrowPlayerBomb() {
  GameState& game = Game();
  if (game.OnlineGame) return;
  // Bombs have no "unlimited" count: a count pushed below 0 holds no bomb either.
  if (game.Player.Bombs <= 0) {
    ShowMessage("You have no bombs to fire.");
    return;
  }
  game.Player.Bombs -= 1;
  game.PlayerTurn = false;
  PlaySound("userbomb.ogg");
  if (RandomBetween(0, 10) < kBombHitsBelow) {
    BombHit();
  } else {
    BombMiss();
  }
}

void CheckPlayerHealth() {
  const GameState& game = Game();
  const int32_t level = MusicLevelFor(game.Player.Health);
  if (!game.MusicOff && level > 0) PlayLevelMusic(level);
  if (game.Player.Health < 1) PlayerLoses();
}

}  // namespace gv
