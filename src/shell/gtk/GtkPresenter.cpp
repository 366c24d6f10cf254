/*
 * Presents the game's main window, message boxes, input boxes and forms as GTK widgets. Each GTK
 * signal that concerns the game is turned into a listener call or answer callback posted to the
 * MessageLoop rather than run inside the signal handler. Open boxes live in boxes_ under a BoxId
 * stored on the dialog; shown forms live in forms_ under the Form's address, each build with a
 * showing number that lets late reports on a rebuilt or hidden form be dropped. FocusFront hands
 * the focus on whenever a box or form window goes.
 */
#include "shell/gtk/GtkPresenter.h"

#include <algorithm>
#include <utility>

#include "platform/VirtualKeys.h"
#include "shell/gtk/GtkKeys.h"

namespace gv {
namespace {

// Object-data keys: kBoxKey holds a dialog's BoxId, kControlKey a form widget's control index plus
// one.
constexpr const char* kBoxKey = "gorvane-box";
constexpr const char* kControlKey = "gorvane-control";

GtkMessageType MessageTypeOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return GTK_MESSAGE_INFO;
    case MsgIcon::Question:
      return GTK_MESSAGE_QUESTION;
    case MsgIcon::Critical:
      return GTK_MESSAGE_ERROR;
    case MsgIcon::Exclamation:
      return GTK_MESSAGE_WARNING;
    case MsgIcon::None:
      break;
  }
  // MsgIcon::None gives a dialog with no icon.
  return GTK_MESSAGE_OTHER;
}

// Sets the accessible name and description that a screen reader reads for the widget.
void NameForReader(GtkWidget* widget, const std::string& name, const std::string& description) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  atk_object_set_name(accessible, name.c_str());
  atk_object_set_description(accessible, description.c_str());
}

// Bare Shift, Control or Alt presses are left to GTK and never reach TranslateKey.
bool IsModifierOnly(const GdkEventKey* event) {
  return event->is_modifier != 0;
}

bool IsListKind(ControlKind kind) {
  return kind == ControlKind::DropDown || kind == ControlKind::ListBox;
}

// A label directly before a text box or a list names that control.
bool IsPromptLabel(const Form& form, size_t index) {
  return form.controls[index].kind == ControlKind::Label && index + 1 < form.controls.size() &&
         (form.controls[index + 1].kind == ControlKind::TextBox || IsListKind(form.controls[index + 1].kind));
}

size_t ControlIndexOf(GtkWidget* widget) {
  // Indices are stored plus one because absent data reads back as zero; the minus one undoes the
  // offset.
  return GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), kControlKey)) - 1;
}

void FillCombo(GtkComboBoxText* combo, const std::vector<std::string>& items) {
  gtk_combo_box_text_remove_all(combo);
  // Each item is stored as its DisplayText, which is why SyncForm compares against DisplayItems
  // rather than the raw items.
  for (const std::string& item : items) gtk_combo_box_text_append_text(combo, DisplayText(item).c_str());
}

// GtkComboBoxText keeps its items in column 0 of its model; a null text reads as empty.
std::vector<std::string> ComboItems(GtkComboBox* combo) {
  std::vector<std::string> items;
  GtkTreeModel* model = gtk_combo_box_get_model(combo);
  GtkTreeIter iter;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
       more = gtk_tree_model_iter_next(model, &iter)) {
    gchar* text = nullptr;
    gtk_tree_model_get(model, &iter, 0, &text, -1);
    items.emplace_back(text ? text : "");
    g_free(text);
  }
  return items;
}

std::vector<std::string> DisplayItems(const std::vector<std::string>& items) {
  std::vector<std::string> shown;
  for (const std::string& item : items) shown.push_back(DisplayText(item));
  return shown;
}

}  // namespace

// One open message or input box, kept in boxes_ until it is answered or dismissed.
struct GtkPresenter::Box {
  GtkWidget* dialog = nullptr;
  // Turns the dialog's response into the answer and posts it.
  std::function<void(gint, GtkWidget*)> answer;
  GtkWidget* entry = nullptr;  // an input box's
  // Only a Yes/No box takes the plain Y and N keys in OnBoxKey.
  bool yesNo = false;
};

