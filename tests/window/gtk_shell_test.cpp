// The window front end in one process, on a real display (the test runs under Xvfb): what the
// accessibility tree gets from boxes, forms and the status line, and how the shell waits, nests
// and routes keys on the game's loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/linux/GlibLoop.h"
#include "shell/gtk/GtkShell.h"

namespace gv {
namespace {

// The toplevel dialog whose accessible description is `text`, or null.
GtkWidget* FindBox(const std::string& text) {
  // gtk_window_list_toplevels returns a new list whose widgets are not referenced, so only the
  // list is freed; if several dialogs match, the last one wins.
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = toplevels; item; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    const char* description = atk_object_get_description(gtk_widget_get_accessible(widget));
    // The dialog's text is compared through its accessible description, so a box is found by what
    // a screen reader would read out.
    if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) && description && text == description)
      found = widget;
  }
  g_list_free(toplevels);
  return found;
}

GtkWidget* FindWindow(const std::string& title) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = toplevels; item; item = item->next) {
    const char* shown = gtk_window_get_title(GTK_WINDOW(item->data));
    // Invisible windows are skipped, so a form or main window that has been hidden is reported as
    // null.
    if (gtk_widget_get_visible(GTK_WIDGET(item->data)) && shown && title == shown)
      found = GTK_WIDGET(item->data);
  }
  g_list_free(toplevels);
  return found;
}

// A depth-first, pre-order walk that adds the root itself, then every descendant that a
// GtkContainer lists.
void CollectWidgets(GtkWidget* widget, std::vector<GtkWidget*>& all) {
  all.push_back(widget);
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next) CollectWidgets(GTK_WIDGET(child->data), all);
    g_list_free(children);
  }
}

template <typename WidgetType>
std::vector<GtkWidget*> WidgetsOf(GtkWidget* root, GType type) {
  std::vector<GtkWidget*> all;
  CollectWidgets(root, all);
  // Keeps only the widgets of the given GType or of a type derived from it.
  std::erase_if(all, [type](GtkWidget* w) { return !G_TYPE_CHECK_INSTANCE_TYPE(w, type); });
  return all;
}

void PressKey(GtkWidget* window, guint keyval, GdkModifierType state = static_cast<GdkModifierType>(0)) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // The window is referenced because gdk_event_free drops the event's reference to it.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.keyval = keyval;
  event->key.state = state;
  event->key.time = GDK_CURRENT_TIME;
  gboolean handled = FALSE;
  // The signal is emitted straight on the widget, so the key takes effect at once, without going
  // through the display's event queue.
  g_signal_emit_by_name(window, "key-press-event", event, &handled);
  gdk_event_free(event);
}

std::string Name(GtkWidget* widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
  // An empty string stands for an accessible with no name.
  return name ? name : "";
}

class GtkShellTest : public testing::Test {
 protected:
  // Pumps the loop until done() holds; fails after a generous time.
  void PumpUntil(const std::function<bool()>& done) {
    // The loop is pumped without blocking until the condition holds or ten seconds pass; the
    // ASSERT then fails the test if it still does not hold.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) loop.Pump(false);
    ASSERT_TRUE(done());
  }
  // Runs work from the loop once the box showing text is up.
  void WhenBoxShows(const std::string& text, std::function<void(GtkWidget*)> work) {
    // MessageBox and InputBox run the loop while they wait, so posted work runs while the box is
    // up. Until the box exists, the work posts itself again on each turn of the loop.
    loop.Post([this, text, work] {
      if (GtkWidget* box = FindBox(text)) return work(box);
      WhenBoxShows(text, work);
    });
  }

  GlibLoop loop;
  GtkShell shell{loop};
};

