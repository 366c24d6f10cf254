#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/terminal/KeyDecoder.h"

namespace gv {
namespace {

struct ByteCase {
  std::string bytes;
  std::vector<KeyPress> keys;
};

KeyPress K(int keyCode, int shift = 0, std::string text = "") {
  return KeyPress{keyCode, shift, std::move(text)};
}

std::vector<KeyPress> DecodeWhole(const std::string& bytes) {
  KeyDecoder decoder;
  return decoder.Feed(bytes);
}

// Fed one byte at a time, as a slow link delivers them: the same keys must come out.
std::vector<KeyPress> DecodeByteByByte(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  for (const char byte : bytes) {
    for (KeyPress& key : decoder.Feed(std::string(1, byte))) keys.push_back(std::move(key));
  }
  return keys;
}

void ExpectCases(const std::vector<ByteCase>& cases) {
  for (const ByteCase& c : cases) {
    EXPECT_EQ(DecodeWhole(c.bytes), c.keys) << "whole: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(DecodeByteByByte(c.bytes), c.keys) << "byte by byte: " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, TypedCharactersBecomeTheirUnitedKingdomKeys) {
  ExpectCases({
      {"a", {K('A', 0, "a")}},
      {"z", {K('Z', 0, "z")}},
      {"Q", {K('Q', kShift, "Q")}},
      {"0", {K('0', 0, "0")}},
      {"9", {K('9', 0, "9")}},
      {" ", {K(32, 0, " ")}},
      {"-_", {K(189, 0, "-"), K(189, kShift, "_")}},
      {"=+", {K(187, 0, "="), K(187, kShift, "+")}},
      {"[{]}", {K(219, 0, "["), K(219, kShift, "{"), K(221, 0, "]"), K(221, kShift, "}")}},
      {";:'@", {K(186, 0, ";"), K(186, kShift, ":"), K(192, 0, "'"), K(192, kShift, "@")}},
      {"#~,<", {K(222, 0, "#"), K(222, kShift, "~"), K(188, 0, ","), K(188, kShift, "<")}},
      {".>/?", {K(190, 0, "."), K(190, kShift, ">"), K(191, 0, "/"), K(191, kShift, "?")}},
      {"\\|`", {K(220, 0, "\\"), K(220, kShift, "|"), K(223, 0, "`")}},
      {"!\"$%", {K('1', kShift, "!"), K('2', kShift, "\""), K('4', kShift, "$"), K('5', kShift, "%")}},
      {"^&*()",
       {K('6', kShift, "^"), K('7', kShift, "&"), K('8', kShift, "*"), K('9', kShift, "("),
        K('0', kShift, ")")}},
      {"\xC2\xA3", {K('3', kShift, "\xC2\xA3")}},
      {"\xC2\xAC", {K(223, kShift, "\xC2\xAC")}},
      // A character no key types still reaches a text box as what was typed.
      {"\xC3\xA9", {K(0, 0, "\xC3\xA9")}},
      {"\xE2\x82\xAC", {K(0, 0, "\xE2\x82\xAC")}},
  });
}

TEST(KeyDecoder, ControlBytesBecomeEditingKeysAndCtrlLetters) {
  ExpectCases({
      {"\r", {K(13)}},
      {"\n", {K(13)}},
      {"\r\n", {K(13)}},
      {"\r\r", {K(13), K(13)}},
      {"\n\n", {K(13), K(13)}},
      {"\r\na\n", {K(13), K('A', 0, "a"), K(13)}},
      {"\x7f", {K(8)}},
      {"\x08", {K(8)}},
      {"\t", {K(9)}},
      {"\x01", {K('A', kCtrl)}},
      {"\x03", {K('C', kCtrl)}},
      {"\x12", {K('R', kCtrl)}},
      {"\x13", {K('S', kCtrl)}},
      {"\x1a", {K('Z', kCtrl)}},
      // Ctrl+\ and the like type nothing we use.
      {std::string("\x1c\x1f\x00x", 4), {K('X', 0, "x")}},
  });
}

TEST(KeyDecoder, EscapeSequencesBecomeNamedKeys) {
  ExpectCases({
      {"\x1b[5~", {K(33)}},
      {"\x1b[6~", {K(34)}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {K(38), K(40), K(39), K(37)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {K(38), K(40), K(39), K(37)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {K(36), K(35), K(36), K(35)}},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {K(36), K(35), K(36), K(35)}},
      {"\x1b[2~\x1b[3~", {K(45), K(46)}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {K(112), K(113), K(114), K(115)}},
      {"\x1b[11~\x1b[15~\x1b[17~", {K(112), K(116), K(117)}},
      {"\x1b[19~", {K(119)}},
      {"\x1b[21~\x1b[23~\x1b[24~", {K(121), K(122), K(123)}},
      {"\x1b[[A\x1b[[E", {K(112), K(116)}},
      {"\x1b[Z", {K(9, kShift)}},
  });
}

TEST(KeyDecoder, XtermModifiersBecomeTheWindowsShiftMask) {
  ExpectCases({
      {"\x1b[19;6~", {K(119, kShift | kCtrl)}},
      {"\x1b[19;5~", {K(119, kCtrl)}},
      {"\x1b[19;2~", {K(119, kShift)}},
      {"\x1b[19;3~", {K(119, kAlt)}},
      {"\x1b[19;8~", {K(119, kShift | kCtrl | kAlt)}},
      {"\x1b[1;5A", {K(38, kCtrl)}},
      {"\x1b[1;2D", {K(37, kShift)}},
      {"\x1b[1;3C", {K(39, kAlt)}},
      {"\x1b[1;6P", {K(112, kShift | kCtrl)}},
      {"\x1b[5;5~", {K(33, kCtrl)}},
      {"\x1bO2P", {K(112, kShift)}},
  });
}

TEST(KeyDecoder, EscapeBeforeAKeyIsAlt) {
  ExpectCases({
      {"\x1bs", {K('S', kAlt)}},
      {"\x1bS", {K('S', kShift | kAlt)}},
      {"\x1b"
       "1",
       {K('1', kAlt)}},
      {"\x1b\r", {K(13, kAlt)}},
      {"\x1b\x7f", {K(8, kAlt)}},
      {"\x1b\xC2\xA3", {K('3', kShift | kAlt)}},
      // ESC ESC: the first is Escape on its own; the second waits for its pause.
      {"\x1b\x1b[A", {K(27), K(38)}},
  });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreDroppedAndWhatFollowsStillCounts) {
  ExpectCases({
      {"\x1b[99~x", {K('X', 0, "x")}},
      {"\x1b[?1;2cx", {K('X', 0, "x")}},
      {"\x1b[200~a", {K('A', 0, "a")}},
      {"\x1b[1;5Xa", {K('A', 0, "a")}},
      {"\x1bOxa", {K('A', 0, "a")}},
      // A control byte inside a sequence breaks it off and is read as itself.
      {"\x1b[1\r", {K(13)}},
      {"\x1b[[Zb", {K('Z', kShift, "Z"), K('B', 0, "b")}},
      // Bytes that are no UTF-8 are dropped; a broken character gives way to the byte that broke it.
      {"\x80\xFF"
       "a",
       {K('A', 0, "a")}},
      {"\xC2"
       "a",
       {K('A', 0, "a")}},
      {"\xE2\x82"
       "b",
       {K('B', 0, "b")}},
      // Overlong forms, a surrogate and a code point above U+10FFFF are no characters.
      {"\xE0\x80\x9B"
       "a",
       {K('A', 0, "a")}},
      {"\xC0\x81\xED\xA0\x80\xF4\x90\x80\x80"
       "b",
       {K('B', 0, "b")}},
      // A modifier or a number far too long for any key stops growing; the sequence is still read.
      {"\x1bO" + std::string(29, '9') + "Pa", {K(112), K('A', 0, "a")}},
      {"\x1b[" + std::string(20, '9') + ";" + std::string(9, '9') + "~a", {K('A', 0, "a")}},
  });
}

TEST(KeyDecoder, ARunawaySequenceIsDroppedWithoutGrowingForever) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(100, '1')).empty());
  EXPECT_EQ(decoder.Feed("~a"), (std::vector<KeyPress>{K(222, kShift, "~"), K('A', 0, "a")}));
  EXPECT_FALSE(decoder.HoldsEscape());
}

TEST(KeyDecoder, EscapeAloneWaitsForThePause) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_TRUE(decoder.HoldsEscape());
  EXPECT_EQ(decoder.Flush(), std::vector<KeyPress>{K(27)});
  EXPECT_FALSE(decoder.HoldsEscape());
  EXPECT_TRUE(decoder.Flush().empty());
}