// The GTK window of one shown Form; widgets and kinds run parallel to form->controls, index for
// index.
struct GtkPresenter::FormWindow {
  Form* form = nullptr;
  uint64_t showing = 0;  // new with every build, so that a late report on an old build is dropped
  GtkWidget* window = nullptr;
  std::vector<GtkWidget*> widgets;  // one per control
  std::vector<ControlKind> kinds;   // the shape the window was built for
};

// Builds the main window hidden, with a wrapping label showing the title above a status bar that
// carries announcements; ShowMainWindow makes it visible.
GtkPresenter::GtkPresenter(MessageLoop& loop, PresenterListener& listener, std::string appTitle)
    : loop_(loop), listener_(listener), appTitle_(std::move(appTitle)) {
  main_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(main_), appTitle_.c_str());
  gtk_window_set_default_size(GTK_WINDOW(main_), 520, 220);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(column), 18);
  mainText_ = gtk_label_new(appTitle_.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(mainText_), TRUE);
  gtk_box_pack_start(GTK_BOX(column), mainText_, TRUE, TRUE, 0);

  // The status line: a notification inside a status bar. Showing it again after every new line
  // is what screen readers announce.
  GtkWidget* statusBar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  atk_object_set_role(gtk_widget_get_accessible(statusBar), ATK_ROLE_STATUSBAR);
  atk_object_set_name(gtk_widget_get_accessible(statusBar), "Status");
  notification_ = gtk_event_box_new();
  // Without a window of its own the event box draws nothing and only carries the notification
  // role.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(notification_), FALSE);
  atk_object_set_role(gtk_widget_get_accessible(notification_), ATK_ROLE_NOTIFICATION);
  statusLine_ = gtk_label_new("");
  gtk_label_set_line_wrap(GTK_LABEL(statusLine_), TRUE);
  gtk_label_set_xalign(GTK_LABEL(statusLine_), 0);
  gtk_container_add(GTK_CONTAINER(notification_), statusLine_);
  gtk_box_pack_start(GTK_BOX(statusBar), notification_, TRUE, TRUE, 0);
  gtk_box_pack_end(GTK_BOX(column), statusBar, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(main_), column);

  g_signal_connect(main_, "key-press-event", G_CALLBACK(OnMainKeyEvent), this);
  g_signal_connect(main_, "delete-event", G_CALLBACK(OnMainDelete), this);
  gtk_widget_show_all(column);
}

GtkPresenter::~GtkPresenter() {
  // Open boxes and forms are destroyed without being answered or reported.
  for (auto& [id, box] : boxes_) gtk_widget_destroy(box.dialog);
  for (auto& [form, window] : forms_) gtk_widget_destroy(window.window);
  gtk_widget_destroy(main_);
}

// ---- Main window ----

void GtkPresenter::ShowMainWindow(bool visible) {
  // Hiding returns at once; showing also presents the window, raising it and asking for the focus.
  if (!visible) return gtk_widget_hide(main_);
  gtk_widget_show(main_);
  gtk_window_present(GTK_WINDOW(main_));
}

void GtkPresenter::SetMainTitle(const std::string& title) {
  // The cleaned title goes both to the window caption and to the main label.
  const std::string shown = DisplayText(title);
  gtk_window_set_title(GTK_WINDOW(main_), shown.c_str());
  gtk_label_set_text(GTK_LABEL(mainText_), shown.c_str());
}

void GtkPresenter::Announce(const std::string& text) {
  // The same text goes to the label, the notification's name and the main window's description
  // before the hide and show, so the announcement carries the new text.
  announcement_ = DisplayText(text);
  gtk_label_set_text(GTK_LABEL(statusLine_), announcement_.c_str());
  atk_object_set_name(gtk_widget_get_accessible(notification_), announcement_.c_str());
  atk_object_set_description(gtk_widget_get_accessible(main_), announcement_.c_str());
  gtk_widget_hide(notification_);
  gtk_widget_show(notification_);
}

gboolean GtkPresenter::OnMainKeyEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  // Returning FALSE leaves modifiers and keys with no game code to GTK; TRUE stops GTK from acting
  // on a key the game takes.
  if (IsModifierOnly(event)) return FALSE;
  const KeyPress key = TranslateKey(event->keyval, static_cast<GdkModifierType>(event->state));
  if (key.keyCode == 0) return FALSE;
  // The key is copied into the posted call, which runs from the loop after this event has gone.
  presenter.loop_.Post([&presenter, key] { presenter.listener_.OnMainKey(key.keyCode, key.shift); });
  return TRUE;
}

