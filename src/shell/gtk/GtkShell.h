#pragma once
// The game's user interface in a desktop window: the shared shell core decides who takes a key, keeps
// the stack of boxes and the main window's handlers; the GTK presenter shows what it is told and
// reports what the player does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Shell.h"
#include "shell/ShellCore.h"
#include "shell/gtk/GtkPresenter.h"

namespace gv {

class GtkShell : public Shell, private PresenterListener {
 public:
  // GTK must be initialised on the default main context, which loop runs.
  explicit GtkShell(MessageLoop& loop);
  GtkShell(const GtkShell&) = delete;
  GtkShell& operator=(const GtkShell&) = delete;

  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  void FormChanged(Form& form) override;
  void SetMainWindowVisible(bool visible) override;
  void SetMainWindowCaption(const std::string& caption) override;
  void SetKeyHandler(std::function<void(int keyCode, int shift)> handler) override;
  void SetCloseHandler(std::function<void()> handler) override;
  // Said on the main window's status line.
  void Announce(const std::string& text) override;

  // SIGTERM, SIGHUP and SIGINT close the main window the orderly way.
  void WatchSignals();

  GtkPresenter& Presenter() { return presenter_; }

 private:
  void WaitFor(OpenBox& box, const bool& answered);
  bool FormInFront() const { return !shownForms_.empty(); }
  // Runs a form's handler (copied first: it may rebuild the form), then shows the form as it now is.
  void RunFormHandler(Form& form, std::function<void()> handler);

  void OnMainKey(int keyCode, int shift) override;
  void OnMainClose() override;
  void OnFormButton(Form& form, size_t control) override;
  void OnFormText(Form& form, size_t control, const std::string& text) override;
  void OnFormList(Form& form, size_t control, int entry) override;
  void OnFormClose(Form& form) override;

  MessageLoop& loop_;
  GtkPresenter presenter_;
  ShellCore core_;
  std::vector<Form*> shownForms_;  // the most recently shown last
};

}  // namespace gv
