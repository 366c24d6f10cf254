#pragma once
// The cheats: the text of cheats.txt, the codes the prompt understands, the 32-bit checks on what
// they add, and which typed characters are spoken.
#include <cstdint>
#include <optional>
#include <string>

namespace gv {

// The points that earn cheats.txt.
inline constexpr int32_t kCheatsFilePoints = 30;

// The text of cheats.txt without its final line end; lines end in CR LF.
std::string BuildCheatsText();

// True when a file's bytes are exactly the cheats text, with or without one final CR LF.
bool IsIntactCheatsFile(const std::string& contents, const std::string& cheatsText);

enum class CheatKind : int32_t { Health = 1, Bombs = 2, Restores = 3, Bullets = 4 };

struct ParsedCheat {
  enum class Result { NeverMiss, Apply, Unknown, TooGreedy };
  Result result = Result::Unknown;
  int32_t amount = 0;
  CheatKind kind = CheatKind::Health;
  bool forMe = false;
};

// Reads what was typed at the prompt: "never miss", or an amount, one space and a code such as
// "bullets for me". An amount is a plain decimal whole number with an optional sign; one beyond
// the 32-bit range is too greedy.
ParsedCheat ParseCheat(const std::string& input);

// What a code does to its side, beyond changing the count: the log line, whether it is written
// before the count changes, and whether an unlimited (-1) count becomes the amount.
struct CheatEffect {
  CheatKind kind;
  bool forMe;
  const char* logLine;
  bool logsFirst;
  bool unlimitedBecomesAmount;
};
const CheatEffect& CheatEffectFor(CheatKind kind, bool forMe);

// The count after a code; none when the sum leaves the 32-bit range.
std::optional<int32_t> CheatedCount(int32_t count, int32_t amount, bool unlimitedBecomesAmount);

// A typed character as the spoken letters (1 "a" to 26 "z") and digits (0 to 9) say it.
struct SpokenCharacter {
  bool letter;
  int32_t number;
};
std::optional<SpokenCharacter> SpokenFor(const std::string& character);

// The first character of a UTF-8 text, and a text without its last character.
std::string FirstCharacter(const std::string& text);
std::string WithoutLastCharacter(const std::string& text);

}  // namespace gv
