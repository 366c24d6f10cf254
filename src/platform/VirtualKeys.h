#pragma once
// Windows virtual-key codes, the key codes the game's key map and the shells speak.

namespace gv {

enum VirtualKey : int {
  kVkBackspace = 8,
  kVkTab = 9,
  kVkEnter = 13,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkF1 = 112,
  kVkF8 = 119,
};

}  // namespace gv