TEST_F(GtkShellTest, AMessageBoxIsAnAlertNamedByItsTitleAndDescribedByItsText) {
  struct Case {
    MsgButtons buttons;
    gint response;
    MsgAnswer answer;
  };
  // Closing the window gives Ok for an Ok box and No for a Yes/No box.
  const Case cases[] = {
      {MsgButtons::Ok, GTK_RESPONSE_OK, MsgAnswer::Ok},
      {MsgButtons::Ok, GTK_RESPONSE_DELETE_EVENT, MsgAnswer::Ok},
      {MsgButtons::YesNo, GTK_RESPONSE_YES, MsgAnswer::Yes},
      {MsgButtons::YesNo, GTK_RESPONSE_NO, MsgAnswer::No},
      {MsgButtons::YesNo, GTK_RESPONSE_DELETE_EVENT, MsgAnswer::No},  // Escape
  };
  for (const Case& c : cases) {
    AtkRole role = ATK_ROLE_INVALID;
    std::string title;
    // The box is given CRLF but found by LF, and the markup is expected as literal text.
    WhenBoxShows("first line\nsecond <b>line</b>", [&](GtkWidget* box) {
      role = atk_object_get_role(gtk_widget_get_accessible(box));
      title = Name(box);
      gtk_dialog_response(GTK_DIALOG(box), c.response);
    });
    EXPECT_EQ(shell.MessageBox("first line\r\nsecond <b>line</b>", "Question:", c.buttons, MsgIcon::Question),
              c.answer);
    EXPECT_EQ(role, ATK_ROLE_ALERT);
    EXPECT_EQ(title, "Question:");
  }
  // An empty title falls back to the name Gorvane.
  WhenBoxShows("untitled", [&](GtkWidget* box) {
    EXPECT_EQ(Name(box), "Gorvane");
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  });
  shell.MessageBox("untitled", "", MsgButtons::Ok, MsgIcon::None);
}

