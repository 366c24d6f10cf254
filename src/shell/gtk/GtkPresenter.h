#pragma once
// The game's window front end on GTK 3, as a presenter: it shows what it is told (the main window,
// message boxes, input boxes, forms built from their models, a status line) and reports what the
// player does. It holds no rules of its own about who takes a key or what a click means: the shell
// above it decides that. Every widget is named for the accessibility tree, so that a screen reader
// (Orca, through AT-SPI) reads each box, form, button and field.
//
// Reports never run inside GTK's own signal emission: each is posted to the message loop (the GLib
// main context GTK shares), so a handler that throws or pumps the loop is safe.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Form.h"
#include "platform/MessageLoop.h"
#include "platform/Shell.h"

namespace gv {

// What the player did, as the presenter reports it.
class PresenterListener {
 public:
  virtual ~PresenterListener() = default;
  // A key pressed in the main window, as the key map reads it.
  virtual void OnMainKey(int keyCode, int shift) = 0;
  // The player closed the main window.
  virtual void OnMainClose() = 0;
  // A form's button was pressed (by click, mnemonic, its plain letter or Enter on it).
  virtual void OnFormButton(Form& form, size_t control) = 0;
  // A form's text box now holds text (after every edit).
  virtual void OnFormText(Form& form, size_t control, const std::string& text) = 0;
  // A form's list now has entry chosen.
  virtual void OnFormList(Form& form, size_t control, int entry) = 0;
  // The player closed the form (Escape or the window's close button).
  virtual void OnFormClose(Form& form) = 0;
};

class GtkPresenter {
 public:
  using BoxId = uint64_t;

  // GTK must be initialised. appTitle names boxes that have no title of their own.
  GtkPresenter(MessageLoop& loop, PresenterListener& listener, std::string appTitle);
  ~GtkPresenter();
  GtkPresenter(const GtkPresenter&) = delete;
  GtkPresenter& operator=(const GtkPresenter&) = delete;

  // ---- The main window: its title, visibility and the status line.
  void ShowMainWindow(bool visible);
  void SetMainTitle(const std::string& title);
  // A line for the screen reader: shown on the status line, which the accessibility tree reports as
  // a notification in a status bar, and set as the main window's accessible description.
  void Announce(const std::string& text);
  std::string LastAnnouncement() const { return announcement_; }

  // ---- Boxes: modal dialogs, shown at once; the answer comes later through onAnswer, posted to
  // the loop, exactly once, unless the box is dismissed first.
  BoxId PresentMessageBox(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon,
                          std::function<void(MsgAnswer)> onAnswer);
  // An empty answer is Cancel.
  BoxId PresentInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        std::function<void(std::optional<std::string>)> onAnswer);
  // Gives a box the focus again (an inner box closed and this one waits again).
  void RaiseBox(BoxId box);
  // Takes a box away without an answer.
  void DismissBox(BoxId box);

  // ---- Forms: built from the model on first showing; showing a shown form brings its widgets up to
  // date with the model (texts, lists, locks) and keeps the focus where it is.
  void PresentForm(Form& form);
  void HideForm(Form& form);
  bool FormShown(const Form& form) const;

 private:
  struct Box;
  struct FormWindow;

  static void OnBoxResponse(GtkDialog* dialog, gint response, gpointer self);
  static gboolean OnBoxKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnMainKeyEvent(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnMainDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnFormKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnFormDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnFormClicked(GtkButton* button, gpointer self);
  static void OnFormEdited(GtkEditable* editable, gpointer self);
  static void OnFormChosen(GtkComboBox* combo, gpointer self);

  BoxId AddBox(GtkWidget* dialog, std::function<void(gint, GtkWidget*)> answer);
  void ShowBox(GtkWidget* dialog);
  void AnswerBox(BoxId box, gint response);
  GtkWindow* Parent() const;
  void FocusFront();

  FormWindow* WindowOf(const Form& form);
  FormWindow* WindowOf(GtkWidget* widget);
  void BuildForm(FormWindow& window);
  void SyncForm(FormWindow& window);
  bool SameShape(const FormWindow& window) const;
  bool FormKey(FormWindow& window, GdkEventKey* event);
  // Posts a report about a form; it is dropped if the form is hidden or rebuilt meanwhile.
  void PostFormReport(FormWindow& window, std::function<void(Form&)> report);

  MessageLoop& loop_;
  PresenterListener& listener_;
  std::string appTitle_;
  GtkWidget* main_ = nullptr;
  GtkWidget* mainText_ = nullptr;
  GtkWidget* notification_ = nullptr;
  GtkWidget* statusLine_ = nullptr;
  std::string announcement_;
  BoxId nextBox_ = 1;
  std::map<BoxId, Box> boxes_;
  uint64_t nextShowing_ = 1;
  std::map<const Form*, FormWindow> forms_;
  int syncing_ = 0;  // widgets being set from the model report nothing
};

}  // namespace gv
