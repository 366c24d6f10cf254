#pragma once
// Turns the bytes a terminal sends into key presses as the game reads them: Windows virtual-key
// codes and KeyShift bits, on a United Kingdom layout. Pure: no terminal, no clock.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Shell.h"
#include "shell/KeyPress.h"

namespace gv {

class KeyDecoder {
 public:
  // Decodes what it can; an incomplete sequence is held until more bytes come.
  std::vector<KeyPress> Feed(std::string_view bytes);
  // True when the bytes held start with ESC: Escape alone and the start of a sequence look the same
  // until a short pause (the caller's timer) tells them apart.
  bool HoldsEscape() const { return !held_.empty() && held_.front() == '\x1b'; }
  // The pause came: ESC alone is Escape, ESC with one more byte is Alt with that key, anything
  // longer is an unfinished sequence and is dropped.
  std::vector<KeyPress> Flush();

 private:
  std::string held_;
  bool afterCarriageReturn_ = false;
};

}  // namespace gv