TEST_F(GtkShellTest, AQuestionTakesItsLettersAndEnterPressesTheDefault) {
  const std::pair<guint, MsgAnswer> cases[] = {{GDK_KEY_y, MsgAnswer::Yes}, {GDK_KEY_n, MsgAnswer::No}};
  for (const auto& [keyval, answer] : cases) {
    WhenBoxShows("Play again?", [keyval](GtkWidget* box) { PressKey(box, keyval); });
    EXPECT_EQ(shell.MessageBox("Play again?", "", MsgButtons::YesNo, MsgIcon::Question), answer);
  }
  WhenBoxShows("Play again?", [](GtkWidget* box) {
    // Activating the default widget is what Enter does, and on a Yes/No box that answers Yes.
    gtk_window_activate_default(GTK_WINDOW(box));  // what Enter does
  });
  EXPECT_EQ(shell.MessageBox("Play again?", "", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::Yes);
}

TEST_F(GtkShellTest, AnInnerBoxAnsweredGivesBackTheOuterAndTheStatusLineSaysSo) {
  shell.SetMainWindowVisible(true);
  GtkWidget* main = FindWindow("Gorvane");
  ASSERT_NE(main, nullptr);
  AtkObject* notification = nullptr;
  // The status line is the event box in the main window whose accessible role is notification.
  for (GtkWidget* box : WidgetsOf<GtkEventBox>(main, GTK_TYPE_EVENT_BOX)) {
    if (atk_object_get_role(gtk_widget_get_accessible(box)) == ATK_ROLE_NOTIFICATION)
      notification = gtk_widget_get_accessible(box);
  }
  ASSERT_NE(notification, nullptr);
  int shown = 0;
  // Counts only the transitions into showing; the unary plus turns the capture-less lambda into a
  // plain function pointer that G_CALLBACK can take.
  g_signal_connect(notification, "state-change::showing",
                   G_CALLBACK(+[](AtkObject*, gchar*, gboolean on, gpointer count) {
                     if (on) ++*static_cast<int*>(count);
                   }),
                   &shown);

  std::vector<std::string> steps;
  // The inner box opens from inside the outer box's own wait, so the two waits are nested.
  WhenBoxShows("outer", [&](GtkWidget*) {
    WhenBoxShows("inner", [](GtkWidget* inner) { gtk_dialog_response(GTK_DIALOG(inner), GTK_RESPONSE_OK); });
    shell.MessageBox("inner", "", MsgButtons::Ok, MsgIcon::None);
    steps.push_back(shell.Presenter().LastAnnouncement());
    steps.push_back(atk_object_get_description(gtk_widget_get_accessible(main)));
    gtk_dialog_response(GTK_DIALOG(FindBox("outer")), GTK_RESPONSE_YES);
  });
  EXPECT_EQ(
      shell.MessageBox("outer", "Would you like to play again and again?", MsgButtons::YesNo, MsgIcon::None),
      MsgAnswer::Yes);
  // After the inner box, both the announcement and the main window's description name the outer
  // box by a shortened form of its title.
  EXPECT_EQ(steps, (std::vector<std::string>{"Back to: Would you like to play again",
                                             "Back to: Would you like to play again"}));
  EXPECT_EQ(shown, 1) << "the notification shows again for each announcement";
}

TEST_F(GtkShellTest, AnAnnouncementIsSaidOnTheStatusLine) {
  shell.SetMainWindowVisible(true);
  GtkWidget* main = FindWindow("Gorvane");
  ASSERT_NE(main, nullptr);
  // The tab is expected to come out as a space and the bell character to be dropped.
  shell.Announce("Your power weapon\tis ready.\x07");
  EXPECT_EQ(shell.Presenter().LastAnnouncement(), "Your power weapon is ready.");
  EXPECT_STREQ(atk_object_get_description(gtk_widget_get_accessible(main)), "Your power weapon is ready.");
  std::vector<std::string> statusLines;
  for (GtkWidget* label : WidgetsOf<GtkLabel>(main, GTK_TYPE_LABEL)) {
    // Only labels that sit inside the event box belong to the status line.
    if (gtk_widget_get_ancestor(label, GTK_TYPE_EVENT_BOX))
      statusLines.push_back(gtk_label_get_text(GTK_LABEL(label)));
  }
  EXPECT_EQ(statusLines, std::vector<std::string>{"Your power weapon is ready."});
}

// The close button and Ctrl+C go through the shared core: one close at a time, none while a box waits.
TEST_F(GtkShellTest, TheMainWindowClosesByItsButtonOrCtrlCButNotUnderABox) {
  int closes = 0;
  shell.SetCloseHandler([&] { ++closes; });
  shell.SetMainWindowVisible(true);
  GtkWidget* main = FindWindow("Gorvane");
  ASSERT_NE(main, nullptr);
  // Ctrl+C reaches the close handler through the loop, hence the pumping.
  PressKey(main, GDK_KEY_c, GDK_CONTROL_MASK);
  PumpUntil([&] { return closes == 1; });
  WhenBoxShows("Wait for me", [&](GtkWidget* box) {
    gboolean handled = FALSE;
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // The delete event arrives while a box waits; it must not count as a close.
    g_signal_emit_by_name(main, "delete-event", event, &handled);
    gdk_event_free(event);
    // The answer is posted, so the box is still up while the delete event is handled.
    loop.Post([box] { gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK); });
  });
  shell.MessageBox("Wait for me", "", MsgButtons::Ok, MsgIcon::None);
  while (g_main_context_pending(nullptr)) loop.Pump(false);
  EXPECT_EQ(closes, 1) << "the close button under a box is not a close";
  gboolean handled = FALSE;
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  g_signal_emit_by_name(main, "delete-event", event, &handled);
  gdk_event_free(event);
  PumpUntil([&] { return closes == 2; });
  // Handled being true keeps GTK from destroying the window itself.
  EXPECT_TRUE(handled) << "the game, not GTK, decides whether the window goes";
}

TEST_F(GtkShellTest, AnInputBoxHasALabelledEntryWithItsDefaultSelected) {
  std::string name;
  int start = -1, end = -1;
  WhenBoxShows("Your cheat:", [&](GtkWidget* box) {
    GtkWidget* entry = WidgetsOf<GtkEntry>(box, GTK_TYPE_ENTRY).front();
    name = Name(entry);
    gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end);
    gtk_entry_set_text(GTK_ENTRY(entry), "never miss");
    gtk_window_activate_default(GTK_WINDOW(box));
  });
  EXPECT_EQ(shell.InputBox("Your cheat:", "Cheats", "default"), "never miss");
  EXPECT_EQ(name, "Your cheat:");
  EXPECT_EQ(start, 0);
  // The default text, all seven characters of "default", starts out selected.
  EXPECT_EQ(end, 7);
  WhenBoxShows("Your cheat:",
               [](GtkWidget* box) { gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT); });
  // Closing the box gives nullopt rather than an empty string.
  EXPECT_EQ(shell.InputBox("Your cheat:", "Cheats", "default"), std::nullopt);
}

