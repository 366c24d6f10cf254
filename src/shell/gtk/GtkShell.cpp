#include "shell/gtk/GtkShell.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
#include <utility>

#include "shell/ShellText.h"

namespace gv {
namespace {

constexpr const char* kAppTitle = "Gorvane";

bool IsCtrlC(int keyCode, int shift) {
  return keyCode == 'C' && shift == kCtrl;
}

}  // namespace

GtkShell::GtkShell(MessageLoop& loop) : loop_(loop), presenter_(loop, *this, kAppTitle) {}

// ---- Boxes: each waits by running the game's loop until its answer is delivered.

MsgAnswer GtkShell::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                               MsgIcon icon) {
  bool answered = false;
  MsgAnswer answer = buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
  OpenBox box;  // its id is the dialog's
  box.label = BoxLabel(title, text);
  box.id = presenter_.PresentMessageBox(text, title, buttons, icon, [&](MsgAnswer given) {
    answer = given;
    answered = true;
  });
  WaitFor(box, answered);
  return answer;
}

std::optional<std::string> GtkShell::InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
  bool answered = false;
  std::optional<std::string> result;
  OpenBox box;  // its id is the dialog's
  box.label = BoxLabel(title, prompt);
  box.id = presenter_.PresentInputBox(prompt, title, defaultText, [&](std::optional<std::string> given) {
    result = std::move(given);
    answered = true;
  });
  WaitFor(box, answered);
  return result;
}

void GtkShell::WaitFor(OpenBox& box, const bool& answered) {
  // However the wait ends (a handler run meanwhile may throw), the box leaves the stack and its
  // dialog goes, so that its answer callback, which points into the caller's frame, cannot run.
  struct Stacked {
    GtkShell& shell;
    OpenBox& box;
    bool popped = false;
    ~Stacked() {
      shell.presenter_.DismissBox(box.id);
      if (!popped) shell.core_.PopBox(box);
    }
  } stacked{*this, box};
  core_.PushBox(box);
  WaitUntil(loop_, [&answered] { return answered; });
  stacked.popped = true;
  const auto backTo = core_.PopBox(box);
  if (!backTo) return;
  presenter_.RaiseBox(core_.InnermostBox()->id);
  presenter_.Announce(*backTo);
}

// ---- Forms: the model is the truth; after every handler a form still shown is brought up to date.

void GtkShell::ShowForm(Form& form) {
  std::erase(shownForms_, &form);
  shownForms_.push_back(&form);
  presenter_.PresentForm(form);
}

void GtkShell::HideForm(Form& form) {
  std::erase(shownForms_, &form);
  presenter_.HideForm(form);
}

void GtkShell::FormChanged(Form& form) {
  if (presenter_.FormShown(form)) presenter_.PresentForm(form);
}

void GtkShell::RunFormHandler(Form& form, std::function<void()> handler) {
  if (handler) handler();
  FormChanged(form);
}

// A form's button or close waits while a box is open, as its keys do in the terminal.
void GtkShell::OnFormButton(Form& form, size_t control) {
  if (core_.Owner(true) != KeyOwner::Form) return;
  RunFormHandler(form, form.controls[control].onClick);
}

void GtkShell::OnFormText(Form& form, size_t control, const std::string& text) {
  if (form.controls[control].locked || form.controls[control].text == text) return;
  form.controls[control].text = text;
  RunFormHandler(form, form.controls[control].onChange);
}

void GtkShell::OnFormList(Form& form, size_t control, int entry) {
  Control& list = form.controls[control];
  if (entry < 0 || entry >= static_cast<int>(list.items.size()) || list.listIndex == entry) return;
  list.listIndex = entry;
  RunFormHandler(form, list.onChange);
}

void GtkShell::OnFormClose(Form& form) {
  if (core_.Owner(true) != KeyOwner::Form) return;
  const auto onClose = form.onCloseRequest;
  if (onClose) return onClose();
  HideForm(form);
}

// ---- The main window ----

void GtkShell::SetMainWindowVisible(bool visible) {
  core_.SetMainVisible(visible);
  presenter_.ShowMainWindow(visible);
}

void GtkShell::SetMainWindowCaption(const std::string& caption) {
  if (core_.SetMainCaption(caption)) presenter_.SetMainTitle(caption);
}

void GtkShell::SetKeyHandler(std::function<void(int, int)> handler) {
  core_.SetKeyHandler(std::move(handler));
}

void GtkShell::SetCloseHandler(std::function<void()> handler) {
  core_.SetCloseHandler(std::move(handler));
}

void GtkShell::Announce(const std::string& text) {
  presenter_.Announce(text);
}

void GtkShell::OnMainKey(int keyCode, int shift) {
  switch (core_.Owner(FormInFront())) {
    case KeyOwner::MainWindow:
      if (IsCtrlC(keyCode, shift)) {
        core_.RequestClose();
        return;
      }
      return core_.DeliverKey(keyCode, shift);
    case KeyOwner::Nobody:
      if (IsCtrlC(keyCode, shift)) core_.RequestClose();
      return;
    case KeyOwner::Box:
    case KeyOwner::Form:
      return;
  }
}

void GtkShell::OnMainClose() {
  if (core_.Owner(FormInFront()) != KeyOwner::Box) core_.RequestClose();
}

void GtkShell::WatchSignals() {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    g_unix_signal_add(
        signal,
        [](gpointer self) -> gboolean {
          auto& shell = *static_cast<GtkShell*>(self);
          shell.loop_.Post([&shell] { shell.core_.RequestClose(); });
          return G_SOURCE_CONTINUE;
        },
        this);
  }
}

}  // namespace gv
