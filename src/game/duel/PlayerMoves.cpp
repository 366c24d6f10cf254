/*
 * Carries out the player's moves in a duel and what follows them. Fire, lash and restore clear
 * PlayerTurn, roll for the outcome and pass to a hit or miss handler, which narrates, logs, makes
 * a remark and then ends the game or hands over: to the computer offline, or to the peer by
 * message online. Moves that send to the peer run inside GuardAgainstLostPeer, so a RuntimeError
 * becomes a forced disconnection. Bombs run only offline. CheckPlayerHealth picks the battle music
 * by the player's health and ends the game below 1.
 */
#include "game/duel/PlayerMoves.h"

#include <string>

#include "game/GameSession.h"
#include "game/duel/ComputerOpponent.h"
#include "game/duel/ComputerRemarks.h"
#include "game/duel/GameEnd.h"
#include "game/duel/NarrateAttack.h"
#include "game/online/OnlineGame.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/sound/GameSounds.h"
#include "game/special/CheatPrompt.h"
#include "rules/Clamp.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";
// Count of userhit sounds that SetMember chooses from; the roll runs from 1 to this count.
constexpr int32_t kUserHitSounds = 33;
// A gun damage roll below 5 misses; with NeverMiss a roll of 3 is lifted to 5 and hits for 5.
constexpr int32_t kGunMissBelow = 5;
// Bomb rolls run from 0 to 10 and those below 9 hit, so only 9 and 10 miss.
constexpr int32_t kBombHitsBelow = 9;

// The remark situations of the player's attacks.

// A move that talks to the peer gives up when the peer has vanished, and the game falls back to
// offline play.
template <typename Move>
void GuardAgainstLostPeer(GameSession& session, Move move) {
  // Any RuntimeError thrown in the move, not only one from SendToPeer, leads to
  // ForcedDisconnection, and the rest of the move is skipped.
  try {
    move();
  } catch (const RuntimeError&) {
    ForcedDisconnection(session);
  }
}

// A refused move hands the turn straight back, so the player may choose again.
void Refuse(GameSession& session, const std::string& text) {
  session.ShowMessage(text);
  session.Game().PlayerTurn = true;
}

// Online, the peer answers the move, so the computer moves only in an offline game.
void ComputerAnswersOffline(GameSession& session) {
  if (!session.Game().OnlineGame) ComputerTurn(session);
}

// The second line of a hit's box.
std::string DamageReport(GameSession& session, int32_t damage) {
  const CombatantRecord& opponent = session.Game().Opponent;
  return opponent.FirstName + " now has " + Num(opponent.Health) + "% health remaining. you took off " +
         Num(damage) + (opponent.IsFemale ? "% of her original health." : "% of his original health.");
}

void SendHealthOnline(GameSession& session) {
  // Called after the damage is taken off, so the peer gets the health left after the hit.
  if (session.Game().OnlineGame) SendToPeer(session, "health:" + Num(session.Game().Opponent.Health));
}

// The "hit" message goes out before any sound or box, and the health update only after the remark.
// AwardCheatsFile follows each point the player earns, here and in WhipHit.
void GunHit(GameSession& session, int32_t damage) {
  GameState& game = session.Game();
  if (game.OnlineGame) SendToPeer(session, "hit");
  const std::string text = NarrateAttack(session, true, true, damage);
  session.Sounds().PlayAndWait(
      SetMember("userhit", Clamp(session.RandomBetween(1, kUserHitSounds), 1, kUserHitSounds)));
  game.Player.Points += 1;
  AwardCheatsFile(session);
  // Health may drop below 0: 10 health hit for 15 leaves -5, and the test below still ends the
  // game.
  game.Opponent.Health -= damage;
  LogEvent(session, "You fire and hit at " + game.Opponent.FirstName + ". You took off " + Num(damage) +
                        "% health, leaving " + Num(game.Opponent.Health) + ".");
  session.ShowMessage(text + kCrLf + DamageReport(session, damage));
  ComputerRemark(session, RemarkSituation::PlayerGunHit);
  SendHealthOnline(session);
  if (game.Opponent.Health <= 0) return PlayerWins(session);
  OpponentHealthWarning(session);
  ComputerAnswersOffline(session);
}

