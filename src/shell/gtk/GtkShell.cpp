#include "shell/gtk/GtkShell.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
#include <utility>

namespace gv {
namespace {

constexpr const char* kAppTitle = "Gorvane";
// How much of a box's title or text names it in the "Back to:" line.
constexpr size_t kBackToWords = 6;

std::string FirstWords(const std::string& text) {
  std::string words;
  size_t count = 0;
  size_t pos = text.find_first_not_of(" \r\n");
  while (pos != std::string::npos && count < kBackToWords) {
    const size_t end = std::min(text.find_first_of(" \r\n", pos), text.size());
    if (!words.empty()) words += ' ';
    words += text.substr(pos, end - pos);
    ++count;
    pos = text.find_first_not_of(" \r\n", end);
  }
  return words;
}

std::string BoxLabel(const std::string& title, const std::string& text) {
  return FirstWords(title.empty() ? text : title);
}

}  // namespace

GtkShell::GtkShell(MessageLoop& loop) : loop_(loop), presenter_(loop, *this, kAppTitle) {}

// ---- Boxes: each waits by pumping the game's loop until its answer is delivered.

MsgAnswer GtkShell::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                               MsgIcon icon) {
  bool answered = false;
  MsgAnswer answer = buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
  const auto box = presenter_.PresentMessageBox(text, title, buttons, icon, [&](MsgAnswer given) {
    answer = given;
    answered = true;
  });
  WaitFor(box, BoxLabel(title, text), answered);
  return answer;
}

std::optional<std::string> GtkShell::InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
  bool answered = false;
  std::optional<std::string> result;
  const auto box =
      presenter_.PresentInputBox(prompt, title, defaultText, [&](std::optional<std::string> given) {
        result = std::move(given);
        answered = true;
      });
  WaitFor(box, BoxLabel(title, prompt), answered);
  return result;
}

void GtkShell::WaitFor(GtkPresenter::BoxId box, const std::string& label, const bool& answered) {
  // However the wait ends (a handler run meanwhile may throw), the box goes and its answer callback,
  // which points into the caller's frame, can no longer run.
  struct Stacked {
    GtkShell& shell;
    GtkPresenter::BoxId box;
    ~Stacked() {
      shell.presenter_.DismissBox(box);
      std::erase_if(shell.waiting_, [this](const Waiting& w) { return w.box == box; });
    }
  } stacked{*this, box};
  waiting_.push_back({box, label});
  while (!answered) loop_.Pump(true);
  waiting_.pop_back();
  if (waiting_.empty()) return;
  presenter_.RaiseBox(waiting_.back().box);
  presenter_.Announce("Back to: " + waiting_.back().label);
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

void GtkShell::AfterFormHandler(Form& form, const std::function<void()>& handler) {
  if (handler) handler();
  if (presenter_.FormShown(form)) presenter_.PresentForm(form);
}

void GtkShell::OnFormButton(Form& form, size_t control) {
  if (!waiting_.empty()) return;
  const auto onClick = form.controls[control].onClick;  // the handler may rebuild the form
  AfterFormHandler(form, onClick);
}

void GtkShell::OnFormText(Form& form, size_t control, const std::string& text) {
  if (form.controls[control].locked || form.controls[control].text == text) return;
  form.controls[control].text = text;
  const auto onChange = form.controls[control].onChange;
  AfterFormHandler(form, onChange);
}

void GtkShell::OnFormList(Form& form, size_t control, int entry) {
  Control& list = form.controls[control];
  if (entry < 0 || entry >= static_cast<int>(list.items.size()) || list.listIndex == entry) return;
  list.listIndex = entry;
  const auto onChange = list.onChange;
  AfterFormHandler(form, onChange);
}

void GtkShell::OnFormClose(Form& form) {
  if (!waiting_.empty()) return;
  const auto onClose = form.onCloseRequest;
  if (onClose) return onClose();
  HideForm(form);
}

// ---- The main window ----

void GtkShell::SetMainWindowVisible(bool visible) {
  mainVisible_ = visible;
  presenter_.ShowMainWindow(visible);
}

void GtkShell::SetMainWindowCaption(const std::string& caption) {
  presenter_.SetMainTitle(caption);
}

void GtkShell::SetKeyHandler(std::function<void(int, int)> handler) {
  keyHandler_ = std::move(handler);
}

void GtkShell::SetCloseHandler(std::function<void()> handler) {
  closeHandler_ = std::move(handler);
}

void GtkShell::OnMainKey(int keyCode, int shift) {
  if (!waiting_.empty() || !shownForms_.empty() || !mainVisible_) return;
  if (keyCode == 'C' && shift == kCtrl) return RequestClose();
  if (!keyHandler_) return;
  const auto handler = keyHandler_;  // the handler may replace itself
  handler(keyCode, shift);
}

void GtkShell::OnMainClose() {
  if (waiting_.empty()) RequestClose();
}

void GtkShell::RequestClose() {
  if (closing_ || !closeHandler_) return;
  closing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  const auto handler = closeHandler_;
  handler();
}

void GtkShell::WatchSignals() {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    g_unix_signal_add(
        signal,
        [](gpointer self) -> gboolean {
          auto& shell = *static_cast<GtkShell*>(self);
          shell.loop_.Post([&shell] { shell.RequestClose(); });
          return G_SOURCE_CONTINUE;
        },
        this);
  }
}

}  // namespace gv