TEST(KeyDecoder, ThePauseResolvesWhatIsHeld) {
  struct FlushCase {
    const char* held;
    std::vector<KeyPress> keys;
  };
  const FlushCase cases[] = {
      {"\x1b[", {K(219, kAlt)}},
      {"\x1bO", {K('O', kShift | kAlt)}},
      {"\x1b[1;", {}},
      {"\x1b\xC2", {}},
  };
  for (const FlushCase& c : cases) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.Feed(c.held).empty());
    EXPECT_TRUE(decoder.HoldsEscape());
    EXPECT_EQ(decoder.Flush(), c.keys) << testing::PrintToString(std::string(c.held));
    // Nothing of the dropped sequence comes back with the next key.
    EXPECT_EQ(decoder.Feed("a"), std::vector<KeyPress>{K('A', 0, "a")});
  }
}

TEST(KeyDecoder, APartialSequenceHoldsOnlyUntilItsEnd) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("x\x1b[19;").size() == 1);
  EXPECT_TRUE(decoder.HoldsEscape());
  EXPECT_EQ(decoder.Feed("6~q"), (std::vector<KeyPress>{K(119, kShift | kCtrl), K('Q', 0, "q")}));
  EXPECT_FALSE(decoder.HoldsEscape());
  // A UTF-8 character split in two is held too, but it is not an Escape to wait for.
  EXPECT_TRUE(decoder.Feed("\xC2").empty());
  EXPECT_FALSE(decoder.HoldsEscape());
  EXPECT_EQ(decoder.Feed("\xA3"), std::vector<KeyPress>{K('3', kShift, "\xC2\xA3")});
}

TEST(KeyDecoder, CarriageReturnThenLineFeedCountsOnceEvenAcrossReads) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Feed("\r"), std::vector<KeyPress>{K(13)});
  EXPECT_TRUE(decoder.Feed("\n").empty());
  EXPECT_EQ(decoder.Feed("\n"), std::vector<KeyPress>{K(13)});
}

}  // namespace
}  // namespace gv
