#include "game/online/Protocol.h"

#include <array>

namespace gv {

namespace {

struct CommentText {
  CommentWord word;
  std::string_view text;
};

constexpr std::array<CommentText, 3> kComments = {{
    {CommentWord::Arse, "arse"},
    {CommentWord::Stuff, "stuff"},
    {CommentWord::Beast, "beast"},
}};

constexpr std::string_view kCommentPrefix = "comment:";
constexpr std::string_view kLaughPrefix = "laugh:";
constexpr std::string_view kChatPrefix = "message:";
constexpr std::string_view kHealthPrefix = "health:";
constexpr std::string_view kRestorePrefix = "restore#";
constexpr std::string_view kWhipMessage = "whip";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsProperPrefix(std::string_view text, std::string_view of) {
  return text.size() < of.size() && of.starts_with(text);
}

// ---- One grammar's verdict on the front of the buffer --------------------------------------

enum class Verdict { NoMatch, Partial, Whole, Malformed };

struct Reading {
  Verdict verdict = Verdict::NoMatch;
  size_t length = 0;     // Whole: bytes taken
  bool mayGoOn = false;  // Whole: the message ends at the end of the buffer and could grow
  Message message;
};

Reading NoMatch() {
  return {};
}
Reading PartialReading() {
  return {Verdict::Partial, 0, false, {}};
}
Reading Malformed() {
  return {Verdict::Malformed, 0, false, {}};
}
Reading Whole(size_t length, Message message, bool mayGoOn = false) {
  return {Verdict::Whole, length, mayGoOn, std::move(message)};
}
Message Of(MessageKind kind) {
  Message message;
  message.kind = kind;
  return message;
}

// An optional sign and decimal digits, read from text[pos], checked against the protocol's range as
// each digit comes in. On success pos is left after the last digit.
struct Integer {
  Verdict verdict = Verdict::Malformed;  // Partial: ran out of bytes before the first digit
  int32_t value = 0;
};

Integer ReadInteger(std::string_view text, size_t& pos) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  if (pos == text.size()) return {Verdict::Partial, 0};
  if (!IsDigit(text[pos])) return {Verdict::Malformed, 0};
  int64_t magnitude = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    magnitude = magnitude * 10 + (text[pos++] - '0');
    if (magnitude > kProtocolNumberLimit) return {Verdict::Malformed, 0};
  }
  return {Verdict::Whole, static_cast<int32_t>(negative ? -magnitude : magnitude)};
}

// The literal that opens a message: Whole when the buffer starts with it, Partial when the buffer is
// a proper prefix of it.
Verdict Opening(std::string_view buffer, std::string_view literal) {
  if (buffer.starts_with(literal)) return Verdict::Whole;
  return IsProperPrefix(buffer, literal) ? Verdict::Partial : Verdict::NoMatch;
}

Reading ReadComment(std::string_view buffer) {
  const std::string_view word = buffer.substr(kCommentPrefix.size());
  bool couldGrow = false;
  for (const CommentText& comment : kComments) {
    if (word.starts_with(comment.text)) {
      Message message = Of(MessageKind::Comment);
      message.comment = comment.word;
      return Whole(kCommentPrefix.size() + comment.text.size(), message);
    }
    couldGrow = couldGrow || IsProperPrefix(word, comment.text);
  }
  return couldGrow ? PartialReading() : Malformed();
}

// "laugh:" g ":" n: one digit each, n within the set of that gender. The laugh ends at its digit; a
// second digit makes it malformed.
Reading ReadLaugh(std::string_view buffer) {
  const std::string_view fields = buffer.substr(kLaughPrefix.size());
  if (fields.empty()) return PartialReading();
  if (fields[0] != '0' && fields[0] != '1') return Malformed();
  const bool female = fields[0] == '1';
  if (fields.size() < 3) return fields.size() == 1 || fields[1] == ':' ? PartialReading() : Malformed();
  if (fields[1] != ':' || !IsDigit(fields[2])) return Malformed();
  const int32_t number = fields[2] - '0';
  if (number < 1 || number > (female ? kFemaleLaughs : kMaleLaughs)) return Malformed();
  if (fields.size() > 3 && IsDigit(fields[3])) return Malformed();
  Message message = Of(MessageKind::Laugh);
  message.isFemale = female;
  message.laughNumber = number;
  return Whole(kLaughPrefix.size() + 3, message);
}

Reading ReadHealth(std::string_view buffer) {
  size_t pos = kHealthPrefix.size();
  const Integer health = ReadInteger(buffer, pos);
  if (health.verdict != Verdict::Whole) return {health.verdict, 0, false, {}};
  Message message = Of(MessageKind::Health);
  message.health = health.value;
  return Whole(pos, message, pos == buffer.size());
}