void GunMiss(GameSession& session) {
  GameState& game = session.Game();
  // Only on Impossible does a miss cost a point, so Points can fall below 0.
  if (game.Difficulty == Difficulty::Impossible) game.Player.Points -= 1;
  const std::string text = NarrateAttack(session, true, true, 0);
  session.Sounds().PlaySound("miss.ogg");
  session.ShowMessage(text);
  LogEvent(session, "You fired but missed!");
  ComputerRemark(session, RemarkSituation::PlayerGunMiss);
  if (game.OnlineGame) return SendToPeer(session, "miss");
  ComputerTurn(session);
}

// Unlike GunHit, the health is taken off before the narration is built, and an online lash ends
// after the point, with no health warning.
void WhipHit(GameSession& session, int32_t damage) {
  GameState& game = session.Game();
  game.Opponent.Health -= damage;
  const std::string text = NarrateAttack(session, true, false, damage);
  session.ShowMessage(text + kCrLf + DamageReport(session, damage));
  LogEvent(session, "You lashed, and it hit home! It took off " + Num(damage) + "% health, leaving " +
                        Num(game.Opponent.Health) + ".");
  ComputerRemark(session, RemarkSituation::PlayerWhipHit);
  SendHealthOnline(session);
  if (game.Opponent.Health <= 0) return PlayerWins(session);
  // A lash that kills earns no point; one that leaves the opponent standing does.
  game.Player.Points += 1;
  AwardCheatsFile(session);
  // Online, LashPlayerWhip has already sent "lash" and SendHealthOnline the health, so nothing
  // more is sent.
  if (game.OnlineGame) return;
  OpponentHealthWarning(session);
  ComputerTurn(session);
}

void WhipMiss(GameSession& session) {
  session.ShowMessage(NarrateAttack(session, true, false, 0));
  LogEvent(session, "You do a fantastic whip crack, but I'm afraid it ain't hit your target!");
  ComputerRemark(session, RemarkSituation::PlayerWhipMiss);
  if (session.Game().OnlineGame) return SendToPeer(session, "whipmiss");
  ComputerTurn(session);
}

void BombHit(GameSession& session) {
  GameState& game = session.Game();
  // Damage is drawn from 15 to 50; a computer at 40 health hit for 45 drops to -5 and loses.
  const int32_t damage = Clamp(session.RandomBetween(15, 50), 15, 50);
  game.Opponent.Health -= damage;
  const std::string health = Num(game.Opponent.Health);
  LogEvent(session, "My oh my! You're using a bomb! It took off " + Num(damage) +
                        "% of the computer's health, leaving it with " + health + "!");
  session.ShowMessage("You fire a bomb, and it hits " + game.Opponent.FirstName + ", who now has " + health +
                      "% health. It took off " + Num(damage) + "% health.");
  if (game.Opponent.Health <= 0) return PlayerWins(session);
  // No online branch is needed, as ThrowPlayerBomb returns at once in an online game.
  ComputerTurn(session);
}

void BombMiss(GameSession& session) {
  LogEvent(session,
           "What a waste of bomb! It missed! I wouldn't be surprised if it burnt down next door's garden!");
  session.ShowMessage("You fired a bomb at " + session.Game().Opponent.FirstName + ", but it missed.");
  ComputerTurn(session);
}

// The background music by the player's health: 1 above 30 %, 2 from 16 to 30 %, 3 from 1 to 15 %;
// 0 for a dead player, who gets no new music.
int32_t MusicLevelFor(int32_t health) {
  if (health > 30) return 1;
  if (health > 15) return 2;
  return health >= 1 ? 3 : 0;
}