gboolean GtkPresenter::OnMainDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  presenter.loop_.Post([&presenter] { presenter.listener_.OnMainClose(); });
  return TRUE;  // the game decides whether the window goes
}

// ---- Boxes ----

GtkWindow* GtkPresenter::Parent() const {
  // Boxes take the main window as parent only while it is visible; otherwise they open without
  // one.
  return gtk_widget_get_visible(main_) ? GTK_WINDOW(main_) : nullptr;
}

GtkPresenter::BoxId GtkPresenter::PresentMessageBox(const std::string& text, const std::string& title,
                                                    MsgButtons buttons, MsgIcon icon,
                                                    std::function<void(MsgAnswer)> onAnswer) {
  const std::string shownText = DisplayText(text);
  // An empty title falls back to the application's title.
  const std::string shownTitle = title.empty() ? appTitle_ : DisplayText(title);
  // No stock buttons, so the ones added below carry exactly the responses the answer reads; "%s"
  // keeps a % in the text from being read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(Parent(), GTK_DIALOG_MODAL, MessageTypeOf(icon),
                                             GTK_BUTTONS_NONE, "%s", shownText.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), shownTitle.c_str());
  const bool yesNo = buttons == MsgButtons::YesNo;
  if (yesNo) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Yes", GTK_RESPONSE_YES);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_No", GTK_RESPONSE_NO);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", GTK_RESPONSE_OK);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
  NameForReader(dialog, shownTitle, shownText);
  // Closing the box (Escape) is its negative answer: OK for a notice, No for a question.
  const BoxId id = AddBox(dialog, [this, onAnswer = std::move(onAnswer), yesNo](gint response, GtkWidget*) {
    // A notice answers Ok whatever the response; a question answers Yes only for GTK_RESPONSE_YES.
    const MsgAnswer answer = !yesNo                         ? MsgAnswer::Ok
                             : response == GTK_RESPONSE_YES ? MsgAnswer::Yes
                                                            : MsgAnswer::No;
    // The answer is posted, so onAnswer runs from the loop rather than inside GTK's response
    // signal.
    loop_.Post([onAnswer, answer] { onAnswer(answer); });
  });
  // Set after AddBox, which builds the Box from the dialog and the answer alone.
  boxes_[id].yesNo = yesNo;
  ShowBox(dialog);
  // The focus starts on the affirmative button, so Enter confirms.
  gtk_widget_grab_focus(
      gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK));
  return id;
}

GtkPresenter::BoxId GtkPresenter::PresentInputBox(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText,
                                                  std::function<void(std::optional<std::string>)> onAnswer) {
  const std::string shownPrompt = DisplayText(prompt);
  const std::string shownTitle = title.empty() ? appTitle_ : DisplayText(title);
  // The trailing nullptr ends GTK's variadic list of button and response pairs.
  GtkWidget* dialog = gtk_dialog_new_with_buttons(shownTitle.c_str(), Parent(), GTK_DIALOG_MODAL, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 6);
  GtkWidget* label = gtk_label_new(shownPrompt.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), DisplayText(defaultText).c_str());
  // Enter in the entry fires the default response, OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  atk_object_set_name(gtk_widget_get_accessible(entry), shownPrompt.c_str());
  gtk_box_pack_start(GTK_BOX(content), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);
  NameForReader(dialog, shownTitle, shownPrompt);
  const BoxId id = AddBox(dialog, [this, onAnswer = std::move(onAnswer)](gint response, GtkWidget* answered) {
    std::optional<std::string> text;
    // Only OK gives text; Cancel and closing give nullopt. The entry is read now, before the
    // dialog is destroyed, and the copied string is posted.
    if (response == GTK_RESPONSE_OK) text = gtk_entry_get_text(GTK_ENTRY(answered));
    loop_.Post([onAnswer, text] { onAnswer(text); });
  });
  // Kept so that AnswerBox can hand the entry to the answer.
  boxes_[id].entry = entry;
  ShowBox(dialog);
  gtk_widget_grab_focus(entry);
  // Selecting the whole default text lets the first key typed replace it.
  gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
  return id;
}

