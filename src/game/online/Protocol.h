#pragma once
// The online game's wire protocol: the texts the two copies send each other, and the receiver that
// takes them off the front of what has arrived.
//
// The wire has bare texts: no terminator, no length prefix. Other copies of the game send each
// message with one send and read each arrival as one message, so we keep the texts byte for byte and
// find the boundaries by grammar instead:
// - exact keywords ("hit", "UserTyping", ...) are taken when they stand at the front of the buffer,
//   whatever follows them: "UserTypinghit" is two messages;
// - "comment:" takes one of its three words, "laugh:" a gender digit, ":" and a laugh number within
//   that gender's set, "health:" one integer, "restore#" two integers joined by "#" (an integer is an
//   optional sign and digits, range-checked while it is read);
// - "message:" and the name message take everything that has arrived, as a peer that reads one
//   arrival as one message would. A chat text cut by the network is therefore shown cut; that is
//   rare (a short send arrives whole), while waiting for more would glue the sender's next message
//   onto the chat text. "message:" with no text yet waits for its text.
// A number that runs to the end of the buffer may go on in the next arrival ("health:5", then "0"):
// the receiver holds it for a short settle time before handing it over; nothing can be glued onto a
// number, since no message starts with a digit. A proper prefix of a message waits for its rest, for
// a longer but bounded time. Anything else at the front is not a message of this game, and
// everything that has arrived is dropped, as the other copies ignore a text they do not know.
//
// The name message. During the handshake the only keyword is "startgame"; any other text is a name
// message, "<full name>:true" or "<full name>:false", read as the other copies read it: split on ":",
// the name is the first field and the gender the second. A name may hold anything, even text that
// looks like another message, so the name message never ends early: it takes the rest of what has
// arrived. It waits while it has no ":" yet, or while its gender field is still a proper prefix of
// "true" or "false", so a name cut anywhere by the network is read whole. A name that starts with
// "startgame" is read as "startgame". The handshake has one message in flight at a time, so nothing
// else arrives with a name.
//
// Text that will be shown or logged (a name, a chat text) is stripped of control characters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gv {

// ---- Sending ---------------------------------------------------------------------------------

enum class CommentWord { Arse, Stuff, Beast };

inline constexpr std::string_view kStartGameMessage = "startgame";
inline constexpr std::string_view kUserTypingMessage = "UserTyping";
inline constexpr std::string_view kLoadMessage = "load";
inline constexpr std::string_view kHitMessage = "hit";
inline constexpr std::string_view kMissMessage = "miss";
inline constexpr std::string_view kLashMessage = "lash";
inline constexpr std::string_view kWhipMissMessage = "whipmiss";
inline constexpr std::string_view kDisconnectMessage = "disconnect";

// The sizes of the two laugh sets: a female player laughs 1 to 5, a male player 1 to 3.
inline constexpr int32_t kFemaleLaughs = 5;
inline constexpr int32_t kMaleLaughs = 3;

// "<full name>:true" or "<full name>:false".
std::string NameMessage(std::string_view fullName, bool isFemale);
// "comment:arse", "comment:stuff" or "comment:beast".
std::string CommentMessage(CommentWord word);
// "laugh:" g ":" n, g "1" for a female laugh and "0" for a male one.
std::string LaughMessage(bool isFemale, int32_t laughNumber);
// "health:" h.
std::string HealthMessage(int32_t health);
// "restore#" gain "#" left.
std::string RestoreMessage(int32_t gain, int32_t restoresLeft);
// "message:" followed by the chat text exactly as typed.
std::string ChatMessage(std::string_view text);

// ---- Receiving -------------------------------------------------------------------------------

// Listed in the order the receiver tests them in a running game; the first two are the handshake's.
enum class MessageKind {
  Name,
  StartGame,
  UserTyping,
  Comment,
  Laugh,
  Miss,
  WhipMiss,
  Load,
  Hit,
  Whip,
  Lash,
  Chat,
  Health,
  Disconnect,
  Restore,
};

