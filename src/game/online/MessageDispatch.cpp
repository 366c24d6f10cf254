// What arrives from the peer: the handshake, then the running game's messages in the order the
// receiver tests them.
#include <string>

#include "game/GameSession.h"
#include "game/duel/PlayerMoves.h"
#include "game/online/NetSocket.h"
#include "game/online/OnlineGame.h"
#include "game/online/OnlineLink.h"
#include "game/online/Protocol.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/Clamp.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// Screams come in separate numbered sets per gender. Scream draws an index from 1 up to the
// matching count, so only members within these counts can ever play.
constexpr int32_t kFemaleScreams = 4;
constexpr int32_t kMaleScreams = 8;
// Restored draws its sound from 1 up to this count in the same way.
constexpr int32_t kRestoreSounds = 4;

// ---- The handshake

void TakeName(GameSession& session, const Message& message) {
  // isFemale is optional, so a name message without it keeps the opponent's current gender.
  // FirstName and Surname come from SplitFullName, while FullName keeps the sent text as it is.
  CombatantRecord& opponent = session.Game().Opponent;
  session.ShowMessage("Welcome to Gorvane! Your opponent is " + message.text);
  if (message.isFemale) opponent.IsFemale = *message.isFemale;
  const NameWords words = SplitFullName(message.text);
  opponent.FirstName = words.first;
  opponent.Surname = words.last;
  opponent.FullName = message.text;
}

// The host answers a name with its own name and returns, so it starts only when a StartGame
// message reaches Handshake. The joiner gets that reply, sends StartGame, and starts at once. The
// order is name, name, then StartGame.
void NameArrived(GameSession& session, const Message& message) {
  const GameState& game = session.Game();
  // The name is stored first so that the log lines below can read the opponent's new FullName.
  TakeName(session, message);
  if (game.IsHost) {
    LogEvent(session, "Players: " + game.Player.FullName +
                          " is hosting a game. Connected and ready to play is " + game.Opponent.FullName);
    SendToPeer(session, NameMessage(game.Player.FullName, game.Player.IsFemale));
    return;
  }
  LogEvent(session, "Players: " + game.Opponent.FullName +
                        " is hosting an online game. Connected and ready to play is " + game.Player.FullName);
  SendToPeer(session, std::string(kStartGameMessage));
  OnlineGameStart(session);
}

void Handshake(GameSession& session, const Message& message) {
  if (message.kind == MessageKind::Name) return NameArrived(session, message);
  // Any other message that arrives before the game runs is dropped.
  if (message.kind != MessageKind::StartGame) return;
  LogEvent(session, "Online game is started!");
  OnlineGameStart(session);
}

// ---- The running game

void Scream(GameSession& session) {
  // The scream uses the local player's own gender, since it is the player who was hit. A male
  // player draws from computerhitm members 1 to 8. PlayAndWait holds this handler until the sound
  // ends, and data arriving meanwhile is handled inside it, as TakeMessages describes.
  const bool female = session.Game().Player.IsFemale;
  const int32_t size = female ? kFemaleScreams : kMaleScreams;
  const int32_t r = Clamp(session.RandomBetween(1, size), 1, size);
  session.Sounds().PlayAndWait(SetMember(female ? "computerhitf" : "computerhitm", r));
}

void Comment(GameSession& session, const Message& message) {
  const CombatantRecord& opponent = session.Game().Opponent;
  // A comment word outside these three cases plays and logs nothing.
  switch (message.comment) {
    case CommentWord::Beast:
      session.Sounds().PlaySound("beast.ogg");
      return LogEvent(session, opponent.FirstName + " called you a beast!");
    case CommentWord::Stuff:
      session.Sounds().PlaySound("stuff.ogg");
      return LogEvent(session, opponent.FirstName + " said stuff you!");
    case CommentWord::Arse:
      session.Sounds().PlaySound("arse.ogg");
      return LogEvent(session,
                      opponent.FirstName + (opponent.IsFemale ? " told you to kiss her fairy rotten arse!"
                                                              : " told you to kiss his fairy rotten arse!"));
  }
}

