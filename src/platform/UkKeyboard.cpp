/*
 * Translates between non-letter characters and the UK keys that type them by searching one table,
 * which the two functions read in opposite directions.
 */
#include "platform/UkKeyboard.h"

#include "platform/Shell.h"

namespace gv {

namespace {

struct TypingKey {
  int keyCode;
  std::string_view plain;
  std::string_view shifted;
};

constexpr TypingKey kTypingKeys[] = {
    {'0', "0", ")"}, {'1', "1", "!"},        {'2', "2", "\""}, {'3', "3", "\xC2\xA3"}, {'4', "4", "$"},
    {'5', "5", "%"}, {'6', "6", "^"},        {'7', "7", "&"},  {'8', "8", "*"},        {'9', "9", "("},
    {' ', " ", " "}, {189, "-", "_"},        {190, ".", ">"},  {188, ",", "<"},        {191, "/", "?"},
    {186, ";", ":"}, {192, "'", "@"},        {219, "[", "{"},  {221, "]", "}"},        {222, "#", "~"},
    {187, "=", "+"}, {223, "`", "\xC2\xAC"}, {220, "\\", "|"},
};

}  // namespace

std::optional<UkKey> UkKeyFor(std::string_view text) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.plain == text) return UkKey{key.keyCode, 0};
  }
  // The plain pass runs first, so a character listed on both sides, such as space, comes back
  // without Shift.
  for (const TypingKey& key : kTypingKeys) {
    if (key.shifted == text) return UkKey{key.keyCode, kShift};
  }
  return std::nullopt;
}

std::optional<std::string> UkCharacterOf(int keyCode, int shift) {
  for (const TypingKey& key : kTypingKeys) {
    // Only a shift of exactly kShift picks the shifted text; kShift|kCtrl (3) gives the plain
    // character.
    if (key.keyCode == keyCode) return std::string(shift == kShift ? key.shifted : key.plain);
  }
  return std::nullopt;
}

}  // namespace gv