// Stops the two other levels in both the offline set and the online "o" set, then plays the chosen
// level for the current mode. For level 2 offline it stops level1, level3, level1o and level3o,
// and leaves level2o alone.
void PlayLevelMusic(GameSession& session, int32_t level) {
  for (const char* suffix : {".ogg", "o.ogg"}) {
    for (int32_t other = 1; other <= 3; ++other) {
      if (other != level) session.Sounds().StopSound("level" + std::to_string(other) + suffix);
    }
  }
  session.Sounds().PlaySound("level" + std::to_string(level) + (session.Game().OnlineGame ? "o.ogg" : ".ogg"),
                             true);
}

// Above 85 the gain is capped by the room left to 100: at 90 it is 1 to 10. From 85 down it is 1
// to 15, so 80 can reach 95. At 99 both paths give 1.
int32_t RestoreGain(GameSession& session, int32_t health) {
  const int32_t gain = health > 85 ? session.RandomBetween(1, 100 - health) : session.RandomBetween(1, 15);
  return health == 99 ? 1 : gain;
}

}  // namespace

void FirePlayerGun(GameSession& session) {
  GuardAgainstLostPeer(session, [&session] {
    GameState& game = session.Game();
    game.PlayerTurn = false;
    // PlayerTurn was cleared above; Refuse sets it again, so an unloaded gun costs no turn.
    if (!game.Player.GunLoaded)
      return Refuse(session, "alert! your gun isn't loaded. please reload it by pressing 3.");
    session.Sounds().PlaySound("usergun.ogg");
    int32_t damage = Clamp(session.RandomBetween(0, 15), 0, 15);
    if (damage < kGunMissBelow && game.NeverMiss) damage = kGunMissBelow;
    if (damage < kGunMissBelow) {
      GunMiss(session);
    } else {
      GunHit(session, damage);
    }
    // The gun is emptied after the hit or miss handler has run, along with any computer turn or
    // game end it started; a lost peer skips this line.
    game.Player.GunLoaded = false;
  });
}

void LashPlayerWhip(GameSession& session) {
  GuardAgainstLostPeer(session, [&session] {
    GameState& game = session.Game();
    game.PlayerTurn = false;
    // Damage runs from 0 to 8, where 0 is a miss that NeverMiss turns into a hit for 1.
    int32_t damage = session.RandomBetween(0, 8);
    if (damage == 0 && game.NeverMiss) damage = 1;
    if (damage == 0) {
      // A miss waits for the whip sound before its box; a hit plays the sound without waiting and
      // first sends "lash" when online.
      session.Sounds().PlayAndWait("userwhip.ogg");
      return WhipMiss(session);
    }
    if (game.OnlineGame) SendToPeer(session, "lash");
    session.Sounds().PlaySound("userwhip.ogg");
    WhipHit(session, damage);
  });
}

void LoadPlayerGun(GameSession& session) {
  GuardAgainstLostPeer(session, [&session] {
    // Loading leaves PlayerTurn alone and starts no computer turn.
    CombatantRecord& player = session.Game().Player;
    // Only a count of exactly 0 blocks loading; the decrement below skips counts that are not
    // above 0, so such counts never change.
    if (player.Bullets == 0) {
      session.ShowMessage(
          "alert! you have no more bullets in your stack! you will have to try and fight with your remaining "
          "weapon ... your bullwhip! good luck!");
      return;
    }
    if (player.GunLoaded) {
      session.ShowMessage("alert! you already have a bullet loaded in your gun.");
      return;
    }
    if (session.Game().OnlineGame) SendToPeer(session, "load");
    session.Sounds().PlaySound("userload.ogg");
    player.GunLoaded = true;
    if (player.Bullets > 0) player.Bullets -= 1;
    LogEvent(session, "You load that all too fatal gun!");
  });
}