class GtkFormTest : public GtkShellTest {
 protected:
  GtkFormTest() {
    // Builds the controls in order: each prompt label comes before the field it names.
    const auto add = [this](std::string name, ControlKind kind, std::string caption) {
      Control control;
      control.name = std::move(name);
      control.kind = kind;
      control.caption = std::move(caption);
      form.controls.push_back(std::move(control));
    };
    add("NamePrompt", ControlKind::Label, "Name:");
    add("NameBox", ControlKind::TextBox, "");
    add("GenderPrompt", ControlKind::Label, "Gender:");
    add("GenderBox", ControlKind::DropDown, "");
    add("Submit", ControlKind::Button, "&Submit");
    add("Ccl", ControlKind::Button, "E&xit");
    // Controls are reached by name through the form's index operator.
    form["GenderBox"].items = {"Male", "Female"};
    form["Submit"].onClick = [this] { events.push_back("submit " + form["NameBox"].text); };
    form["NameBox"].onChange = [this] {
      events.push_back("typed " + form["NameBox"].text);
      // A handler that changes the form behind the shell's back: the window follows.
      if (form["NameBox"].text == "lock me") form["NameBox"].locked = true;
    };
    form["GenderBox"].onChange = [this] {
      events.push_back("gender " + std::to_string(form["GenderBox"].listIndex));
    };
    form["Ccl"].onClick = [this] { events.push_back("exit"); };
    form.onCloseRequest = [this] { events.push_back("close"); };
    shell.ShowForm(form);
    // Null if the form's window did not appear; the first test checks this.
    window = FindWindow("Name and Gender:");
  }
  GtkWidget* Entry() { return WidgetsOf<GtkEntry>(window, GTK_TYPE_ENTRY).front(); }
  GtkWidget* Combo() { return WidgetsOf<GtkComboBox>(window, GTK_TYPE_COMBO_BOX).front(); }
  std::vector<GtkWidget*> Buttons() {
    auto buttons = WidgetsOf<GtkButton>(window, GTK_TYPE_BUTTON);
    // A combo box holds a button of its own, which is left out so that only the form's buttons
    // remain.
    std::erase_if(buttons,
                  [](GtkWidget* b) { return gtk_widget_get_ancestor(b, GTK_TYPE_COMBO_BOX) != nullptr; });
    return buttons;
  }

  Form form{"PlayerInfo", "Name and Gender:"};
  std::vector<std::string> events;
  GtkWidget* window = nullptr;
};

TEST_F(GtkFormTest, FieldsAreNamedByTheirPromptsAndButtonsHaveTheirLetters) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(window)), ATK_ROLE_DIALOG);
  EXPECT_EQ(Name(Entry()), "Name:");
  EXPECT_EQ(Name(Combo()), "Gender:");
  const auto buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(Name(buttons[0]), "Submit");
  // The & in each caption becomes the label's mnemonic key: s for Submit, x for Exit.
  EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(gtk_bin_get_child(GTK_BIN(buttons[0])))), GDK_KEY_s);
  EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(gtk_bin_get_child(GTK_BIN(buttons[1])))), GDK_KEY_x);
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), Entry()) << "the first field takes the focus";
}

TEST_F(GtkFormTest, EditsReachTheModelAndTheHandlersAndTheWindowFollowsTheModel) {
  gtk_entry_set_text(GTK_ENTRY(Entry()), "Ivonne Abdi");
  // The change reaches the model and the handler through the loop, so the test pumps until it has
  // arrived.
  PumpUntil([&] { return form["NameBox"].text == "Ivonne Abdi"; });
  gtk_combo_box_set_active(GTK_COMBO_BOX(Combo()), 1);
  PumpUntil([&] { return form["GenderBox"].listIndex == 1; });
  gtk_button_clicked(GTK_BUTTON(Buttons()[0]));
  PumpUntil([&] { return events.size() == 3; });
  EXPECT_EQ(events, (std::vector<std::string>{"typed Ivonne Abdi", "gender 1", "submit Ivonne Abdi"}));

  gtk_entry_set_text(GTK_ENTRY(Entry()), "lock me");
  PumpUntil([&] { return form["NameBox"].locked; });
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(Entry())));
  form["NameBox"].text = "set by the game";
  // Calling ShowForm on a form already shown brings its window up to date with the model.
  shell.ShowForm(form);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(Entry())), "set by the game");
}

