#pragma once
// A key press as the game's key map reads it, whichever front end read it.
#include <string>

namespace gv {

struct KeyPress {
  int keyCode = 0;   // 0 for a character that no key of the layout types (é, ß, ...)
  int shift = 0;     // KeyShift bits
  std::string text;  // what the key types, in UTF-8; empty for keys that type nothing
  bool operator==(const KeyPress&) const = default;
};

}  // namespace gv
