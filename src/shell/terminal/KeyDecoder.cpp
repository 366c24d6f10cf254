#include "shell/terminal/KeyDecoder.h"

#include <optional>

#include "platform/UkKeyboard.h"
#include "platform/VirtualKeys.h"
#include "shell/Utf8.h"

namespace gv {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any sequence a terminal sends for a key: past it, the bytes are noise.
constexpr size_t kLongestSequence = 32;
// Larger than any number a key sequence carries; a longer run of digits stops growing here.
constexpr int kLargestNumber = 100000;

// What one token at the front of the bytes is. A length of 0 means the token is not complete yet.
struct Parsed {
  size_t length = 0;
  std::optional<KeyPress> key;  // empty when the bytes are dropped
};

constexpr Parsed kNeedMore{};

Parsed Drop(size_t length) {
  return {length, std::nullopt};
}

Parsed Key(size_t length, int keyCode, int shift = 0, std::string text = "") {
  return {length, KeyPress{keyCode, shift, std::move(text)}};
}

// Keys that end a CSI or SS3 sequence with a letter.
struct FinalKey {
  char final;
  int keyCode;
  int shift;
};

constexpr FinalKey kFinalKeys[] = {
    {'A', kVkUp, 0},     {'B', kVkDown, 0},   {'C', kVkRight, 0},    {'D', kVkLeft, 0},
    {'H', kVkHome, 0},   {'F', kVkEnd, 0},    {'P', kVkF1, 0},       {'Q', kVkF1 + 1, 0},
    {'R', kVkF1 + 2, 0}, {'S', kVkF1 + 3, 0}, {'Z', kVkTab, kShift},
};

// Keys sent as ESC [ number ~ (xterm, and rxvt's 7 and 8 for Home and End).
struct NumberedKey {
  int number;
  int keyCode;
};

constexpr NumberedKey kNumberedKeys[] = {
    {1, kVkHome},     {2, kVkInsert},  {3, kVkDelete},  {4, kVkEnd},      {5, kVkPageUp},
    {6, kVkPageDown}, {7, kVkHome},    {8, kVkEnd},     {11, kVkF1},      {12, kVkF1 + 1},
    {13, kVkF1 + 2},  {14, kVkF1 + 3}, {15, kVkF1 + 4}, {17, kVkF1 + 5},  {18, kVkF1 + 6},
    {19, kVkF1 + 7},  {20, kVkF1 + 8}, {21, kVkF1 + 9}, {23, kVkF1 + 10}, {24, kVkF1 + 11},
};

// xterm sends 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Windows counts 1 Shift, 2 Ctrl, 4 Alt. A number
// past 16 is no modifier at all.
int ShiftFromXterm(int modifier) {
  const int bits = modifier > 1 && modifier <= 16 ? modifier - 1 : 0;
  return ((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0);
}

Parsed CharacterKeyOf(std::string_view text) {
  if (const auto key = UkKeyFor(text)) return Key(text.size(), key->keyCode, key->shift, std::string(text));
  return Key(text.size(), 0, 0, std::string(text));
}

// A malformed character loses its first byte; what follows is read afresh, so the byte that broke it
// still counts.
Parsed Utf8Character(std::string_view bytes) {
  const Utf8Front front = ReadUtf8(bytes);
  if (front.incomplete) return kNeedMore;
  if (front.length == 0) return Drop(1);
  return CharacterKeyOf(bytes.substr(0, front.length));
}

Parsed PrintedCharacter(char c) {
  const std::string text(1, c);
  if (c >= '0' && c <= '9') return Key(1, c, 0, text);
  if (c >= 'a' && c <= 'z') return Key(1, c - 'a' + 'A', 0, text);
  if (c >= 'A' && c <= 'Z') return Key(1, c, kShift, text);
  return CharacterKeyOf(text);
}

// One byte or one UTF-8 character that does not start with ESC.
Parsed PlainKey(std::string_view bytes) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b == '\r' || b == '\n') return Key(1, kVkEnter);
  if (b == 0x7F || b == 0x08) return Key(1, kVkBackspace);
  if (b == '\t') return Key(1, kVkTab);
  if (b >= 1 && b <= 26) return Key(1, 'A' + b - 1, kCtrl);
  if (b < 0x20) return Drop(1);
  if (b < 0x7F) return PrintedCharacter(static_cast<char>(b));
  return Utf8Character(bytes);
}

int AppendDigit(int number, char digit) {
  return number >= kLargestNumber ? number : number * 10 + (digit - '0');
}