void Laugh(GameSession& session, const Message& message) {
  LogEvent(session, session.Game().Opponent.FirstName + " laughed at you!");
  // The laugh's gender comes from the message, male when it is absent, and not from the opponent
  // record. laughNumber picks the set member as sent.
  session.Sounds().PlaySound(
      SetMember(message.isFemale.value_or(false) ? "laughf" : "laughm", message.laughNumber));
}

void Missed(GameSession& session) {
  GameState& game = session.Game();
  // A miss empties the opponent's gun and hands the turn to the local player.
  game.Opponent.GunLoaded = false;
  session.Sounds().PlaySound("computergun.ogg");
  session.ShowMessage("Your opponent completely missed.");
  LogEvent(session, game.Opponent.FirstName + "'s shot missed.");
  game.PlayerTurn = true;
}

void WhipMissed(GameSession& session) {
  session.Sounds().PlaySound("computerwhip.ogg");
  session.ShowMessage("the whip misses you. it just cracked the air.");
  LogEvent(session, session.Game().Opponent.FirstName + "'s lash missed!");
  // A whip miss passes the turn but leaves the gun state alone.
  session.Game().PlayerTurn = true;
}

void Loaded(GameSession& session) {
  CombatantRecord& opponent = session.Game().Opponent;
  session.Sounds().PlaySound("computerload.ogg");
  opponent.GunLoaded = true;
  // A stock of 3 becomes 2, while a stock of 0 or below stays as it is. Loading does not pass the
  // turn.
  if (opponent.Bullets > 0) opponent.Bullets -= 1;  // an unlimited stock stays unlimited
  LogEvent(session, opponent.FirstName + " loads the gun!");
}

void Hit(GameSession& session) {
  // Neither a hit nor a lash changes health or the turn here. In this file, only Health, Missed,
  // WhipMissed and Restored pass the turn.
  session.Game().Opponent.GunLoaded = false;
  session.Sounds().PlaySound("computergun.ogg");
  Scream(session);
}

void Lashed(GameSession& session) {
  session.Sounds().PlaySound("computerwhip.ogg");
  Scream(session);
}

void Chat(GameSession& session, const Message& message) {
  const std::string& name = session.Game().Opponent.FirstName;
  session.ShowMessage(message.text, "Message from " + name + "!");
  LogEvent(session, name + " said: " + message.text);
}

void Health(GameSession& session, const Message& message) {
  GameState& game = session.Game();
  const int32_t h = message.health;
  // The loss is measured against health before it is overwritten below: health 70 and a message of
  // 45 log a loss of 25.
  const int32_t loss = game.Player.Health - h;
  const std::string& name = game.Opponent.FirstName;
  LogEvent(session, name + " left you with " + Num(h) + "% health, taking off " + Num(loss) +
                        "% of your original health.");
  session.ShowMessage("you now have " + Num(h) + "% remaining. " + name + " took off " + Num(loss) +
                      "% of your original health.");
  game.Player.Health = h;
  CheckPlayerHealth(session);
  // A duel that this ended keeps its score, and the next one starts with nobody's turn.
  if (!game.GameRunning) return;
  // The opponent scores one point for each damaging round that leaves the duel running.
  game.Opponent.Points += 1;
  game.PlayerTurn = true;
}

void Disconnected(GameSession& session) {
  GameState& game = session.Game();
  LogEvent(session, game.Opponent.FirstName + " disconnected from the game.");
  session.ShowMessage("Sorry, but your opponent, " + game.Opponent.FullName +
                      ", has disconnected from the game. Exitting program.");
  game.OnlineGame = false;
  // With GameRunning cleared, any data still buffered is read in the handshake phase on
  // TakeMessages' next pass.
  game.GameRunning = false;
  session.Window().Form_Unload();
}

