#pragma once
// Everything the terminal shell prints goes through here: whole lines cleaned of control
// characters and flushed at once, so that a screen reader reads each line as it comes. The one
// partial line is the line being typed, which echoes as the player types.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/ShellText.h"

namespace gv {

class TerminalOutput {
 public:
  explicit TerminalOutput(std::ostream& out) : out_(out) {}

  // Prints text as lines: CR LF, a lone CR or a lone LF break it; blank lines are left out.
  void Lines(std::string_view text);
  // The line being typed: owner names who types into it, so that after other output the owner can
  // tell its line is no longer the last one on screen and show it again.
  void BeginEdit(std::string_view text, uint64_t owner);
  void Echo(std::string_view text);
  void EraseOne();
  void EndEdit();
  bool Editing(uint64_t owner) const { return editOwner_ == owner; }
  // The last whole line printed, so that a hint is not repeated line after line.
  const std::string& LastLine() const { return lastLine_; }

 private:
  void CloseEdit();

  std::ostream& out_;
  uint64_t editOwner_ = 0;  // 0: no line is being typed
  std::string lastLine_;
};

}  // namespace gv
