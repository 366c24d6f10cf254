#pragma once
// What every front end shares: the stack of modal boxes and the "Back to:" line when an outer box
// waits again, who takes a key (the innermost box, then the form in front, then the main window),
// the main window's state and handlers, and one close at a time. A front end keeps only how it
// presents boxes and forms and how it reads keys.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gv {

// A modal box as the core stacks it; a front end derives its own box from it.
struct OpenBox {
  uint64_t id = 0;
  std::string label;  // names the box in the "Back to:" line
};

enum class KeyOwner { Box, Form, MainWindow, Nobody };

class ShellCore {
 public:
  // Ids for boxes and form showings, new every time.
  uint64_t NextId() { return nextId_++; }

  // The modal stack. A box is pushed while its call waits and popped when it returns.
  void PushBox(OpenBox& box);
  // Pops the box; when an outer box waits again, the line that says so.
  std::optional<std::string> PopBox(OpenBox& box);
  OpenBox* InnermostBox() const { return boxes_.empty() ? nullptr : boxes_.back(); }

  // Who takes the next key, given whether a form is in front.
  KeyOwner Owner(bool formInFront) const;

  // The main window.
  void SetKeyHandler(std::function<void(int keyCode, int shift)> handler) {
    keyHandler_ = std::move(handler);
  }
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  // True when the window appears with this call.
  bool SetMainVisible(bool visible);
  // True when the caption changes with this call.
  bool SetMainCaption(const std::string& caption);
  bool MainVisible() const { return mainVisible_; }
  const std::string& MainCaption() const { return mainCaption_; }
  // Hands a key to the main window's handler (a handler may replace itself meanwhile).
  void DeliverKey(int keyCode, int shift);
  // Asks the main window to close; a request while one is being handled is dropped (false).
  bool RequestClose();

 private:
  uint64_t nextId_ = 1;
  std::vector<OpenBox*> boxes_;  // innermost last; each lives in its front end's waiting call
  bool mainVisible_ = false;
  std::string mainCaption_;
  std::function<void(int, int)> keyHandler_;
  std::function<void()> closeHandler_;
  bool closing_ = false;
};

}  // namespace gv
