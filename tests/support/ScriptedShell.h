#pragma once
// A shell that records every box and form and answers from a script.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace gv::test {

struct BoxRecord {
  std::string text;
  std::string title;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
};

class ScriptedShell : public Shell {
 public:
  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void FormChanged(Form& form) override;
  void SetMainWindowVisible(bool visible) override;
  void SetMainWindowCaption(const std::string& caption) override;
  void SetKeyHandler(std::function<void(int, int)> handler) override { keyHandler_ = std::move(handler); }
  void SetCloseHandler(std::function<void()> handler) override { closeHandler_ = std::move(handler); }
  void Announce(const std::string& text) override { announcements.push_back(text); }
  void TurnCue(const std::string& cue) override { cues.push_back(cue); }

  // Presses a key on the main window, as the player would.
  void PressKey(int keyCode, int shift = 0);
  void CloseMainWindow();

  // Yes/No boxes take their answers from here, in order; OK boxes need none. A Yes/No box with
  // no answer left fails the test.
  std::deque<MsgAnswer> answers;
  std::deque<std::optional<std::string>> inputs;
  // Runs while a box is open, as timer ticks or key presses would during a real modal box.
  std::function<void(const BoxRecord&)> whileOpen;

  std::vector<BoxRecord> boxes;
  std::vector<std::string> announcements;
  // Whose turn the game said it was after each event it handled, in order.
  std::vector<std::string> cues;
  // "show Menu", "hide Menu", "main shown", "main hidden", "caption Gorvane!", in order.
  std::vector<std::string> events;
  bool mainVisible = false;
  std::string mainCaption;
  std::vector<Form*> visibleForms;

  std::vector<std::string> BoxTexts() const;

 private:
  std::function<void(int, int)> keyHandler_;
  std::function<void()> closeHandler_;
};

}  // namespace gv::test