// Parameters of a sequence: numbers separated by ";" (an empty one counts as 0). Empty when
// something else is there (private markers, intermediates): such keys are not ours.
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = AppendDigit(numbers.back(), c);
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

Parsed FinalKeyOf(size_t length, char final, int modifier) {
  for (const FinalKey& key : kFinalKeys) {
    if (key.final == final) return Key(length, key.keyCode, key.shift | ShiftFromXterm(modifier));
  }
  return Drop(length);
}

Parsed NumberedKeyOf(size_t length, int number, int modifier) {
  for (const NumberedKey& key : kNumberedKeys) {
    if (key.number == number) return Key(length, key.keyCode, ShiftFromXterm(modifier));
  }
  return Drop(length);
}

// ESC [ parameters final.
Parsed ControlSequence(std::string_view bytes) {
  size_t end = 2;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  if (end == bytes.size()) return end > kLongestSequence ? Drop(end) : kNeedMore;
  const char final = bytes[end];
  // A byte that cannot end a sequence breaks it off; that byte is read afresh.
  if (final < 0x40 || final > 0x7E) return Drop(end);
  const auto numbers = Parameters(bytes.substr(2, end - 2));
  if (!numbers) return Drop(end + 1);
  const int modifier = numbers->size() > 1 ? (*numbers)[1] : 1;
  if (final == '~') return NumberedKeyOf(end + 1, (*numbers)[0], modifier);
  return FinalKeyOf(end + 1, final, modifier);
}

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
Parsed ConsoleFunctionKey(std::string_view bytes) {
  if (bytes.size() < 4) return kNeedMore;
  if (bytes[3] < 'A' || bytes[3] > 'E') return Drop(3);
  return Key(4, kVkF1 + bytes[3] - 'A');
}

// ESC O final, with an optional modifier digit before the final.
Parsed SingleShift(std::string_view bytes) {
  size_t end = 2;
  int modifier = 0;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9' && end < kLongestSequence) {
    modifier = AppendDigit(modifier, bytes[end]);
    ++end;
  }
  if (end == bytes.size()) return kNeedMore;
  if (bytes[end] < 0x40 || bytes[end] > 0x7E) return Drop(end);
  return FinalKeyOf(end + 1, bytes[end], modifier);
}

// ESC followed by a key is that key with Alt.
Parsed AltKey(std::string_view bytes) {
  if (bytes[1] == kEsc) return Key(1, kVkEscape);
  Parsed inner = PlainKey(bytes.substr(1));
  if (inner.length == 0) return kNeedMore;
  inner.length += 1;
  if (inner.key) {
    inner.key->shift |= kAlt;
    inner.key->text.clear();
  }
  return inner;
}

Parsed EscapeSequence(std::string_view bytes) {
  if (bytes.size() < 2) return kNeedMore;
  if (bytes[1] == 'O') return bytes.size() < 3 ? kNeedMore : SingleShift(bytes);
  if (bytes[1] != '[') return AltKey(bytes);
  if (bytes.size() < 3) return kNeedMore;
  return bytes[2] == '[' ? ConsoleFunctionKey(bytes) : ControlSequence(bytes);
}

Parsed NextToken(std::string_view bytes) {
  return bytes[0] == kEsc ? EscapeSequence(bytes) : PlainKey(bytes);
}

}  // namespace

std::vector<KeyPress> KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  std::vector<KeyPress> keys;
  size_t pos = 0;
  while (pos < held_.size()) {
    const char first = held_[pos];
    // A terminal that sends CR LF for Enter means one key.
    if (first == '\n' && afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      ++pos;
      continue;
    }
    const Parsed token = NextToken(std::string_view(held_).substr(pos));
    if (token.length == 0) break;
    afterCarriageReturn_ = first == '\r';
    if (token.key) keys.push_back(*token.key);
    pos += token.length;
  }
  held_.erase(0, pos);
  return keys;
}

std::vector<KeyPress> KeyDecoder::Flush() {
  std::vector<KeyPress> keys;
  if (held_.size() == 1 && held_[0] == kEsc) {
    keys.push_back(KeyPress{kVkEscape, 0, ""});
  } else if (held_.size() == 2 && held_[0] == kEsc) {
    const Parsed alt = AltKey(held_);
    if (alt.key) keys.push_back(*alt.key);
  }
  held_.clear();
  afterCarriageReturn_ = false;
  return keys;
}

}  // namespace gv
