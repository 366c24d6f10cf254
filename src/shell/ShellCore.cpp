/*
 * Holds the state every front end shares: a stack of borrowed box pointers, the main window's
 * visibility, caption and handlers, and a guard that lets one close request run at a time. The
 * setters report whether anything changed, so callers redraw only then.
 */
#include "shell/ShellCore.h"

#include <algorithm>

namespace gv {

void ShellCore::PushBox(OpenBox& box) {
  boxes_.push_back(&box);
}

std::optional<std::string> ShellCore::PopBox(OpenBox& box) {
  // Erases by address wherever the box sits, so a box popped out of order still leaves the rest
  // stacked.
  std::erase(boxes_, &box);
  if (boxes_.empty()) return std::nullopt;
  return "Back to: " + boxes_.back()->label;
}

KeyOwner ShellCore::Owner(bool formInFront) const {
  if (!boxes_.empty()) return KeyOwner::Box;
  if (formInFront) return KeyOwner::Form;
  if (mainVisible_ && keyHandler_) return KeyOwner::MainWindow;
  return KeyOwner::Nobody;
}

bool ShellCore::SetMainVisible(bool visible) {
  const bool appears = visible && !mainVisible_;
  mainVisible_ = visible;
  return appears;
}

bool ShellCore::SetMainCaption(const std::string& caption) {
  const bool changed = caption != mainCaption_;
  mainCaption_ = caption;
  return changed;
}

void ShellCore::DeliverKey(int keyCode, int shift) {
  if (!keyHandler_) return;
  // The copy keeps the handler alive even if the call replaces keyHandler_ through SetKeyHandler.
  const auto handler = keyHandler_;
  handler(keyCode, shift);
}

bool ShellCore::RequestClose() {
  if (closing_ || !closeHandler_) return false;
  closing_ = true;
  // Handlers may throw: the flag is reset however the handler is left.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  const auto handler = closeHandler_;
  handler();
  return true;
}

}  // namespace gv
