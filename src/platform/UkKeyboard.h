#pragma once
// The United Kingdom keyboard layout: which key, with or without Shift, types each character that
// is not a letter. The terminal's key decoder reads it one way (character to key), the game's
// cheat typing the other (key to character).
#include <optional>
#include <string>
#include <string_view>

namespace gv {

struct UkKey {
  int keyCode;  // Windows virtual-key code
  int shift;    // KeyShift bits: 0 or kShift
};

// The key that types text (one UTF-8 character), or none for a character no key types alone.
// Digits and space come without Shift; letters are not in the table.
std::optional<UkKey> UkKeyFor(std::string_view text);
// What a digit, space or punctuation key types (UTF-8): the shifted character with exactly Shift
// held, the plain one with any other modifiers; none for a key that types nothing.
std::optional<std::string> UkCharacterOf(int keyCode, int shift);

}  // namespace gv
