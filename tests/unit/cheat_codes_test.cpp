// The cheats file's text, the codes the prompt reads and the 32-bit checks on what they add.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "rules/CheatCodes.h"

namespace gv {
namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// The reward's text, line by line, as players have it.
const std::vector<std::string> kExpectedLines = {
    "Cheats for Gorvane! Congratulations on getting your 30 points!",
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
    "above "
    "that level, the cheat will become invalid.",
    "",
    "Easter eggs:",
    "",
    "If you press ctrl+s during the game, your name will be saved in mn.dat. This will then be used whenever "
    "you "
    "play the game afterwards, until you delete mn.dat and reenter your name, or choose to always have your "
    "name "
    "randomised (see below).",
    "If you press ctrl+r during gameplay, it will always randomise your name if you wish to remain "
    "anonymous. "
    "This also gets saved in mn.dat until you save your current name or delete it.",
};

// The lines are joined with CRLF between them and none after the last one.
TEST(CheatCodes, TheFileTextLineByLineWithCrLfBetween) {
  std::string expected;
  for (size_t i = 0; i < kExpectedLines.size(); ++i) expected += (i > 0 ? "\r\n" : "") + kExpectedLines[i];
  EXPECT_EQ(BuildCheatsText(), expected);
  // The fixed line count means that adding or dropping a line from the expected text is caught as
  // well as a mismatch.
  EXPECT_EQ(kExpectedLines.size(), 32u);
}

TEST(CheatCodes, OnlyTheExactTextWithOrWithoutItsFinalLineEndIsIntact) {
  const std::string text = BuildCheatsText();
  std::string changedWord = text;
  // Only the first "bombs for me" is changed: its five letters become capitals.
  changedWord.replace(changedWord.find("bombs for me"), 5, "BOMBS");
  std::string lfOnly = text;
  // Each erase removes the CR of a CRLF, and the next search begins at the LF that now sits at the
  // same place, so every pair is reduced to a lone LF.
  for (size_t at = lfOnly.find("\r\n"); at != std::string::npos; at = lfOnly.find("\r\n", at))
    lfOnly.erase(at, 1);
  // Cutting at the last CRLF drops the final line completely.
  const std::string missingLine = text.substr(0, text.rfind("\r\n"));
  struct Case {
    const char* what;
    std::string contents;
    bool intact;
  };
  const Case cases[] = {
      {"as written", text + "\r\n", true},
      {"without the final line end", text, true},
      {"an extra empty line", text + "\r\n\r\n", false},
      {"a trailing space", text + " \r\n", false},
      {"a changed word", changedWord + "\r\n", false},
      {"a missing line", missingLine + "\r\n", false},
      {"line feeds alone", lfOnly + "\n", false},
      {"empty", "", false},
  };
  // A file counts as intact only when it matches the text exactly, allowing just one optional CRLF
  // at the end.
  for (const Case& c : cases) EXPECT_EQ(IsIntactCheatsFile(c.contents, text), c.intact) << c.what;
}

TEST(CheatCodes, CodesAreReadByTheirAmountAndExactSuffix) {
  using Result = ParsedCheat::Result;
  struct Case {
    const char* input;
    Result result;
    int32_t amount = 0;
    CheatKind kind = CheatKind::Health;
    bool forMe = false;
  };
  // Codes must match the whole string, letter case included. The amount may have a sign but must
  // be whole digits, followed by exactly one space and a known suffix. "health" on its own is
  // health, while "restores" is the restores kind.
  const Case cases[] = {
      {"never miss", Result::NeverMiss},
      {"never miss ", Result::Unknown},
      {"Never miss", Result::Unknown},
      {"100 bullets for me", Result::Apply, 100, CheatKind::Bullets, true},
      {"7 bullets for computer", Result::Apply, 7, CheatKind::Bullets, false},
      {"5 bombs for computer", Result::Apply, 5, CheatKind::Bombs, false},
      {"2 bombs for me", Result::Apply, 2, CheatKind::Bombs, true},
      {"-50 health for computer", Result::Apply, -50, CheatKind::Health, false},
      {"+20 health for me", Result::Apply, 20, CheatKind::Health, true},
      {"3 restores for me", Result::Apply, 3, CheatKind::Restores, true},
      {"5 restores for computer", Result::Apply, 5, CheatKind::Restores, false},
      {"2147483647 bullets for me", Result::Apply, kMost, CheatKind::Bullets, true},
      {"-2147483648 bombs for me", Result::Apply, kLeast, CheatKind::Bombs, true},
      {"3 health restores for me", Result::Unknown},
      {"5  bullets for me", Result::Unknown},
      {"100% health for me", Result::Unknown},
      {"1.5 bullets for me", Result::Unknown},
      {"many bullets for me", Result::Unknown},
      {"- bullets for me", Result::Unknown},
      {" bullets for me", Result::Unknown},
      {"100", Result::Unknown},
      {"", Result::Unknown},
      {"2147483648 bullets for me", Result::TooGreedy},
      {"99999999999999999999 health for computer", Result::TooGreedy},
      {"-2147483649 health for me", Result::TooGreedy},
      {"99999999999999999999 gold for me", Result::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ParsedCheat cheat = ParseCheat(c.input);
    EXPECT_EQ(cheat.result, c.result);
    // The amount, kind and side are only checked for codes that apply.
    if (c.result != Result::Apply) continue;
    EXPECT_EQ(cheat.amount, c.amount);
    EXPECT_EQ(cheat.kind, c.kind);
    EXPECT_EQ(cheat.forMe, c.forMe);
  }
}

TEST(CheatCodes, SumsBeyond32BitsAreRefusedAndUnlimitedMayBecomeTheAmount) {
  // The sum is worked out without wrapping: 1 + kMost and -5 + kLeast fall outside 32 bits and
  // give no value, while kMost - 1 + 1 still fits.
  EXPECT_EQ(CheatedCount(10, 5, false), 15);
  EXPECT_EQ(CheatedCount(kMost - 1, 1, false), kMost);
  EXPECT_EQ(CheatedCount(1, kMost, false), std::nullopt);
  EXPECT_EQ(CheatedCount(-5, kLeast, false), std::nullopt);
  // A current value of -1 is replaced by the amount only when the flag is set; otherwise -1 + 5 =
  // 4.
  EXPECT_EQ(CheatedCount(-1, 5, true), 5);   // the computer's unlimited stock becomes the amount
  EXPECT_EQ(CheatedCount(-1, 5, false), 4);  // the player's is simply added to
  EXPECT_EQ(CheatedCount(-1, kMost, true), kMost);
}

TEST(CheatCodes, EachKindAndSideHasItsOwnEffect) {
  EXPECT_STREQ(CheatEffectFor(CheatKind::Bullets, true).logLine,
               "I should've guessed you were a trigger happy little blighter wanting more bullets!");
  // logsFirst marks the effects whose log line is written before the sum is checked, which is how
  // the refused bullet cheat in the prompt test still logs this line.
  EXPECT_TRUE(CheatEffectFor(CheatKind::Bullets, true).logsFirst);
  EXPECT_TRUE(CheatEffectFor(CheatKind::Restores, false).unlimitedBecomesAmount);
  EXPECT_FALSE(CheatEffectFor(CheatKind::Restores, true).unlimitedBecomesAmount);
  EXPECT_STREQ(CheatEffectFor(CheatKind::Health, false).logLine,
               "Want a longer game? Or maybe you're making it far too easy to win?");
}

TEST(CheatCodes, LettersAndDigitsAreSpokenAndOtherCharactersAreNot) {
  struct Case {
    const char* character;
    bool spoken;
    bool letter;
    int32_t number;
  };
  // Letters a to z are numbered 1 to 26, and digits keep their own value. A space, punctuation and
  // a two-byte sequence are not spoken.
  const Case cases[] = {{"a", true, true, 1},          {"c", true, true, 3},  {"z", true, true, 26},
                        {"0", true, false, 0},         {"9", true, false, 9}, {" ", false, false, 0},
                        {"\xC2\xA3", false, false, 0}, {"!", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    const auto spoken = SpokenFor(c.character);
    ASSERT_EQ(spoken.has_value(), c.spoken);
    if (!spoken) continue;
    EXPECT_EQ(spoken->letter, c.letter);
    EXPECT_EQ(spoken->number, c.number);
  }
}

TEST(CheatCodes, CharactersAreWholeUtf8Sequences) {
  // A two-byte UTF-8 sequence is returned whole, and an empty string gives an empty result.
  EXPECT_EQ(FirstCharacter("\xC2\xA3x"), "\xC2\xA3");
  EXPECT_EQ(FirstCharacter("ab"), "a");
  EXPECT_EQ(FirstCharacter(""), "");
  EXPECT_EQ(WithoutLastCharacter("a\xC2\xA3"), "a");
  EXPECT_EQ(WithoutLastCharacter("ab"), "a");
  // A lone continuation byte has no lead byte to stop at, and the whole string is dropped.
  EXPECT_EQ(WithoutLastCharacter("\xAC"), "");
}

}  // namespace
}  // namespace gv
