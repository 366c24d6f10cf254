#include "shell/terminal/TerminalShell.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

#include "platform/VirtualKeys.h"

namespace gv {

namespace {

// Long enough for the rest of an escape sequence to arrive, short enough not to be felt.
constexpr int kEscapePauseMs = 50;

constexpr const char* kOkPrompt = "Press Enter.";
constexpr const char* kYesNoPrompt = "Yes or no? Y or N, Enter for yes.";
constexpr const char* kCancelWord = "Cancel.";
constexpr const char* kOkHelp =
    "Enter: OK. F2 or R: the box again. Ctrl+C: close the box and leave the game.";
constexpr const char* kYesNoHelp =
    "Y: yes. N: no. Enter: yes. F2 or R: the box again. Ctrl+C: answer no and leave the game.";
constexpr const char* kInputHelp =
    "Type the answer, then Enter. Escape: cancel. F2: the box again. Ctrl+C: cancel and leave the game.";
constexpr const char* kFormHelp =
    "Enter: the next field. Tab: the first field again. A button's letter presses it, with Alt while "
    "typing. Escape: close. F2: the form again.";

bool IsCtrlC(const KeyPress& key) {
  return key.keyCode == 'C' && key.shift == kCtrl;
}

constexpr int kVkF2 = kVkF1 + 1;

// The letter or digit a key stands for, in lower case as accelerators name them; 0 for any other
// key and for Ctrl combinations.
char KeyLetter(const KeyPress& key) {
  if (key.shift & kCtrl) return 0;
  if (key.keyCode >= 'A' && key.keyCode <= 'Z') return static_cast<char>(key.keyCode - 'A' + 'a');
  if (key.keyCode >= '0' && key.keyCode <= '9' && !(key.shift & kShift))
    return static_cast<char>(key.keyCode);
  return 0;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void EraseLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

bool IsField(const Control& control) {
  return (control.kind == ControlKind::TextBox && !control.locked) || control.kind == ControlKind::DropDown ||
         control.kind == ControlKind::ListBox;
}

bool IsList(const Control& control) {
  return control.kind == ControlKind::DropDown || control.kind == ControlKind::ListBox;
}

bool HasFields(const Form& form) {
  return std::any_of(form.controls.begin(), form.controls.end(), IsField);
}

// A label directly before a text box or a list is that control's prompt, not a line of its own.
bool IsPromptLabel(const Form& form, size_t index) {
  const auto& controls = form.controls;
  if (controls[index].kind != ControlKind::Label || index + 1 >= controls.size()) return false;
  const ControlKind next = controls[index + 1].kind;
  return next == ControlKind::TextBox || IsList(controls[index + 1]);
}

std::string FieldName(const Form& form, size_t index) {
  if (index > 0 && IsPromptLabel(form, index - 1)) {
    std::string label = PlainCaption(form.controls[index - 1].caption);
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    return label;
  }
  const Control& control = form.controls[index];
  return control.caption.empty() ? control.name : PlainCaption(control.caption);
}

std::string ChosenEntry(const Control& control) {
  const bool chosen = control.listIndex >= 0 && control.listIndex < static_cast<int>(control.items.size());
  return chosen ? control.items[control.listIndex] : "none";
}

std::string ListLine(const Form& form, size_t index) {
  const Control& control = form.controls[index];
  std::string entries;
  for (size_t i = 0; i < control.items.size(); ++i) {
    if (i > 0) entries += ", ";
    entries += std::to_string(i + 1) + " " + control.items[i];
  }
  return FieldName(form, index) + ": " + ChosenEntry(control) + " (" + entries + ")";
}

std::string TextBoxLine(const Form& form, size_t index) {
  const std::string& text = form.controls[index].text;
  return FieldName(form, index) + ":" + (text.empty() ? "" : " " + text);
}

std::string ButtonLine(const Control& button) {
  const char letter = ButtonLetter(button.caption);
  const std::string caption = PlainCaption(button.caption);
  if (letter == 0) return caption;
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ": " + caption;
}

std::string ControlLine(const Form& form, size_t index) {
  const Control& control = form.controls[index];
  switch (control.kind) {
    case ControlKind::Label:
      return IsPromptLabel(form, index) ? "" : PlainCaption(control.caption);
    case ControlKind::TextBox:
      return TextBoxLine(form, index);
    case ControlKind::DropDown:
    case ControlKind::ListBox:
      return ListLine(form, index);
    case ControlKind::Button:
      return ButtonLine(control);
  }
  return "";
}

}  // namespace

struct TerminalShell::Modal : OpenBox {
  bool input = false;  // an input box; otherwise a message box
  MsgButtons buttons = MsgButtons::Ok;
  std::string title;
  std::string text;    // the message, or an input box's lines before the one typed after
  std::string prompt;  // how to answer (a message box), or what the typed text follows (an input box)
  std::string defaultText;
  std::string typed;
  bool answered = false;
  MsgAnswer answer = MsgAnswer::Ok;
  std::optional<std::string> result;
};

struct TerminalShell::FormSession {
  Form* form = nullptr;
  uint64_t id = 0;     // new with every showing, so that a handler's re-showing can be told apart
  size_t field = 0;    // the control being walked; the number of controls once only buttons are left
  std::string digits;  // a list entry's number as typed so far
  int focus = -1;      // the button a shared letter moved to, -1 for none
};

TerminalShell::TerminalShell(MessageLoop& loop, int inputFd, std::ostream& out)
    : loop_(loop), inputFd_(inputFd), output_(out) {
  escapeTimer_ = loop_.CreateTimer([this] {
    escapeTimer_->SetEnabled(false);
    QueueKeys(decoder_.Flush());
  });
  escapeTimer_->SetInterval(kEscapePauseMs);
  escapeTimer_->SetEnabled(false);
  if (inputFd_ >= 0)
    inputWatch_ = loop_.WatchFd(inputFd_, kFdReadable | kFdHangup, [this](int) { ReadInput(); });
}

TerminalShell::~TerminalShell() {
  if (inputWatch_ >= 0) loop_.Unwatch(inputWatch_);
  if (signalWatch_ >= 0) loop_.Unwatch(signalWatch_);
}

void TerminalShell::SetKeyHandler(std::function<void(int, int)> handler) {
  core_.SetKeyHandler(std::move(handler));
}

void TerminalShell::SetCloseHandler(std::function<void()> handler) {
  core_.SetCloseHandler(std::move(handler));
}

void TerminalShell::Announce(const std::string& text) {
  output_.Lines(text);
}

void TerminalShell::WatchSignals(int signalFd) {
  signalFd_ = signalFd;
  signalWatch_ = loop_.WatchFd(signalFd_, kFdReadable, [this](int) { ReadSignals(); });
}

void TerminalShell::SetHurriedEndHandler(std::function<void()> handler) {
  hurriedEndHandler_ = std::move(handler);
}

// ---- Input ----

void TerminalShell::ReadInput() {
  char buffer[512];
  const ssize_t count = read(inputFd_, buffer, sizeof buffer);
  if (count > 0) return OnInput(std::string_view(buffer, static_cast<size_t>(count)));
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  OnInputClosed();
}

// Handled from a posted callback, like keys: the close pumps the loop, and this watch must stay free
// to notice a second signal meanwhile.
void TerminalShell::ReadSignals() {
  char buffer[16];
  const ssize_t count = read(signalFd_, buffer, sizeof buffer);
  for (ssize_t i = 0; i < count; ++i) loop_.Post([this] { OnTerminationSignal(); });
}

void TerminalShell::OnInput(std::string_view bytes) {
  QueueKeys(decoder_.Feed(bytes));
  // Restarting the pause on every read gives a sequence split across reads its whole time.
  escapeTimer_->SetEnabled(false);
  if (decoder_.HoldsEscape()) escapeTimer_->SetEnabled(true);
}

void TerminalShell::OnInputClosed() {
  if (inputClosed_) return;
  inputClosed_ = true;
  if (inputWatch_ >= 0) loop_.Unwatch(inputWatch_);
  inputWatch_ = -1;
  escapeTimer_->SetEnabled(false);
  QueueKeys(decoder_.Flush());
  loop_.Post([this] { RequestClose(); });
}

void TerminalShell::OnTerminationSignal() {
  if (closingOnSignal_) return HurryTheEnd();
  closingOnSignal_ = true;
  // A shutdown does not wait long: a close that has not ended the program by then (it came back, or
  // it still plays a long sound) is cut short. A close already running goes on, answering by default.
  hurryTimer_ = loop_.CreateTimer([this] { HurryTheEnd(); });
  hurryTimer_->SetInterval(kHurryAfterMs);
  hurryTimer_->SetEnabled(true);
  RequestClose();
}

void TerminalShell::HurryTheEnd() {
  if (hurryTimer_) hurryTimer_->SetEnabled(false);
  if (hurriedEndHandler_) hurriedEndHandler_();
}

// Keys are dispatched from a posted callback rather than from the input watch itself: a handler
// that opens a box pumps the loop, and the watch must be free to deliver the answer meanwhile.
void TerminalShell::QueueKeys(std::vector<KeyPress> keys) {
  for (KeyPress& key : keys) keys_.push_back(std::move(key));
  if (keys_.empty() || drainPosted_) return;
  drainPosted_ = true;
  loop_.Post([this] {
    drainPosted_ = false;
    DrainKeys();
  });
}

void TerminalShell::DrainKeys() {
  while (DispatchNextKey()) {
  }
}

bool TerminalShell::DispatchNextKey() {
  if (keys_.empty()) return false;
  const KeyPress key = std::move(keys_.front());
  keys_.pop_front();
  DispatchKey(key);
  return true;
}

void TerminalShell::DispatchKey(const KeyPress& key) {
  switch (core_.Owner(ActiveForm() != nullptr)) {
    case KeyOwner::Box:
      return ModalKey(static_cast<Modal&>(*core_.InnermostBox()), key);
    case KeyOwner::Form:
      return FormKey(*ActiveForm(), key);
    case KeyOwner::MainWindow:
      if (IsCtrlC(key)) {
        RequestClose();
        return;
      }
      if (key.keyCode != 0) core_.DeliverKey(key.keyCode, key.shift);
      return;
    case KeyOwner::Nobody:
      if (IsCtrlC(key)) {
        RequestClose();
        return;
      }
      return;
  }
}

bool TerminalShell::RequestClose() {
  return core_.RequestClose();
}

bool TerminalShell::EditText(std::string& text, const KeyPress& key) {
  if (key.keyCode == kVkBackspace) {
    if (text.empty()) return false;
    EraseLastCharacter(text);
    output_.EraseOne();
    return true;
  }
  if (key.text.empty()) return false;
  text += key.text;
  output_.Echo(key.text);
  return true;
}

void TerminalShell::RepeatUnlessLast(const std::string& line) {
  if (output_.LastLine() != line) output_.Lines(line);
}

// ---- Boxes ----

MsgAnswer TerminalShell::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                    MsgIcon) {
  Modal modal;
  modal.id = core_.NextId();
  modal.buttons = buttons;
  modal.label = BoxLabel(title, text);
  modal.prompt = buttons == MsgButtons::Ok ? kOkPrompt : kYesNoPrompt;
  modal.title = title;
  modal.text = text;
  ShowBox(modal);
  WaitFor(modal);
  return modal.answer;
}

std::optional<std::string> TerminalShell::InputBox(const std::string& prompt, const std::string& title,
                                                   const std::string& defaultText) {
  Modal modal;
  modal.id = core_.NextId();
  modal.input = true;
  modal.label = BoxLabel(title, prompt);
  modal.defaultText = defaultText;
  // The prompt's last line is the one the answer is typed after.
  const size_t end = prompt.find_last_not_of("\r\n");
  const std::string trimmed = end == std::string::npos ? "" : prompt.substr(0, end + 1);
  const size_t lastBreak = trimmed.find_last_of("\r\n");
  const std::string lastLine = lastBreak == std::string::npos ? trimmed : trimmed.substr(lastBreak + 1);
  modal.prompt = lastLine + (defaultText.empty() ? "" : " [" + defaultText + "]") + " ";
  modal.title = title;
  if (lastBreak != std::string::npos) modal.text = trimmed.substr(0, lastBreak);
  ShowBox(modal);
  WaitFor(modal);
  return modal.result;
}

void TerminalShell::ShowBox(Modal& modal) {
  output_.NewBox();
  if (!modal.title.empty()) output_.Lines(modal.title);
  output_.Lines(modal.text);
  if (modal.input) return output_.BeginEdit(modal.prompt + modal.typed, modal.id);
  output_.Lines(modal.prompt);
}

void TerminalShell::WaitFor(Modal& modal) {
  // The box leaves the stack however the wait is left: a handler run meanwhile may throw.
  class Stacked {
   public:
    Stacked(ShellCore& core, Modal& modal) : core_(core), modal_(modal) { core_.PushBox(modal_); }
    ~Stacked() {
      if (!popped_) core_.PopBox(modal_);
    }
    std::optional<std::string> Pop() {
      popped_ = true;
      return core_.PopBox(modal_);
    }
    Stacked(const Stacked&) = delete;
    Stacked& operator=(const Stacked&) = delete;

   private:
    ShellCore& core_;
    Modal& modal_;
    bool popped_ = false;
  };
  Stacked stacked(core_, modal);
  WaitUntil(loop_, [&] {
    while (!modal.answered && DispatchNextKey()) {
    }
    if (!modal.answered && (inputClosed_ || closingOnSignal_)) AnswerByDefault(modal);
    return modal.answered;
  });
  if (const auto backTo = stacked.Pop()) output_.Lines(*backTo);
}

void TerminalShell::AnswerByDefault(Modal& modal) {
  modal.answered = true;
  modal.answer = modal.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
  modal.result = modal.typed.empty() ? modal.defaultText : modal.typed;
  output_.EndEdit();
}

void TerminalShell::ModalKey(Modal& modal, const KeyPress& key) {
  if (IsCtrlC(key)) return LeaveFromBox(modal);
  // Letters are typed into an input box; only a message box leaves them free for help and repeat.
  const char letter = modal.input ? 0 : KeyLetter(key);
  if (key.keyCode == kVkF1 || letter == 'h') {
    return output_.Lines(modal.input ? kInputHelp : modal.buttons == MsgButtons::Ok ? kOkHelp : kYesNoHelp);
  }
  if (key.keyCode == kVkF2 || letter == 'r') return ShowBox(modal);
  if (modal.input) return InputKey(modal, key);
  MessageKey(modal, key);
}

// Ctrl+C answers the box as closing it would, then asks the main window to close once the box
// has returned.
void TerminalShell::LeaveFromBox(Modal& modal) {
  modal.answered = true;
  if (modal.input) {
    output_.EndEdit();
    modal.result.reset();
    output_.Lines(kCancelWord);
  } else {
    modal.answer = ClosingAnswer(modal.buttons);
    output_.Lines(AnswerWord(modal.answer));
  }
  loop_.Post([this] { RequestClose(); });
}

void TerminalShell::MessageKey(Modal& modal, const KeyPress& key) {
  const char letter = KeyLetter(key);
  if (key.keyCode == kVkEnter) {
    modal.answer = modal.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
  } else if (modal.buttons == MsgButtons::YesNo && (letter == 'y' || letter == 'n')) {
    modal.answer = letter == 'y' ? MsgAnswer::Yes : MsgAnswer::No;
  } else {
    return RepeatUnlessLast(modal.prompt);
  }
  modal.answered = true;
  output_.Lines(AnswerWord(modal.answer));
}

void TerminalShell::InputKey(Modal& modal, const KeyPress& key) {
  if (key.keyCode == kVkEscape) {
    output_.EndEdit();
    output_.Lines(kCancelWord);
    modal.answered = true;
    return;
  }
  if (!output_.Editing(modal.id)) output_.BeginEdit(modal.prompt + modal.typed, modal.id);
  if (key.keyCode == kVkEnter) return AnswerByDefault(modal);
  EditText(modal.typed, key);
}

// ---- Forms ----

TerminalShell::FormSession* TerminalShell::ActiveForm() {
  return forms_.empty() ? nullptr : &forms_.back();
}

TerminalShell::FormSession* TerminalShell::FindSession(uint64_t id) {
  const auto found =
      std::find_if(forms_.begin(), forms_.end(), [id](const FormSession& s) { return s.id == id; });
  return found == forms_.end() ? nullptr : &*found;
}

void TerminalShell::ShowForm(Form& form) {
  if (const FormSession* active = ActiveForm(); active && active->form == &form) return;
  std::erase_if(forms_, [&form](const FormSession& s) { return s.form == &form; });
  forms_.push_back(FormSession{&form, core_.NextId(), 0, "", -1});
  PrintForm(form);
  StartWalk(forms_.back(), 0);
}

void TerminalShell::HideForm(Form& form) {
  for (const FormSession& session : forms_) {
    if (session.form == &form && output_.Editing(session.id)) output_.EndEdit();
  }
  std::erase_if(forms_, [&form](const FormSession& s) { return s.form == &form; });
}

void TerminalShell::PrintForm(const Form& form) {
  std::string lines = form.caption;
  for (size_t i = 0; i < form.controls.size(); ++i) lines += "\n" + ControlLine(form, i);
  output_.NewBox();
  output_.Lines(lines);
}

void TerminalShell::StartWalk(FormSession& session, size_t from) {
  const auto& controls = session.form->controls;
  size_t field = from;
  while (field < controls.size() && !IsField(controls[field])) ++field;
  session.field = field;
  session.digits.clear();
  session.focus = -1;
  PromptField(session);
}

void TerminalShell::PromptField(FormSession& session) {
  const Form& form = *session.form;
  if (session.field >= form.controls.size()) {
    if (HasFields(form)) ButtonHint(form);
    return;
  }
  const Control& control = form.controls[session.field];
  if (IsList(control)) {
    output_.BeginEdit(ListLine(form, session.field) + ". Number: " + session.digits, session.id);
  } else {
    output_.BeginEdit(FieldName(form, session.field) + ": " + control.text, session.id);
  }
}

void TerminalShell::ButtonHint(const Form& form) {
  std::string letters;
  for (const Control& control : form.controls) {
    const char letter = control.kind == ControlKind::Button ? ButtonLetter(control.caption) : 0;
    if (letter == 0) continue;
    if (!letters.empty()) letters += ", ";
    letters += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  if (!letters.empty()) RepeatUnlessLast("Press a button letter: " + letters + ".");
}

void TerminalShell::FormKey(FormSession& session, const KeyPress& key) {
  if (IsCtrlC(key) || key.keyCode == kVkEscape) return CloseForm(session);
  if (key.keyCode == kVkF1) {
    output_.Lines(kFormHelp);
    return ButtonHint(*session.form);
  }
  if (key.keyCode == kVkF2) return ShowFormAgain(session);
  if (key.keyCode == kVkTab) {
    if (!HasFields(*session.form)) return ButtonHint(*session.form);
    return StartWalk(session, 0);
  }
  if (session.field < session.form->controls.size() && FieldKey(session, key)) return;
  ButtonKey(session, key);
}

// True when the field took the key. Alt with a letter is always a button's; a list leaves every
// letter to the buttons, since only numbers choose its entries.
bool TerminalShell::FieldKey(FormSession& session, const KeyPress& key) {
  const bool letter = KeyLetter(key) != 0 && !IsDigit(KeyLetter(key));
  if (letter && (key.shift & kAlt)) return false;
  if (!IsList(session.form->controls[session.field])) {
    TextFieldKey(session, key);
    return true;
  }
  if (letter) return false;
  ListFieldKey(session, key);
  return true;
}

void TerminalShell::TextFieldKey(FormSession& session, const KeyPress& key) {
  const uint64_t id = session.id;
  const size_t index = session.field;
  Form& form = *session.form;
  if (!output_.Editing(id)) PromptField(session);
  if (key.keyCode == kVkEnter) {
    output_.EndEdit();
    return StartWalk(session, index + 1);
  }
  if (!EditText(form.controls[index].text, key)) return;
  const std::string typed = form.controls[index].text;
  const auto onChange = form.controls[index].onChange;  // the handler may rebuild the form
  if (onChange) onChange();
  // The handler may have hidden the form, moved on or rewritten the text: show what is there now.
  FormSession* again = FindSession(id);
  if (!again || again->field != index || index >= form.controls.size()) return;
  if (form.controls[index].text != typed && output_.Editing(id)) PromptField(*again);
}

void TerminalShell::ListFieldKey(FormSession& session, const KeyPress& key) {
  const Control& list = session.form->controls[session.field];
  const int count = static_cast<int>(list.items.size());
  const char digit = KeyLetter(key);
  if (IsDigit(digit) && !(key.shift & kAlt)) {
    if (!output_.Editing(session.id)) PromptField(session);
    session.digits += digit;
    output_.Echo(std::string(1, digit));
    const int number = std::stoi(session.digits);
    if (number >= 1 && number <= count) {
      // Chosen as soon as no further digit could make a valid number.
      if (number * 10 > count) ChooseListEntry(session, number - 1, true);
      return;
    }
    session.digits.clear();
    output_.Lines("Choose 1 to " + std::to_string(count) + ".");
    return PromptField(session);
  }
  if (key.keyCode == kVkBackspace && !session.digits.empty()) {
    session.digits.pop_back();
    return output_.EraseOne();
  }
  if (key.keyCode == kVkEnter) {
    if (!session.digits.empty()) return ChooseListEntry(session, std::stoi(session.digits) - 1, true);
    output_.EndEdit();
    return StartWalk(session, session.field + 1);
  }
  if ((key.keyCode == kVkUp || key.keyCode == kVkDown) && count > 0) {
    const int step = key.keyCode == kVkUp ? -1 : 1;
    const int next = std::clamp(list.listIndex + step, 0, count - 1);
    session.digits.clear();
    ChooseListEntry(session, next, false);
  }
}

void TerminalShell::ChooseListEntry(FormSession& session, int index, bool moveOn) {
  const uint64_t id = session.id;
  const size_t field = session.field;
  Form& form = *session.form;
  form.controls[field].listIndex = index;
  output_.Lines(FieldName(form, field) + ": " + form.controls[field].items[index]);
  const auto onChange = form.controls[field].onChange;
  if (onChange) onChange();
  FormSession* again = FindSession(id);
  if (moveOn && again && again->field == field) StartWalk(*again, field + 1);
}

void TerminalShell::ButtonKey(FormSession& session, const KeyPress& key) {
  const Form& form = *session.form;
  if (key.keyCode == kVkEnter) {
    if (session.focus >= 0) return PressButton(session, static_cast<size_t>(session.focus));
    return ButtonHint(form);
  }
  const char letter = KeyLetter(key);
  std::vector<size_t> matches;
  for (size_t i = 0; i < form.controls.size(); ++i) {
    const Control& control = form.controls[i];
    if (letter != 0 && control.kind == ControlKind::Button && ButtonLetter(control.caption) == letter) {
      matches.push_back(i);
    }
  }
  if (matches.empty()) return ButtonHint(form);
  if (matches.size() == 1) return PressButton(session, matches.front());
  // Buttons that share a letter take the focus in turn, as a window's do; Enter presses it.
  const auto next = std::find_if(matches.begin(), matches.end(),
                                 [&session](size_t i) { return static_cast<int>(i) > session.focus; });
  session.focus = static_cast<int>(next == matches.end() ? matches.front() : *next);
  output_.Lines(PlainCaption(form.controls[session.focus].caption) + " (Enter to press)");
}

void TerminalShell::PressButton(FormSession& session, size_t index) {
  const uint64_t id = session.id;
  output_.EndEdit();
  const auto onClick = session.form->controls[index].onClick;
  if (onClick) onClick();
  // A form left in front after its button (a refused entry, say) is walked again from the top.
  FormSession* again = FindSession(id);
  if (again && again == ActiveForm()) StartWalk(*again, 0);
}

void TerminalShell::CloseForm(FormSession& session) {
  Form& form = *session.form;
  output_.EndEdit();
  const auto onClose = form.onCloseRequest;
  if (onClose) return onClose();
  HideForm(form);
}

// ---- Main window ----

void TerminalShell::SetMainWindowVisible(bool visible) {
  if (core_.SetMainVisible(visible) && !core_.MainCaption().empty()) output_.Lines(core_.MainCaption());
}

void TerminalShell::SetMainWindowCaption(const std::string& caption) {
  if (core_.SetMainCaption(caption) && core_.MainVisible()) output_.Lines(core_.MainCaption());
}

// A shown form the game changed is shown again as it now is, walked from the top.
void TerminalShell::FormChanged(Form& form) {
  FormSession* active = ActiveForm();
  if (active && active->form == &form) ShowFormAgain(*active);
}

void TerminalShell::ShowFormAgain(FormSession& session) {
  if (output_.Editing(session.id)) output_.EndEdit();
  PrintForm(*session.form);
  StartWalk(session, 0);
}

void TerminalShell::TurnCue(const std::string& cue) {
  if (const auto line = core_.TurnCue(cue, ActiveForm() != nullptr)) output_.Lines(*line);
}

}  // namespace gv
