#pragma once
// The game's user interface on a text terminal, for players who listen to it through a screen
// reader: every box, form and caption is printed as whole lines, and keys are read raw from the
// input and decoded into the key codes the game's key map knows.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Shell.h"
#include "shell/ShellCore.h"
#include "shell/terminal/KeyDecoder.h"
#include "shell/terminal/TerminalOutput.h"

namespace gv {

class TerminalShell : public Shell {
 public:
  // Reads key bytes from inputFd (watched on the loop; -1 to feed OnInput by hand) and prints to out.
  TerminalShell(MessageLoop& loop, int inputFd, std::ostream& out);
  ~TerminalShell() override;
  TerminalShell(const TerminalShell&) = delete;
  TerminalShell& operator=(const TerminalShell&) = delete;

  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void SetMainWindowVisible(bool visible) override;
  void SetMainWindowCaption(const std::string& caption) override;
  void SetKeyHandler(std::function<void(int keyCode, int shift)> handler) override;
  void SetCloseHandler(std::function<void()> handler) override;
  void Announce(const std::string& text) override;
  void FormChanged(Form& form) override;

  // Each byte on signalFd (the termination-signal pipe) is a termination signal: see
  // OnTerminationSignal.
  void WatchSignals(int signalFd);
  // What a second termination signal runs, while the close the first one started is still going:
  // it should save what must not be lost and end the process at once.
  void SetHurriedEndHandler(std::function<void()> handler);

  // What the watches call; tests call them directly.
  void OnInput(std::string_view bytes);
  // The input is gone (end of file, hang-up): boxes take their default answer from now on and the
  // main window is closed, so that the program ends the orderly way.
  void OnInputClosed();
  // The first signal closes the main window the orderly way, but from then on every box takes its
  // default answer at once (its text still printed), as nobody may be there to answer; if the close
  // has not ended the process within kHurryAfterMs, or a second signal comes, the hurried end runs.
  void OnTerminationSignal();
  void HurryTheEnd();
  // How long a close that a signal started may take before the hurried end runs.
  static constexpr int kHurryAfterMs = 2500;

 private:
  struct Modal;
  struct FormSession;

  void ReadInput();
  void ReadSignals();
  void QueueKeys(std::vector<KeyPress> keys);
  void DrainKeys();
  bool DispatchNextKey();
  void DispatchKey(const KeyPress& key);
  // False when a close is already running (or there is no handler) and nothing was done.
  bool RequestClose();

  void WaitFor(Modal& modal);
  void ModalKey(Modal& modal, const KeyPress& key);
  void MessageKey(Modal& modal, const KeyPress& key);
  void InputKey(Modal& modal, const KeyPress& key);
  void AnswerByDefault(Modal& modal);

  FormSession* ActiveForm();
  FormSession* FindSession(uint64_t id);
  void PrintForm(const Form& form);
  void StartWalk(FormSession& session, size_t from);
  void PromptField(FormSession& session);
  void FormKey(FormSession& session, const KeyPress& key);
  bool FieldKey(FormSession& session, const KeyPress& key);
  void TextFieldKey(FormSession& session, const KeyPress& key);
  void ListFieldKey(FormSession& session, const KeyPress& key);
  // Sets a list's entry and says so; moveOn goes on to the next field.
  void ChooseListEntry(FormSession& session, int index, bool moveOn);
  void ButtonKey(FormSession& session, const KeyPress& key);
  void PressButton(FormSession& session, size_t index);
  void CloseForm(FormSession& session);
  void ButtonHint(const Form& form);

  // Typing into a line: true when the text changed.
  bool EditText(std::string& text, const KeyPress& key);
  void RepeatUnlessLast(const std::string& line);

  MessageLoop& loop_;
  int inputFd_;
  TerminalOutput output_;
  KeyDecoder decoder_;
  std::unique_ptr<Timer> escapeTimer_;
  int inputWatch_ = -1;
  int signalWatch_ = -1;
  int signalFd_ = -1;
  bool inputClosed_ = false;
  bool drainPosted_ = false;
  bool closingOnSignal_ = false;  // boxes take their default answer without waiting
  std::function<void()> hurriedEndHandler_;
  std::unique_ptr<Timer> hurryTimer_;  // how long a close started by a signal may take

  ShellCore core_;
  std::deque<KeyPress> keys_;
  std::vector<FormSession> forms_;  // shown forms, the most recently shown last
};

}  // namespace gv
