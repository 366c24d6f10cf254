#include "shell/terminal/KeyDecoder.h"

#include <optional>

#include "platform/VirtualKeys.h"

namespace gv {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any sequence a terminal sends for a key: past it, the bytes are noise.
constexpr size_t kLongestSequence = 32;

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

// The United Kingdom key behind each printed character that is not a letter or a digit.
struct CharacterKey {
  std::string_view text;
  int keyCode;
  int shift;
};

constexpr CharacterKey kCharacterKeys[] = {
    {" ", 32, 0},
    {"-", 189, 0},
    {"_", 189, kShift},
    {"=", 187, 0},
    {"+", 187, kShift},
    {"[", 219, 0},
    {"{", 219, kShift},
    {"]", 221, 0},
    {"}", 221, kShift},
    {";", 186, 0},
    {":", 186, kShift},
    {"'", 192, 0},
    {"@", 192, kShift},
    {"#", 222, 0},
    {"~", 222, kShift},
    {",", 188, 0},
    {"<", 188, kShift},
    {".", 190, 0},
    {">", 190, kShift},
    {"/", 191, 0},
    {"?", 191, kShift},
    {"\\", 220, 0},
    {"|", 220, kShift},
    {"`", 223, 0},
    {"\xC2\xAC", 223, kShift},
    {"!", '1', kShift},
    {"\"", '2', kShift},
    {"\xC2\xA3", '3', kShift},
    {"$", '4', kShift},
    {"%", '5', kShift},
    {"^", '6', kShift},
    {"&", '7', kShift},
    {"*", '8', kShift},
    {"(", '9', kShift},
    {")", '0', kShift},
};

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

// xterm sends 1 + (1 Shift, 2 Alt, 4 Ctrl); Windows counts 1 Shift, 2 Ctrl, 4 Alt.
int ShiftFromXterm(int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return ((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0);
}

Parsed CharacterKeyOf(std::string_view text) {
  for (const CharacterKey& key : kCharacterKeys) {
    if (key.text == text) return Key(text.size(), key.keyCode, key.shift, std::string(text));
  }
  return Key(text.size(), 0, 0, std::string(text));
}

Parsed Utf8Character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0xC2 || lead > 0xF4) return Drop(1);
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return kNeedMore;
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return Drop(i);
  }
  return CharacterKeyOf(bytes.substr(0, length));
}

Parsed PrintedCharacter(char c) {
  const KeyPress key = KeyForCharacter(std::string(1, c));
  return Key(1, key.keyCode, key.shift, key.text);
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

// Parameters of a sequence: numbers separated by ";" (an empty one counts as 0). Empty when
// something else is there (private markers, intermediates): such keys are not ours.
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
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
    modifier = modifier * 10 + (bytes[end] - '0');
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

KeyPress KeyForCharacter(std::string_view character) {
  const std::string text(character);
  if (text.size() == 1) {
    const char c = text[0];
    if (c >= '0' && c <= '9') return KeyPress{c, 0, text};
    if (c >= 'a' && c <= 'z') return KeyPress{c - 'a' + 'A', 0, text};
    if (c >= 'A' && c <= 'Z') return KeyPress{c, kShift, text};
  }
  return *CharacterKeyOf(text).key;
}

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