TEST_F(GtkFormTest, AFormTheGameChangedIsShownAsItNowIs) {
  form["GenderBox"].items = {"Male", "Female", "Other"};
  form["GenderBox"].listIndex = 2;
  form["NameBox"].text = "Ivonne";
  form["NameBox"].locked = true;
  // FormChanged applies the game's edits without opening anything: the item list, the selected
  // index, the text and the lock.
  shell.FormChanged(form);
  GtkTreeModel* entries = gtk_combo_box_get_model(GTK_COMBO_BOX(Combo()));
  EXPECT_EQ(gtk_tree_model_iter_n_children(entries, nullptr), 3);
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(Combo())), 2);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(Entry())), "Ivonne");
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(Entry())));
  while (g_main_context_pending(nullptr)) loop.Pump(false);
  // Changes made through FormChanged must not fire onChange.
  EXPECT_TRUE(events.empty()) << "what the game set is not reported back as the player's doing";

  Form hidden{"Other", "Not shown"};
  shell.FormChanged(hidden);
  EXPECT_EQ(FindWindow("Not shown"), nullptr) << "a form that is not shown stays unshown";
}

TEST_F(GtkFormTest, TheTerminalsKeysWorkOnTheForm) {
  gtk_widget_grab_focus(Combo());
  // The digit counts from 1, so 2 chooses index 1.
  PressKey(window, GDK_KEY_2);  // a number chooses the entry
  PumpUntil([&] { return form["GenderBox"].listIndex == 1; });
  // Outside a text box, a button's letter presses that button even without Alt.
  PressKey(window, GDK_KEY_s);  // a button's letter, without Alt, outside a text box
  PumpUntil([&] { return !events.empty() && events.back().starts_with("submit"); });
  gtk_widget_grab_focus(Entry());
  PressKey(window, GDK_KEY_x);  // in a text box a letter is typed, not a button
  PumpUntil([&] { return form["NameBox"].text == "x"; });
  PressKey(window, GDK_KEY_Escape);
  // Escape asks to close the form through onCloseRequest, just once, and never presses the Exit
  // button.
  PumpUntil([&] { return events.back() == "close"; });
  EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 1);
  EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const std::string& e) { return e == "exit"; }));
}

TEST_F(GtkShellTest, MainWindowKeysReachTheKeyMapOnlyWhenNothingElseHoldsThem) {
  std::vector<std::pair<int, int>> keys;
  shell.SetKeyHandler([&](int keyCode, int shift) { keys.emplace_back(keyCode, shift); });
  // The window is then looked up by the new caption.
  shell.SetMainWindowCaption("Gorvane!");
  shell.SetMainWindowVisible(true);
  GtkWidget* main = FindWindow("Gorvane!");
  ASSERT_NE(main, nullptr);
  PressKey(main, GDK_KEY_1);
  PressKey(main, GDK_KEY_s, GDK_CONTROL_MASK);
  PressKey(main, GDK_KEY_F8, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  PumpUntil([&] { return keys.size() == 3; });
  // A letter arrives upper-case with the modifier bits beside it; F8 arrives as the platform's own
  // key code.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{'1', 0}, {'S', kCtrl}, {kVkF8, kShift | kCtrl}}));

  Form menu{"GameOptions", "Menu"};
  // While a form is shown it holds the keys, so the 2 pressed here must never reach the key
  // handler.
  shell.ShowForm(menu);
  PressKey(main, GDK_KEY_2);
  while (g_main_context_pending(nullptr)) loop.Pump(false);
  shell.HideForm(menu);
  PressKey(main, GDK_KEY_3);
  PumpUntil([&] { return keys.size() == 4; });
  // Only the 3 arrives, proving the key pressed under the menu was dropped, not delayed.
  EXPECT_EQ(keys.back(), std::make_pair(int{'3'}, 0))
      << "the key pressed while the menu was shown is not delivered";
}

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // gtk_init_check fails without a display; the run then exits with 1 and a hint, instead of
  // crashing.
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "window_tests: no display (run under xvfb-run)\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
