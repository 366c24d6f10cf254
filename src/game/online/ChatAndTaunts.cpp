// The side channels of an online game: typed chat with its typing notice, and the sound taunts
// (which work offline too, played only here).
#include <cmath>

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/forms/GameForms.h"
#include "game/online/OnlineDialogs.h"
#include "game/online/OnlineForms.h"
#include "game/online/OnlineGame.h"
#include "game/online/OnlineLink.h"
#include "game/online/Protocol.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// A failed send on a side channel means the connection is gone, as for the chat's own send.
template <typename Send>
void SendOrFallBack(GameSession& session, Send send) {
  // Only RuntimeError is caught; any other exception propagates. On failure the chat window is
  // hidden and the game switches to offline mode.
  try {
    send();
  } catch (const RuntimeError&) {
    LogEvent(session, "You tried to send a message but there was an error.");
    HideForm(session, session.Online().MessageHandler);
    FallBackOffline(
        session,
        "there was an error sending your message. either you could've lost internet access, or your "
        "opponent was forcefully disconnected. Switching to offline mode.");
  }
}

// ---- Taunts

void SendLaugh(GameSession& session, bool isFemale) {
  // The laugh number is drawn once and used for both the message and the local sound, so both
  // sides play the same laugh.
  const int32_t n = session.RandomBetween(1, isFemale ? kFemaleLaughs : kMaleLaughs);
  // Offline, the taunt plays only locally; nothing is sent.
  if (session.Game().OnlineGame) SendToPeer(session, LaughMessage(isFemale, n));
  session.Sounds().PlaySound(SetMember(isFemale ? "laughf" : "laughm", n));
}

void SendComment(GameSession& session, CommentWord word, const char* sound) {
  if (session.Game().OnlineGame) SendToPeer(session, CommentMessage(word));
  session.Sounds().PlaySound(sound);
}

void PlayTaunt(GameSession& session, Taunt taunt) {
  switch (taunt) {
    case Taunt::Laugh:
      return SendLaugh(session, session.Game().Player.IsFemale);
    case Taunt::Beast:
      return SendComment(session, CommentWord::Beast, "beast.ogg");
    case Taunt::Arse:
      return SendComment(session, CommentWord::Arse, "arse.ogg");
    case Taunt::Stuff:
      return SendComment(session, CommentWord::Stuff, "stuff.ogg");
  }
}

void SendTaunt_Click(GameSession& session) {
  Form& form = *session.Online().Sounds;
  const int index = form["SoundList"].listIndex;
  // An index outside the table, such as -1 for no selection, sends nothing. The form is unloaded
  // either way.
  if (index >= 0 && index < static_cast<int>(kTauntEntries.size())) {
    SendOrFallBack(session, [&] { PlayTaunt(session, kTauntEntries[index].taunt); });
  }
  UnloadForm(session, form);
}

// ---- Chat

// Speaks the character just typed: a letter or a digit; anything else is silent.
void TypingEcho(GameSession& session, char typed) {
  GameSounds& sounds = session.Sounds();
  sounds.StopLettersAndNumbers();
  // Upper-case letters are folded to lower case before the lookup.
  const char c = (typed >= 'A' && typed <= 'Z') ? static_cast<char>(typed - 'A' + 'a') : typed;
  // Letters map to sounds 1 to 26 ('a' is 1); digits map to sounds 0 to 9.
  if (c >= 'a' && c <= 'z') return sounds.Audio().SoundPlay(sounds.LetterSound(c - 'a' + 1));
  if (c >= '0' && c <= '9') sounds.Audio().SoundPlay(sounds.DigitSound(c - '0'));
}

void Msg_Change(GameSession& session) {
  OnlineLink& link = session.Online();
  const std::string now = link.MessageHandler["Msg"].text;
  // The previous text is moved out and replaced, so typed always holds the box's latest contents
  // for the next comparison.
  const std::string before = std::move(link.typed);
  link.typed = now;
  // Every change sends the typing notice, deletions included.
  SendOrFallBack(session, [&] { SendToPeer(session, std::string(kUserTypingMessage)); });
  // A character added at the end is the key just typed; a deletion speaks nothing.
  if (now.size() == before.size() + 1 && now.compare(0, before.size(), before) == 0)
    TypingEcho(session, now.back());
}

void CloseChat(GameSession& session) {
  HideForm(session, session.Online().MessageHandler);
  session.Window().Show();
}

void Submit_Click(GameSession& session) {
  Form& form = session.Online().MessageHandler;
  const std::string text = form["Msg"].text;
  // An empty message only shows an alert; nothing is sent.
  if (text.empty()) {
    session.ShowMessage("Please enter a message.", "error", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // Everything after SendToPeer sits inside the guarded call, so a failed send skips the log line,
  // the clearing and the closing.
  SendOrFallBack(session, [&] {
    ComputerRemark(session, RemarkSituation::ChatSent);
    SendToPeer(session, ChatMessage(text));
    LogEvent(session, "You said: " + WithoutControlCharacters(text));
    form["Msg"].text.clear();
    // Clearing typed along with the box means the next Msg_Change compares against an empty text.
    session.Online().typed.clear();
    CloseChat(session);
  });
}

}  // namespace

Form MakeMessageHandlerForm(GameSession& session) {
  return MakeMessageHandlerForm(MessageHandlerHandlers{
      .Form_Load =
          [&session] {
            // The caption is rebuilt from the opponent's first name each time the chat window
            // loads.
            session.Online().MessageHandler.caption = ChatCaption(session.Game().Opponent.FirstName);
            session.Window().Hide();
          },
      .Msg_Change = [&session] { Msg_Change(session); },
      .Submit_Click = [&session] { Submit_Click(session); },
      .Ccl_Click = [&session] { CloseChat(session); },
      .Form_Unload = [&session] { session.Window().Show(); },
  });
}

Form MakeSoundsForm(GameSession& session) {
  return MakeSoundsForm(SoundsHandlers{
      .Form_Load = [&session] { session.Window().Hide(); },
      .Send_Click = [&session] { SendTaunt_Click(session); },
      .Ccl_Click = [&session] { UnloadForm(session, *session.Online().Sounds); },
      .Form_Unload = [&session] { session.Window().Show(); },
  });
}

void OpenChat(GameSession& session) {
  session.Window().Hide();
  ShowForm(session, session.Online().MessageHandler);
}

void OpenSoundTaunts(GameSession& session) {
  OnlineLink& link = session.Online();
  // A fresh Sounds form is built and wrapped at the boundary each time the taunts open, replacing
  // the previous one.
  link.Sounds = FormAtBoundary(session, MakeSoundsForm(session));
  ShowForm(session, *link.Sounds);
}

void RemoteTypingNotice(GameSession& session) {
  GameSounds& sounds = session.Sounds();
  const int32_t type = sounds.SoundHandle("type.ogg");
  // The pitch is doubled for this one play and then halved back with rounding. For example, 100
  // becomes 200 and then 100 again. The restore runs after PlayAndWait returns.
  sounds.Audio().SoundSetPitch(type, sounds.Audio().SoundGetPitch(type) * 2);
  sounds.PlayAndWait("type.ogg");
  const double pitch = sounds.Audio().SoundGetPitch(type);
  sounds.Audio().SoundSetPitch(type, static_cast<int32_t>(std::nearbyint(pitch / 2)));
}

}  // namespace gv