Reading ReadRestore(std::string_view buffer) {
  size_t pos = kRestorePrefix.size();
  const Integer gain = ReadInteger(buffer, pos);
  if (gain.verdict != Verdict::Whole) return {gain.verdict, 0, false, {}};
  if (pos == buffer.size()) return PartialReading();
  if (buffer[pos++] != '#') return Malformed();
  const Integer left = ReadInteger(buffer, pos);
  if (left.verdict != Verdict::Whole) return {left.verdict, 0, false, {}};
  if (gain.value < 0 || left.value < -1) return Malformed();
  Message message = Of(MessageKind::Restore);
  message.gain = gain.value;
  message.restoresLeft = left.value;
  return Whole(pos, message, pos == buffer.size());
}

// The chat text takes everything that has arrived; what is shown ends at its first ":". The sender
// never sends an empty text, so "message:" alone waits for one, and is dropped when none comes.
Reading ReadChat(std::string_view buffer) {
  const std::string_view rest = buffer.substr(kChatPrefix.size());
  if (rest.empty()) return PartialReading();
  Message message = Of(MessageKind::Chat);
  message.text = WithoutControlCharacters(rest.substr(0, rest.find(':')));
  return Whole(buffer.size(), message);
}

// ---- The running game's grammar --------------------------------------------------------------

struct Grammar {
  std::string_view opening;
  MessageKind kind;
  Reading (*readFields)(std::string_view buffer);  // null: the opening is the whole message
};

constexpr Grammar kPlayingGrammar[] = {
    {kUserTypingMessage, MessageKind::UserTyping, nullptr},
    {kCommentPrefix, MessageKind::Comment, ReadComment},
    {kLaughPrefix, MessageKind::Laugh, ReadLaugh},
    {kMissMessage, MessageKind::Miss, nullptr},
    {kWhipMissMessage, MessageKind::WhipMiss, nullptr},
    {kLoadMessage, MessageKind::Load, nullptr},
    {kHitMessage, MessageKind::Hit, nullptr},
    {kWhipMessage, MessageKind::Whip, nullptr},
    {kLashMessage, MessageKind::Lash, nullptr},
    {kChatPrefix, MessageKind::Chat, ReadChat},
    {kHealthPrefix, MessageKind::Health, ReadHealth},
    {kDisconnectMessage, MessageKind::Disconnect, nullptr},
    {kRestorePrefix, MessageKind::Restore, ReadRestore},
    // Ignored by a running game, but taken as a unit so that what follows it is still read.
    {kStartGameMessage, MessageKind::StartGame, nullptr},
};

Reading Read(const Grammar& grammar, std::string_view buffer) {
  switch (Opening(buffer, grammar.opening)) {
    case Verdict::NoMatch:
      return NoMatch();
    case Verdict::Partial:
      return PartialReading();
    default:
      break;
  }
  if (grammar.readFields != nullptr) return grammar.readFields(buffer);
  return Whole(grammar.opening.size(), Of(grammar.kind));
}

// Every grammar reads the front; the longest whole message wins ("whipmiss" over "whip"), unless a
// longer one may still be arriving, which is waited for. Once settled, nothing more is coming.
Reading ReadPlaying(std::string_view buffer, bool settled) {
  std::optional<Reading> longest;
  bool someonePartial = false;
  bool someoneMalformed = false;
  for (const Grammar& grammar : kPlayingGrammar) {
    Reading reading = Read(grammar, buffer);
    someonePartial = someonePartial || (reading.verdict == Verdict::Partial && !settled);
    someoneMalformed = someoneMalformed || reading.verdict == Verdict::Malformed;
    if (reading.verdict == Verdict::Whole && (!longest || reading.length > longest->length)) {
      longest = std::move(reading);
    }
  }
  if (someonePartial) {
    if (longest && longest->length == buffer.size()) longest->mayGoOn = true;
    return longest && longest->mayGoOn ? *longest : PartialReading();
  }
  if (longest) return *longest;
  return someoneMalformed ? Malformed() : NoMatch();
}

// ---- The handshake's grammar -----------------------------------------------------------------

bool IsBlankName(std::string_view name) {
  return name.find_first_not_of(' ') == std::string_view::npos;
}

// "<full name>:true" or "<full name>:false", split on ":" as the other copies split it.
Reading ReadName(std::string_view buffer, bool settled) {
  const size_t colon = buffer.find(':');
  if (colon == std::string_view::npos) return settled ? Malformed() : PartialReading();
  const std::string_view afterColon = buffer.substr(colon + 1);
  const std::string_view gender = afterColon.substr(0, afterColon.find(':'));
  if (!settled && gender.size() == afterColon.size() &&
      (IsProperPrefix(gender, "true") || IsProperPrefix(gender, "false"))) {
    return PartialReading();
  }
  Message message = Of(MessageKind::Name);
  message.text = WithoutControlCharacters(buffer.substr(0, colon));
  if (IsBlankName(message.text)) return Malformed();
  if (gender == "true") message.isFemale = true;
  if (gender == "false") message.isFemale = false;
  return Whole(buffer.size(), message);
}