void Restored(GameSession& session, const Message& message) {
  GameState& game = session.Game();
  CombatantRecord& opponent = game.Opponent;
  // The gain is added without a cap. The peer's restoresLeft replaces the local count instead of
  // decrementing it.
  opponent.Health += message.gain;
  opponent.Restores = message.restoresLeft;
  LogEvent(session, opponent.FirstName + " used a health restore, leaving " + CountText(opponent.Restores) +
                        " restores remaining and adding " + Num(message.gain));
  const int32_t r = Clamp(session.RandomBetween(1, kRestoreSounds), 1, kRestoreSounds);
  session.Sounds().PlayAndWait(SetMember("computerrestore", r));
  session.ShowMessage(opponent.FirstName + " has regained " + Num(message.gain) +
                      "% health. Health is now at " + Num(opponent.Health) + "%");
  // The turn passes only after the restore sound has finished and the message has been shown.
  game.PlayerTurn = true;
}

void Dispatch(GameSession& session, const Message& message) {
  switch (message.kind) {
    case MessageKind::UserTyping:
      return RemoteTypingNotice(session);
    case MessageKind::Comment:
      return Comment(session, message);
    case MessageKind::Laugh:
      return Laugh(session, message);
    case MessageKind::Miss:
      return Missed(session);
    case MessageKind::WhipMiss:
      return WhipMissed(session);
    case MessageKind::Load:
      return Loaded(session);
    case MessageKind::Hit:
      return Hit(session);
    case MessageKind::Whip:
      // A Whip only plays the crack, while a Lash also makes the local player scream.
      return session.Sounds().PlaySound("computerwhip.ogg");
    case MessageKind::Lash:
      return Lashed(session);
    case MessageKind::Chat:
      return Chat(session, message);
    case MessageKind::Health:
      return Health(session, message);
    case MessageKind::Disconnect:
      return Disconnected(session);
    case MessageKind::Restore:
      return Restored(session, message);
    case MessageKind::Name:
    case MessageKind::StartGame:
      return;  // the handshake is over
  }
}

}  // namespace

void TCP_DataArrival(GameSession& session, int32_t /*bytesTotal*/) {
  NetValue data = std::string();
  // With no maxLen, GetData takes everything buffered as one string, so bytesTotal is not needed.
  session.Socket().GetData(data, vbString);
  session.Online().receiver.Append(std::get<std::string>(data));
  // Each arrival is taken as open, not settled.
  TakeMessages(session, false);
}

void TakeMessages(GameSession& session, bool settled) {
  OnlineLink& link = session.Online();
  // The settle timer is turned off on every entry and turned on again only by a Waiting result
  // below.
  link.settle->SetEnabled(false);
  try {
    for (;;) {
      // A handler that waits lets the next arrival be handled inside it, as the peer expects; what
      // is left when it returns is taken here.
      const bool running = session.Game().GameRunning;
      // The phase is read again on each pass, so a handler that changes GameRunning changes how
      // the rest of the buffer is parsed.
      TakeResult next = link.receiver.Take(running ? ProtocolPhase::Playing : ProtocolPhase::Handshake,
                                           settled ? Arrival::Settled : Arrival::Open);
      switch (next.status) {
        case TakeStatus::Message:
          if (running) {
            Dispatch(session, next.message);
          } else {
            Handshake(session, next.message);
          }
          continue;
        case TakeStatus::Empty:
          return;
        case TakeStatus::Waiting:
          // The partial data stays in the receiver, and the settle timer is armed for the interval
          // the receiver asked for.
          link.settle->SetInterval(next.waitMilliseconds);
          link.settle->SetEnabled(true);
          return;
        case TakeStatus::TooLarge:
          // An oversized message is never dispatched; the link is dropped.
          return ForcedDisconnection(session);
      }
    }
  } catch (const RuntimeError&) {
    // An answer that could not be sent: the peer is gone.
    ForcedDisconnection(session);
  }
}

}  // namespace gv