GtkPresenter::BoxId GtkPresenter::AddBox(GtkWidget* dialog, std::function<void(gint, GtkWidget*)> answer) {
  // Ids come from a counter, so an answered or dismissed box's id finds nothing in RaiseBox,
  // DismissBox or AnswerBox.
  const BoxId id = nextBox_++;
  boxes_[id] = Box{dialog, std::move(answer)};
  // The id is stored in the pointer value itself, so nothing has to be freed with the dialog.
  g_object_set_data(G_OBJECT(dialog), kBoxKey, reinterpret_cast<gpointer>(static_cast<uintptr_t>(id)));
  g_signal_connect(dialog, "response", G_CALLBACK(OnBoxResponse), this);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnBoxKey), this);
  // Closing goes through the response too; the box is destroyed there, not by GTK's default.
  g_signal_connect(dialog, "delete-event",
                   G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer) -> gboolean {
                     gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
                     return TRUE;
                   }),
                   nullptr);
  return id;
}

void GtkPresenter::ShowBox(GtkWidget* dialog) {
  // show_all is needed because the label and entry packed into an input box start hidden.
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void GtkPresenter::OnBoxResponse(GtkDialog* dialog, gint response, gpointer self) {
  const auto id =
      static_cast<BoxId>(reinterpret_cast<uintptr_t>(g_object_get_data(G_OBJECT(dialog), kBoxKey)));
  static_cast<GtkPresenter*>(self)->AnswerBox(id, response);
}

// The box is moved out and erased before its answer runs, so a second response for the same dialog
// finds nothing and is ignored; the dialog is destroyed only after the answer has read its entry.
void GtkPresenter::AnswerBox(BoxId id, gint response) {
  const auto found = boxes_.find(id);
  if (found == boxes_.end()) return;
  Box box = std::move(found->second);
  boxes_.erase(found);
  box.answer(response, box.entry);
  gtk_widget_destroy(box.dialog);
  FocusFront();
}

// A question also takes its answer's plain letter, as in the terminal.
gboolean GtkPresenter::OnBoxKey(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  const auto id =
      static_cast<BoxId>(reinterpret_cast<uintptr_t>(g_object_get_data(G_OBJECT(widget), kBoxKey)));
  const auto found = presenter.boxes_.find(id);
  // Notices, input boxes, unknown ids and modifier presses are left to GTK.
  if (found == presenter.boxes_.end() || !found->second.yesNo || IsModifierOnly(event)) return FALSE;
  const KeyPress key = TranslateKey(event->keyval, static_cast<GdkModifierType>(event->state));
  // Ctrl or Alt with a letter is left to GTK; only the letter itself answers, with or without
  // Shift.
  if (key.shift & (kCtrl | kAlt)) return FALSE;
  if (key.keyCode != 'Y' && key.keyCode != 'N') return FALSE;
  // The response travels through OnBoxResponse and AnswerBox as a button click does.
  gtk_dialog_response(GTK_DIALOG(widget), key.keyCode == 'Y' ? GTK_RESPONSE_YES : GTK_RESPONSE_NO);
  return TRUE;
}

void GtkPresenter::RaiseBox(BoxId id) {
  const auto found = boxes_.find(id);
  // An unknown id, such as one already answered, is ignored.
  if (found != boxes_.end()) gtk_window_present(GTK_WINDOW(found->second.dialog));
}

// Closes a box without calling its answer; the answer is destroyed with the map entry.
void GtkPresenter::DismissBox(BoxId id) {
  const auto found = boxes_.find(id);
  if (found == boxes_.end()) return;
  GtkWidget* dialog = found->second.dialog;
  boxes_.erase(found);
  gtk_widget_destroy(dialog);
  FocusFront();
}

// Without a window manager nobody gives the focus back when a window goes: the innermost box, else
// the newest form, else the main window takes it.
void GtkPresenter::FocusFront() {
  GtkWidget* front = nullptr;
  if (!boxes_.empty()) {
    // boxes_ is ordered by id and ids only grow, so its last entry is the box opened last.
    front = boxes_.rbegin()->second.dialog;
  } else if (!forms_.empty()) {
    // Forms are keyed by address, so the newest is the one with the largest showing number.
    const auto newest = std::max_element(forms_.begin(), forms_.end(), [](const auto& a, const auto& b) {
      return a.second.showing < b.second.showing;
    });
    front = newest->second.window;
  } else if (gtk_widget_get_visible(main_)) {
    front = main_;
  }
  // With no box, no form and a hidden main window, the focus is left where it is.
  if (front) gtk_window_present(GTK_WINDOW(front));
}

// ---- Forms ----

bool GtkPresenter::FormShown(const Form& form) const {
  return forms_.count(&form) != 0;
}

GtkPresenter::FormWindow* GtkPresenter::WindowOf(const Form& form) {
  const auto found = forms_.find(&form);
  return found == forms_.end() ? nullptr : &found->second;
}

GtkPresenter::FormWindow* GtkPresenter::WindowOf(GtkWidget* widget) {
  // A widget is matched to its form through its toplevel window, by a linear search of forms_.
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  for (auto& [form, window] : forms_) {
    if (window.window == top) return &window;
  }
  return nullptr;
}

void GtkPresenter::PresentForm(Form& form) {
  FormWindow* shown = WindowOf(form);
  // A form whose controls kept their kinds is only updated, keeping its window, focus and showing
  // number; any change of shape rebuilds it.
  if (shown && SameShape(*shown)) {
    SyncForm(*shown);
    return;
  }
  // The old window goes first, and the rebuilt one gets a new showing, so reports posted for the
  // old build are dropped.
  if (shown) HideForm(form);
  FormWindow& window = forms_[&form];
  window.form = &form;
  window.showing = nextShowing_++;
  BuildForm(window);
  SyncForm(window);
  gtk_widget_show_all(window.window);
  gtk_window_present(GTK_WINDOW(window.window));
  // The first field takes the focus; a form of buttons alone gives it to its first button.
  for (size_t i = 0; i < window.widgets.size(); ++i) {
    GtkWidget* widget = window.widgets[i];
    // Labels are passed over, so the first focus lands on a field, list or button.
    if (widget && gtk_widget_get_can_focus(widget) && !GTK_IS_LABEL(widget)) {
      gtk_widget_grab_focus(widget);
      break;
    }
  }
}

void GtkPresenter::HideForm(Form& form) {
  const auto found = forms_.find(&form);
  if (found == forms_.end()) return;
  GtkWidget* window = found->second.window;
  forms_.erase(found);
  // Erased before the window is destroyed, so FocusFront no longer sees it and pending reports
  // find no window.
  gtk_widget_destroy(window);
  FocusFront();
}

bool GtkPresenter::SameShape(const FormWindow& window) const {
  const auto& controls = window.form->controls;
  // The shape is the count and kinds of the controls, in order; captions, texts and items may
  // change without a rebuild.
  if (controls.size() != window.kinds.size()) return false;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != window.kinds[i]) return false;
  }
  return true;
}