struct Message {
  MessageKind kind = MessageKind::StartGame;
  // Name: the full name. Chat: the text up to its first ":", as the other copies show it. Both
  // stripped of control characters; a name is never empty.
  std::string text;
  // Name: the gender field when it is exactly "true" or "false"; empty leaves the gender as it was.
  // Laugh: the laughing player's gender.
  std::optional<bool> isFemale;
  CommentWord comment = CommentWord::Beast;  // Comment
  int32_t laughNumber = 0;                   // Laugh: 1 to 5 (female) or 1 to 3 (male)
  int32_t health = 0;                        // Health: the receiver's new health
  int32_t gain = 0;                          // Restore: health regained, 0 or more
  int32_t restoresLeft = 0;                  // Restore: restores left, -1 for unlimited
};

// Which grammar applies: the handshake's (the game is not running yet) or the running game's.
enum class ProtocolPhase { Handshake, Playing };

// Whether more bytes may still arrive for what is in the buffer. Settled: the buffer is everything,
// as after the settle time has passed with nothing new.
enum class Arrival { Open, Settled };

enum class FrontStatus {
  Complete,  // a whole message of `length` bytes
  MayGoOn,   // a whole message of `length` bytes running to the end: more bytes might extend it
  Partial,   // the start of a message: wait for its rest
  Garbage,   // not a message of this game: drop everything buffered
};

struct Front {
  FrontStatus status = FrontStatus::Garbage;
  size_t length = 0;  // Complete and MayGoOn: the bytes the message takes
  Message message;    // Complete and MayGoOn
};

// Numbers outside -kProtocolNumberLimit..kProtocolNumberLimit are malformed: no honest game comes
// near them, and the receiver's arithmetic on them can then never overflow.
inline constexpr int32_t kProtocolNumberLimit = 1000000;

// Reads the message at the front of buffer. A pure function: a fuzz target calls it on any bytes.
// With Arrival::Settled it never answers MayGoOn or Partial: a complete message is Complete and a
// partial one is Garbage.
Front ParseFront(std::string_view buffer, ProtocolPhase phase, Arrival arrival);

// Text as it may be shown or logged: ASCII and UTF-8 control characters removed, a tab made a space.
// Bytes that are not UTF-8 (a peer may send its 8-bit code page) are kept, except those that would
// be C1 controls.
std::string WithoutControlCharacters(std::string_view text);

// The first and last words of a full name split on single spaces (the same word for a one-word name).
struct NameWords {
  std::string first;
  std::string last;
};
NameWords SplitFullName(std::string_view fullName);

// ---- The receive buffer ----------------------------------------------------------------------

// How long to wait before taking what has arrived as it stands.
inline constexpr int kSettleMilliseconds = 250;    // a message that may go on (digits, chat, a name)
inline constexpr int kPartialMilliseconds = 5000;  // the start of a message waiting for its rest
// A peer whose unread bytes grow past this without making a message is cut off.
inline constexpr size_t kMaxBufferedBytes = 16 * 1024;

enum class TakeStatus {
  Message,   // here is the next message; call Take again
  Empty,     // nothing is buffered
  Waiting,   // a message is not complete yet: call Take again after waitMilliseconds with
             // Arrival::Settled unless more bytes came first
  TooLarge,  // the peer has sent more than kMaxBufferedBytes without a message: disconnect it
};

struct TakeResult {
  TakeStatus status = TakeStatus::Empty;
  Message message;           // Message
  int waitMilliseconds = 0;  // Waiting
};

// The bytes received and not yet taken. Each message is removed before Take returns it, so a handler
// that waits (and so receives more) can call Append and Take again from inside itself.
class MessageReceiver {
 public:
  void Append(std::string_view bytes);
  // Takes the next message off the front, dropping garbage on the way.
  TakeResult Take(ProtocolPhase phase, Arrival arrival);
  size_t Buffered() const { return buffer_.size() - start_; }
  void Clear();

 private:
  std::string_view Unread() const;
  void Consume(size_t length);

  std::string buffer_;
  size_t start_ = 0;  // bytes before this are taken; compacted when they pile up
};

}  // namespace gv