Reading ReadHandshake(std::string_view buffer, bool settled) {
  const Verdict opening = Opening(buffer, kStartGameMessage);
  if (opening == Verdict::Whole) return Whole(kStartGameMessage.size(), Of(MessageKind::StartGame));
  if (opening == Verdict::Partial && !settled) return PartialReading();
  return ReadName(buffer, settled);
}

}  // namespace

// ---- Sending -----------------------------------------------------------------------------------

std::string NameMessage(std::string_view fullName, bool isFemale) {
  return std::string(fullName) + (isFemale ? ":true" : ":false");
}

std::string CommentMessage(CommentWord word) {
  for (const CommentText& comment : kComments) {
    if (comment.word == word) return std::string(kCommentPrefix) + std::string(comment.text);
  }
  return {};
}

std::string LaughMessage(bool isFemale, int32_t laughNumber) {
  return std::string(kLaughPrefix) + (isFemale ? "1" : "0") + ":" + std::to_string(laughNumber);
}

std::string HealthMessage(int32_t health) {
  return std::string(kHealthPrefix) + std::to_string(health);
}

std::string RestoreMessage(int32_t gain, int32_t restoresLeft) {
  return std::string(kRestorePrefix) + std::to_string(gain) + "#" + std::to_string(restoresLeft);
}

std::string ChatMessage(std::string_view text) {
  return std::string(kChatPrefix) + std::string(text);
}

// ---- Receiving ---------------------------------------------------------------------------------

Front ParseFront(std::string_view buffer, ProtocolPhase phase, Arrival arrival) {
  const bool settled = arrival == Arrival::Settled;
  Reading reading =
      phase == ProtocolPhase::Handshake ? ReadHandshake(buffer, settled) : ReadPlaying(buffer, settled);
  switch (reading.verdict) {
    case Verdict::Whole:
      return {reading.mayGoOn && !settled ? FrontStatus::MayGoOn : FrontStatus::Complete, reading.length,
              std::move(reading.message)};
    case Verdict::Partial:
      return {FrontStatus::Partial, 0, {}};
    default:
      return {FrontStatus::Garbage, 0, {}};
  }
}

// ---- Text ------------------------------------------------------------------------------------

namespace {

unsigned char ByteAt(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the UTF-8 character at text[i], or 0 when there is none.
size_t Utf8Length(std::string_view text, size_t i) {
  const unsigned char lead = ByteAt(text, i);
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (text.size() - i < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((ByteAt(text, i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string WithoutControlCharacters(std::string_view text) {
  std::string clean;
  for (size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (byte < 0x80) {
      if (byte == '\t') clean += ' ';
      if (byte >= 0x20 && byte != 0x7F) clean += static_cast<char>(byte);
      ++i;
      continue;
    }
    const size_t length = Utf8Length(text, i);
    if (length == 0) {
      // An 8-bit code page's character: 0x80 to 0x9F would be C1 controls to a Latin-1 reader.
      if (byte >= 0xA0) clean += static_cast<char>(byte);
      ++i;
      continue;
    }
    const bool c1Control = length == 2 && byte == 0xC2 && ByteAt(text, i + 1) < 0xA0;
    if (!c1Control) clean.append(text.substr(i, length));
    i += length;
  }
  return clean;
}

NameWords SplitFullName(std::string_view fullName) {
  const size_t firstSpace = fullName.find(' ');
  const size_t lastSpace = fullName.rfind(' ');
  return {std::string(fullName.substr(0, firstSpace)),
          std::string(lastSpace == std::string_view::npos ? fullName : fullName.substr(lastSpace + 1))};
}

// ---- The receive buffer ------------------------------------------------------------------------

void MessageReceiver::Append(std::string_view bytes) {
  buffer_.append(bytes);
}

void MessageReceiver::Clear() {
  buffer_.clear();
  start_ = 0;
}

std::string_view MessageReceiver::Unread() const {
  return std::string_view(buffer_).substr(start_);
}

void MessageReceiver::Consume(size_t length) {
  start_ += length;
  if (start_ == buffer_.size()) {
    Clear();
  } else if (start_ > buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

TakeResult MessageReceiver::Take(ProtocolPhase phase, Arrival arrival) {
  if (Buffered() == 0) return {};
  Front front = ParseFront(Unread(), phase, arrival);
  switch (front.status) {
    case FrontStatus::Complete:
      Consume(front.length);
      return {TakeStatus::Message, std::move(front.message), 0};
    case FrontStatus::Garbage:
      Clear();
      return {};
    case FrontStatus::MayGoOn:
    case FrontStatus::Partial:
      break;
  }
  if (Buffered() > kMaxBufferedBytes) {
    Clear();
    return {TakeStatus::TooLarge, {}, 0};
  }
  const int wait = front.status == FrontStatus::MayGoOn ? kSettleMilliseconds : kPartialMilliseconds;
  return {TakeStatus::Waiting, {}, wait};
}

}  // namespace gv