void GtkPresenter::BuildForm(FormWindow& window) {
  const Form& form = *window.form;
  // A GtkDialog is used for its content area; no response buttons are added.
  window.window = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(window.window), DisplayText(form.caption).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window.window), 420, -1);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(window.window));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 6);
  window.kinds.clear();
  window.widgets.clear();
  for (size_t i = 0; i < form.controls.size(); ++i) {
    const Control& control = form.controls[i];
    GtkWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Label:
        // Widgets start empty; SyncForm fills them right after the build.
        widget = gtk_label_new("");
        gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
        gtk_label_set_xalign(GTK_LABEL(widget), 0);
        break;
      case ControlKind::TextBox:
        widget = gtk_entry_new();
        g_signal_connect(widget, "changed", G_CALLBACK(OnFormEdited), this);
        break;
      case ControlKind::DropDown:
      case ControlKind::ListBox:
        widget = gtk_combo_box_text_new();
        g_signal_connect(widget, "changed", G_CALLBACK(OnFormChosen), this);
        break;
      case ControlKind::Button:
        // Created with mnemonic parsing, so the "_" that MnemonicLabel produces marks the
        // accelerator.
        widget = gtk_button_new_with_mnemonic("");
        g_signal_connect(widget, "clicked", G_CALLBACK(OnFormClicked), this);
        break;
    }
    g_object_set_data(G_OBJECT(widget), kControlKey, GSIZE_TO_POINTER(i + 1));
    // A prompt label precedes its field, so the link is made as the field is built, when the
    // label's widget already stands at i - 1.
    if (i > 0 && IsPromptLabel(form, i - 1))
      gtk_label_set_mnemonic_widget(GTK_LABEL(window.widgets[i - 1]), widget);
    gtk_box_pack_start(GTK_BOX(content), widget, FALSE, FALSE, 0);
    window.widgets.push_back(widget);
    window.kinds.push_back(control.kind);
  }
  g_signal_connect(window.window, "key-press-event", G_CALLBACK(OnFormKey), this);
  g_signal_connect(window.window, "delete-event", G_CALLBACK(OnFormDelete), this);
}