void ShowPlayerStatus(GameSession& session) {
  const CombatantRecord& player = session.Game().Player;
  LogEvent(session, "you check your status.");
  std::string text = "your status: you currently have " + Num(player.Points) + " points and " +
                     Num(player.Health) + "% health remaining. you have " + CountText(player.Bullets) +
                     " bullets left on your person, and unlimited lashes with your bullwhip. You have " +
                     CountText(player.Restores) + " health restores. You have " + Num(player.Bombs) +
                     " bombs. Your full name for this game is " + player.FullName + ".";
  if (player.GunLoaded) text += " you currently have a bullet loaded in your gun.";
  session.ShowMessage(text);
}

void RestorePlayerHealth(GameSession& session) {
  GuardAgainstLostPeer(session, [&session] {
    GameState& game = session.Game();
    CombatantRecord& player = game.Player;
    game.PlayerTurn = false;
    // Both refusals hand the turn back through Refuse, and Restores, like Bullets, only drops
    // while above 0.
    if (player.Restores == 0) return Refuse(session, "You do not have any health restores left.");
    if (player.Health == 100) {
      return Refuse(session, "You cannot currently restore any health, as you already have 100%.");
    }
    const int32_t gain = RestoreGain(session, player.Health);
    player.Health += gain;
    if (player.Restores > 0) player.Restores -= 1;
    // The peer gets the gain and the restores left, split by '#', for example "restore#7#2".
    if (game.OnlineGame) SendToPeer(session, "restore#" + Num(gain) + "#" + Num(player.Restores));
    session.Sounds().PlayAndWait("userrestore.ogg");
    session.ShowMessage("You have regained " + Num(gain) + "% health. You now have " + Num(player.Health) +
                        "% health.");
    LogEvent(session, "You have used a health restore, leaving you with " + Num(player.Restores) +
                          " restores remaining. You regained " + Num(gain) + "% health, giving you " +
                          Num(player.Health) + ".");
    // Moves the music to the level the new health calls for: 14 plus 5 gives 19, from level 3 to
    // level 2.
    CheckPlayerHealth(session);
    ComputerAnswersOffline(session);
  });
}

void ThrowPlayerBomb(GameSession& session) {
  GameState& game = session.Game();
  // Online the call does nothing, and the turn stays as it was.
  if (game.OnlineGame) return;
  // Bombs have no "unlimited" count: a count pushed below 0 holds no bomb either.
  if (game.Player.Bombs <= 0) {
    session.ShowMessage("You have no bombs to fire.");
    return;
  }
  // The bomb is spent and the turn given up before the roll, so a miss costs both.
  game.Player.Bombs -= 1;
  game.PlayerTurn = false;
  session.Sounds().PlaySound("userbomb.ogg");
  if (session.RandomBetween(0, 10) < kBombHitsBelow) {
    BombHit(session);
  } else {
    BombMiss(session);
  }
}

// With music off this only checks for a loss; a dead player's level of 0 starts no music before
// PlayerLoses runs.
void CheckPlayerHealth(GameSession& session) {
  const GameState& game = session.Game();
  const int32_t level = MusicLevelFor(game.Player.Health);
  if (!game.MusicOff && level > 0) PlayLevelMusic(session, level);
  if (game.Player.Health < 1) PlayerLoses(session);
}

void ToggleMusic(GameSession& session) {
  GameState& game = session.Game();
  if (!game.MusicOff) {
    // Turning off uses StopMusic rather than the level names; turning on leaves the level to
    // CheckPlayerHealth, which would also run PlayerLoses for health below 1.
    session.Sounds().StopMusic();
    game.MusicOff = true;
    LogEvent(session, "you turned off music.");
    return;
  }
  game.MusicOff = false;
  CheckPlayerHealth(session);  // starts the battle music that the player's health calls for
  LogEvent(session, "you turned on music.");
}

void ToggleScreams(GameSession& session) {
  GameState& game = session.Game();
  game.ScreamsOff = !game.ScreamsOff;
  LogEvent(session, game.ScreamsOff ? "you turned screams off." : "you turned screams on.");
}

}  // namespace gv
