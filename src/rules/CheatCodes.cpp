/*
 * Builds the cheats help text, checks a saved copy against it, and turns a typed line into a
 * cheat. ParseCheat splits the input into an amount and a suffix matched against kCheatCodes.
 * CheatEffectFor finds the message for the parsed kind and side, and CheatedCount applies the
 * amount to a count without leaving 32 bits. The remaining helpers step over whole UTF-8 sequences
 * at the start and end of a string.
 */
#include "rules/CheatCodes.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace gv {

namespace {

constexpr const char* kCrLf = "\r\n";

// The lines of cheats.txt after its first; "" is an empty line.
constexpr const char* kCheatsLines[] = {
    "",
    "To get into the cheat prompt, press ctrl+shift+F8.",
    "",
    "The following cheats have numbers before them to show what you want. Examples follow the codes "
    "themselves.",
    "",
    "Codes:",
    "",
    "bullets for me",
    "bullets for computer",
    "health for me",
    "health for computer",
    "bombs for me",
    "bombs for computer",
    "health restores for me",
    "health restores for computer",
    "",
    "Cheats that aren't controlled by amounts:",
    "",
    "never miss",
    "",
    "Here are some examples:",
    "",
    "100 bullets for me",
    "100% health for me",
    "5 bombs for computer",
    "Please note if you type an amount over 2147483647, or the number you type causes chosen item to be "
    "above that level, the cheat will become invalid.",
    "",
    "Easter eggs:",
    "",
    "If you press ctrl+s during the game, your name will be saved in mn.dat. This will then be used whenever "
    "you play the game afterwards, until you delete mn.dat and reenter your name, or choose to always have "
    "your name randomised (see below).",
    "If you press ctrl+r during gameplay, it will always randomise your name if you wish to remain "
    "anonymous. This also gets saved in mn.dat until you save your current name or delete it.",
};

constexpr const char* kNeverMiss = "never miss";

// The codes after the amount, tried in this order; each begins with its space.
struct CheatCode {
  const char* suffix;
  CheatKind kind;
  bool forMe;
};

// Matching is exact and case-sensitive against everything after the first space, so a trailing
// space or a doubled space makes the input unknown.
constexpr CheatCode kCheatCodes[] = {
    {" bullets for me", CheatKind::Bullets, true},    {" bullets for computer", CheatKind::Bullets, false},
    {" bombs for me", CheatKind::Bombs, true},        {" health for me", CheatKind::Health, true},
    {" bombs for computer", CheatKind::Bombs, false}, {" health for computer", CheatKind::Health, false},
    {" restores for me", CheatKind::Restores, true},  {" restores for computer", CheatKind::Restores, false},
};

constexpr CheatEffect kCheatEffects[] = {
    {CheatKind::Health, false, "Want a longer game? Or maybe you're making it far too easy to win?", false,
     false},
    {CheatKind::Health, true, "Dude! Modifying health now are weh?", false, false},
    {CheatKind::Bombs, false,
     "If I were you I wouldn't've given the computer bombs. They are very harmful! But, as you wish!", false,
     false},
    {CheatKind::Bombs, true, "Wow! Nothing like a good explosion from a few bombs!", false, false},
    {CheatKind::Restores, false, "I see! Limiting the computer's health restores!", true, true},
    {CheatKind::Restores, true, "Health restores! Good for tricking opponents with!", false, false},
    {CheatKind::Bullets, true,
     "I should've guessed you were a trigger happy little blighter wanting more bullets!", true, false},
    {CheatKind::Bullets, false,
     "Aha! Want the computer having no chance of winning? Reducing its only valuable weapon? Blah!", true,
     true},
};

// A plain decimal whole number with an optional sign.
bool IsNumeric(std::string_view text) {
  // Accepts "-12", "+7" and "007"; a lone sign, a percent sign, a decimal point or a space makes
  // the text non-numeric.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The amount's value, or none when it leaves the 32-bit range.
std::optional<int32_t> AmountOf(std::string_view text) {
  // from_chars accepts a leading minus but not a plus, so the plus is removed. The caller has
  // already checked that the text is numeric, so it is not empty. A value such as 2147483648 makes
  // from_chars report out of range.
  if (text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The length of the UTF-8 sequence that begins with this byte; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
  // Leads 0xF0 to 0xF7 start four-byte sequences, 0xE0 to 0xEF three and 0xC0 to 0xDF two. Bytes
  // from 0xF8 up and continuation bytes 0x80 to 0xBF are taken one at a time.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string BuildCheatsText() {
  // Each later line is joined with a leading CR LF, so the text has no CR LF at its end.
  std::string text =
      "Cheats for Gorvane! Congratulations on getting your " + std::to_string(kCheatsFilePoints) + " points!";
  for (const char* line : kCheatsLines) text += std::string(kCrLf) + line;
  return text;
}

bool IsIntactCheatsFile(const std::string& contents, const std::string& cheatsText) {
  // A copy saved with one trailing line break still counts as intact; any other difference does
  // not.
  return contents == cheatsText || contents == cheatsText + kCrLf;
}

ParsedCheat ParseCheat(const std::string& input) {
  using Result = ParsedCheat::Result;
  if (input == kNeverMiss) return {Result::NeverMiss};
  // The amount ends at the first space and rest keeps that space, which is why every suffix begins
  // with one.
  const size_t space = input.find(' ');
  if (space == std::string::npos) return {Result::Unknown};
  const std::string_view amount = std::string_view(input).substr(0, space);
  const std::string_view rest = std::string_view(input).substr(space);
  // The amount's digits are checked before the suffix, but its range only after a suffix matches:
  // "99999999999 bullets for me" is TooGreedy, while "99999999999 apples" is Unknown.
  if (!IsNumeric(amount)) return {Result::Unknown};
  for (const CheatCode& code : kCheatCodes) {
    if (rest != code.suffix) continue;
    const std::optional<int32_t> value = AmountOf(amount);
    if (!value) return {Result::TooGreedy};
    return {Result::Apply, *value, code.kind, code.forMe};
  }
  return {Result::Unknown};
}

const CheatEffect& CheatEffectFor(CheatKind kind, bool forMe) {
  for (const CheatEffect& effect : kCheatEffects) {
    if (effect.kind == kind && effect.forMe == forMe) return effect;
  }
  return kCheatEffects[0];  // every kind and side is in the table
}

std::optional<int32_t> CheatedCount(int32_t count, int32_t amount, bool unlimitedBecomesAmount) {
  // With the flag set, a count of -1 is replaced by the amount rather than added to. Otherwise the
  // sum is taken in 64 bits, so 2147483600 plus 100 gives none instead of wrapping.
  if (unlimitedBecomesAmount && count == -1) return amount;
  const int64_t sum = static_cast<int64_t>(count) + amount;
  if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(sum);
}

std::optional<SpokenCharacter> SpokenFor(const std::string& character) {
  // Only a single byte qualifies. A letter gives true and its place in the alphabet, with 'c' and
  // 'C' both giving 3; a digit gives false and its value.
  if (character.size() != 1) return std::nullopt;
  const char c = character[0];
  if (c >= 'a' && c <= 'z') return SpokenCharacter{true, c - 'a' + 1};
  if (c >= 'A' && c <= 'Z') return SpokenCharacter{true, c - 'A' + 1};
  if (c >= '0' && c <= '9') return SpokenCharacter{false, c - '0'};
  return std::nullopt;
}

std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return "";
  // A sequence cut short by the end of the string yields only the bytes present: a lone 0xE2
  // returns one byte.
  return text.substr(0, std::min(text.size(), SequenceLength(static_cast<unsigned char>(text[0]))));
}

std::string WithoutLastCharacter(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  return text.substr(0, end > 0 ? end - 1 : 0);
}

}  // namespace gv