void GtkPresenter::SyncForm(FormWindow& window) {
  const Form& form = *window.form;
  // While syncing_ is above zero, OnFormEdited and OnFormChosen ignore the "changed" signals these
  // setters raise, so the game is not told of its own values.
  ++syncing_;
  gtk_window_set_title(GTK_WINDOW(window.window), DisplayText(form.caption).c_str());
  for (size_t i = 0; i < form.controls.size(); ++i) {
    const Control& control = form.controls[i];
    GtkWidget* widget = window.widgets[i];
    switch (control.kind) {
      case ControlKind::Label: {
        const std::string caption = DisplayText(PlainCaption(control.caption));
        gtk_label_set_text(GTK_LABEL(widget), caption.c_str());
        // A prompt names its field for the screen reader, which reads the name with the field.
        if (IsPromptLabel(form, i))
          atk_object_set_name(gtk_widget_get_accessible(window.widgets[i + 1]), caption.c_str());
        break;
      }
      case ControlKind::TextBox: {
        const std::string text = DisplayText(control.text);
        // Setting only on a difference leaves an unchanged field as the user has it.
        if (text != gtk_entry_get_text(GTK_ENTRY(widget)))
          gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
        // A locked field keeps its text and focus but takes no edits, and FormKey does not count
        // it as typing.
        gtk_editable_set_editable(GTK_EDITABLE(widget), !control.locked);
        break;
      }
      case ControlKind::DropDown:
      case ControlKind::ListBox: {
        GtkComboBox* combo = GTK_COMBO_BOX(widget);
        // The combo holds each item's DisplayText, so the lists are compared as displayed and
        // refilled only on a difference.
        if (ComboItems(combo) != DisplayItems(control.items))
          FillCombo(GTK_COMBO_BOX_TEXT(widget), control.items);
        // An index outside the items shows no choice: with 3 items, listIndex 3 or -1 sets the
        // active entry to -1.
        const bool chosen =
            control.listIndex >= 0 && control.listIndex < static_cast<int>(control.items.size());
        if (gtk_combo_box_get_active(combo) != (chosen ? control.listIndex : -1))
          gtk_combo_box_set_active(combo, chosen ? control.listIndex : -1);
        break;
      }
      case ControlKind::Button:
        gtk_button_set_label(GTK_BUTTON(widget), MnemonicLabel(DisplayText(control.caption)).c_str());
        break;
    }
  }
  --syncing_;
}

void GtkPresenter::PostFormReport(FormWindow& window, std::function<void(Form&)> report) {
  // Only the form's address and showing number are captured; the report runs only if that same
  // build of the form is still shown when the loop delivers it.
  Form* form = window.form;
  const uint64_t showing = window.showing;
  loop_.Post([this, form, showing, report = std::move(report)] {
    const FormWindow* still = WindowOf(*form);
    if (still && still->showing == showing) report(*form);
  });
}

void GtkPresenter::OnFormClicked(GtkButton* button, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  FormWindow* window = presenter.WindowOf(GTK_WIDGET(button));
  if (!window) return;
  // The button's control index is taken at the click; the report carries nothing else.
  const size_t index = ControlIndexOf(GTK_WIDGET(button));
  presenter.PostFormReport(
      *window, [&presenter, index](Form& form) { presenter.listener_.OnFormButton(form, index); });
}

