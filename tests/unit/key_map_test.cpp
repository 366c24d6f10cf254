/*
 * Checks the key table on two levels. CheatCharacter turns a key code and modifier mask into the
 * text it types on the UK layout. The GameFixture tests press keys on the shell and read game
 * flags, music volumes and the event log, to show which keys act in which game state.
 */
#include <gtest/gtest.h>

#include "game/session/MainWindow.h"
#include "game/special/CheatPrompt.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

struct TypingCase {
  int key;
  int shift;
  const char* typed;
};

TEST(CheatCharacter, FollowsTheUnitedKingdomLayout) {
  // Codes from 186 to 223 are the punctuation keys, the same codes KeyDecoder produces. Letters
  // come out lower case even with Shift, and only Shift alone picks the upper symbol.
  const TypingCase cases[] = {
      {'A', 0, "a"},
      {'A', kShift, "a"},
      {'Z', kCtrl, "z"},
      {'0', 0, "0"},
      {'0', kShift, ")"},
      {'1', kShift, "!"},
      {'2', kShift, "\""},
      {'3', kShift, "\xC2\xA3"},
      {'4', kShift, "$"},
      {'5', kShift, "%"},
      {'6', kShift, "^"},
      {'7', kShift, "&"},
      {'8', kShift, "*"},
      {'9', kShift, "("},
      {' ', 0, " "},
      {' ', kShift, " "},
      {189, 0, "-"},
      {189, kShift, "_"},
      {190, kShift, ">"},
      {188, kShift, "<"},
      {191, kShift, "?"},
      {186, 0, ";"},
      {186, kShift, ":"},
      {192, 0, "'"},
      {192, kShift, "@"},
      {219, kShift, "{"},
      {221, kShift, "}"},
      {222, 0, "#"},
      {222, kShift, "~"},
      {187, kShift, "+"},
      {223, 0, "`"},
      {223, kShift, "\xC2\xAC"},
      {220, 0, "\\"},
      {220, kShift, "|"},
      // Any other combination of modifiers types the plain character.
      {'1', kShift | kCtrl, "1"},
      {'3', kCtrl, "3"},
      {222, kShift | kAlt, "#"},
      {'9', kAlt, "9"},
  };
  for (const auto& c : cases) {
    const auto typed = CheatCharacter(c.key, c.shift);
    ASSERT_TRUE(typed.has_value()) << c.key;
    EXPECT_EQ(*typed, c.typed) << "key " << c.key << " shift " << c.shift;
  }
  // Editing, paging, arrow and function key codes give no character at all.
  for (int untyped : {8, 13, 27, 33, 34, 37, 39, 119}) EXPECT_FALSE(CheatCharacter(untyped, 0)) << untyped;
}

class KeyMapTest : public GameFixture {
 protected:
  void SetUp() override { LoadSounds(); }
};

TEST_F(KeyMapTest, BackspaceSwitchesTheLogInEveryState) {
  // Backspace flips the log with no game running. A second press with Ctrl and Shift flips it
  // back, so modifiers do not matter.
  shell.PressKey(8);
  EXPECT_TRUE(game.LogEnabled);
  game.PlayerTurn = true;
  game.GameRunning = true;
  shell.PressKey(8, kCtrl | kShift);
  EXPECT_FALSE(game.LogEnabled);
}

TEST_F(KeyMapTest, MusicKeysActAlwaysAndTheSwitchesOnlyDuringAGame) {
  // Page Down lowers the current music to -200, and Shift+Page Up raises it to 0, with no game
  // running.
  shell.PressKey(34);
  EXPECT_EQ(audio.VolumeOf("level1.ogg"), -200);
  shell.PressKey(33, kShift);
  EXPECT_EQ(audio.VolumeOf("dr.ogg"), 0);

  // Enter and Space do nothing outside a game.
  shell.PressKey(13);
  shell.PressKey(32);
  EXPECT_FALSE(game.MusicOff);
  EXPECT_FALSE(game.ScreamsOff);

  game.GameRunning = true;
  game.LogEnabled = true;
  shell.PressKey(13);
  shell.PressKey(32);
  EXPECT_TRUE(game.MusicOff);
  EXPECT_TRUE(game.ScreamsOff);
  // With the log on, each switch also writes a line to the event log.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"you turned off music.", "you turned screams off."}));
}

}  // namespace
}  // namespace gv::test
