#pragma once
// Today's Shell on top of the GTK presenter: the modal waits, key routing and form updates the
// game expects, kept small on purpose. The shared shell core that the terminal front end will use
// too is meant to take this adapter's place; the presenter stays.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Shell.h"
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
  void SetMainWindowVisible(bool visible) override;
  void SetMainWindowCaption(const std::string& caption) override;
  void SetKeyHandler(std::function<void(int keyCode, int shift)> handler) override;
  void SetCloseHandler(std::function<void()> handler) override;

  // SIGTERM, SIGHUP and SIGINT close the main window the orderly way.
  void WatchSignals();
  // The player closes the program (the main window's close button, Ctrl+C, a signal); one at a time.
  void RequestClose();

  GtkPresenter& Presenter() { return presenter_; }

 private:
  struct Waiting {
    GtkPresenter::BoxId box;
    std::string label;  // names the box in the "Back to:" line
  };

  void WaitFor(GtkPresenter::BoxId box, const std::string& label, const bool& answered);
  void AfterFormHandler(Form& form, const std::function<void()>& handler);

  void OnMainKey(int keyCode, int shift) override;
  void OnMainClose() override;
  void OnFormButton(Form& form, size_t control) override;
  void OnFormText(Form& form, size_t control, const std::string& text) override;
  void OnFormList(Form& form, size_t control, int entry) override;
  void OnFormClose(Form& form) override;

  MessageLoop& loop_;
  GtkPresenter presenter_;
  std::vector<Waiting> waiting_;  // the boxes waiting for an answer, innermost last
  std::vector<Form*> shownForms_;
  bool mainVisible_ = false;
  bool closing_ = false;
  std::function<void(int, int)> keyHandler_;
  std::function<void()> closeHandler_;
};

}  // namespace gv