// Text and list reports read the widget when they are delivered, so that keys typed meanwhile are
// not undone by a report of an older state.
void GtkPresenter::OnFormEdited(GtkEditable* editable, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  FormWindow* window = presenter.WindowOf(GTK_WIDGET(editable));
  if (!window || presenter.syncing_ > 0) return;
  const size_t index = ControlIndexOf(GTK_WIDGET(editable));
  presenter.PostFormReport(*window, [&presenter, index](Form& form) {
    // The window is looked up again at delivery; PostFormReport has already checked that it is
    // still this build.
    const std::string text = gtk_entry_get_text(GTK_ENTRY(presenter.WindowOf(form)->widgets[index]));
    presenter.listener_.OnFormText(form, index, text);
  });
}

void GtkPresenter::OnFormChosen(GtkComboBox* combo, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  FormWindow* window = presenter.WindowOf(GTK_WIDGET(combo));
  if (!window || presenter.syncing_ > 0) return;
  const size_t index = ControlIndexOf(GTK_WIDGET(combo));
  presenter.PostFormReport(*window, [&presenter, index](Form& form) {
    const int entry = gtk_combo_box_get_active(GTK_COMBO_BOX(presenter.WindowOf(form)->widgets[index]));
    // A combo with nothing chosen (active -1) reports nothing.
    if (entry >= 0) presenter.listener_.OnFormList(form, index, entry);
  });
}

gboolean GtkPresenter::OnFormDelete(GtkWidget* widget, GdkEvent*, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  if (FormWindow* window = presenter.WindowOf(widget))
    presenter.PostFormReport(*window, [&presenter](Form& form) { presenter.listener_.OnFormClose(form); });
  // TRUE keeps GTK from destroying the window; it goes only through HideForm or a rebuild.
  return TRUE;
}

gboolean GtkPresenter::OnFormKey(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto& presenter = *static_cast<GtkPresenter*>(self);
  FormWindow* window = presenter.WindowOf(widget);
  if (!window || IsModifierOnly(event)) return FALSE;
  return presenter.FormKey(*window, event) ? TRUE : FALSE;
}

// The keys the terminal gives a form, on top of GTK's own: Escape closes it, Enter in a field goes
// on to the next control, a number chooses a list's entry, and a button's letter presses it without
// Alt wherever typing does not need the letter.
bool GtkPresenter::FormKey(FormWindow& window, GdkEventKey* event) {
  const KeyPress key = TranslateKey(event->keyval, static_cast<GdkModifierType>(event->state));
  if (key.keyCode == kVkEscape) {
    PostFormReport(window, [this](Form& form) { listener_.OnFormClose(form); });
    return true;
  }
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window.window));
  // A locked entry does not count as typing, so letters pressed there can still press buttons.
  const bool typing = focus && GTK_IS_ENTRY(focus) && gtk_editable_get_editable(GTK_EDITABLE(focus));
  // A drop-down's focus is on the button inside it.
  GtkWidget* list = focus ? gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX) : nullptr;
  if ((typing || list) && key.keyCode == kVkEnter) {
    gtk_widget_child_focus(window.window, GTK_DIR_TAB_FORWARD);
    return true;
  }
  // In an editable field every other key is the entry's, and Ctrl or Alt combinations are left to
  // GTK's own handling.
  if (typing || (key.shift & (kCtrl | kAlt))) return false;
  if (list && key.keyCode >= '1' && key.keyCode <= '9' && key.shift == 0) {
    // The list's control index is read from the combo itself, found as the focus's ancestor.
    const size_t entries = window.form->controls[ControlIndexOf(list)].items.size();
    // '1' picks entry 0 and '9' entry 8; a number beyond the list is swallowed without a change.
    const auto entry = static_cast<size_t>(key.keyCode - '1');
    if (entry < entries) gtk_combo_box_set_active(GTK_COMBO_BOX(list), static_cast<gint>(entry));
    return true;
  }
  // Only letters go on to the mnemonic step; other keys outside a field are left to GTK.
  if (key.keyCode < 'A' || key.keyCode > 'Z') return false;
  // The lower-case keyval with the window's mnemonic modifier activates the widget whose label
  // marks that letter, as if the modifier were held.
  return gtk_window_mnemonic_activate(GTK_WINDOW(window.window), gdk_keyval_to_lower(event->keyval),
                                      gtk_window_get_mnemonic_modifier(GTK_WINDOW(window.window))) != 0;
}

}  // namespace gv
