/*
 * Checks the builders of the online-play dialogs. Each Make...Form call takes a set of handlers
 * and returns a Form. The tests check the form's name, caption and ordered controls, and that
 * every handler is wired so that running the form's load, then its controls in order, then its
 * unload calls the handlers in the order they were passed. Further tests check the accelerator
 * letters of the captions, the taunt list with its parallel kTauntEntries table, and the chat
 * caption text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/OnlineForms.h"

namespace gv::test {
namespace {

// One control as the tests expect it. It is compared by position with form.controls, so the order
// of a table entry must match the form's order.
struct ExpectedControl {
  std::string name;
  ControlKind kind;
  std::string caption;
};

// Used by each case of the dialog test below, with the form name added to every failure message.
void ExpectControls(const Form& form, const std::vector<ExpectedControl>& expected) {
  // The size is asserted first so that the loop below never indexes past form.controls. ASSERT
  // leaves only this helper, so the caller's later checks still run.
  ASSERT_EQ(form.controls.size(), expected.size()) << form.name;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(form.controls[i].name, expected[i].name) << form.name;
    EXPECT_EQ(form.controls[i].kind, expected[i].kind) << form.name << " " << expected[i].name;
    EXPECT_EQ(form.controls[i].caption, expected[i].caption) << form.name << " " << expected[i].name;
  }
}

// Records which handler ran, so that each control can be checked to call its own.
struct Calls {
  // The handler names in the order they were called.
  std::vector<std::string> names;
  // The closure captures this, so the Calls object must outlive every form holding its closures.
  // Each case's Calls lives for its whole loop iteration.
  std::function<void()> Record(std::string name) {
    return [this, name] { names.push_back(name); };
  }
};

// Runs the form's load, then every control's handler in the form's order, then its unload.
void RunEveryHandler(const Form& form) {
  // A missing handler is reported as a failure and skipped rather than called, so an empty
  // std::function never throws here.
  auto run = [&](const std::function<void()>& handler, const std::string& what) {
    EXPECT_TRUE(handler) << form.name << ": " << what << " has no handler";
    if (handler) handler();
  };
  run(form.onLoad, "load");
  for (const Control& control : form.controls) {
    // A button must have an onClick. Other kinds may leave onChange unset: labels and text boxes
    // without one are passed over silently, and no failure is reported.
    if (control.kind == ControlKind::Button) run(control.onClick, control.name);
    // This is how list boxes and text boxes take part. In EnterIP the IPList's onChange records
    // "pick" between "load" and "ok", and in MessageHandler the Msg box records "typed".
    if (control.kind != ControlKind::Button && control.onChange) control.onChange();
  }
  run(form.onUnload, "unload");
}

struct FormCase {
  // Builds the form from a Calls, so that each case's handlers record into a fresh list.
  std::function<Form(Calls&)> make;
  std::string name;
  std::string caption;
  std::vector<ExpectedControl> controls;
  // What calls.names must hold after RunEveryHandler. Handlers are passed in control order, so
  // this equals the order in which they were recorded.
  std::vector<std::string> handlersInOrder;
};

TEST(OnlineForms, EachDialogHasItsCaptionControlsAndHandlers) {
  // One entry per dialog. A form's labels and text boxes carry no handler, so IPBox and Sounds
  // record only four names.
  const FormCase cases[] = {
      {[](Calls& c) {
         // The handler struct lists load, then one handler per button in control order, then
         // unload.
         return MakeOnlineMenuForm(
             {c.Record("load"), c.Record("host"), c.Record("join"), c.Record("exit"), c.Record("unload")});
       },
       "OnlineMenu",
       "Play Online",
       {{"Host", ControlKind::Button, "&Host"},
        {"ConnectToServer", ControlKind::Button, "&Connect to Server"},
        {"Ccl", ControlKind::Button, "E&xit"}},
       {"load", "host", "join", "exit", "unload"}},
      {[](Calls& c) {
         return MakeIPBoxForm({c.Record("load"), c.Record("ok"), c.Record("cancel"), c.Record("unload")});
       },
       "IPBox",
       "IPManager",
       {{"GlobalIPPrompt", ControlKind::Label, "Your public IP:"},
        {"GlobalIP", ControlKind::TextBox, ""},
        {"LocalIPPrompt", ControlKind::Label, "Your local IP:"},
        {"LocalIP", ControlKind::TextBox, ""},
        {"Yeppies", ControlKind::Button, "OK"},
        {"Nopies", ControlKind::Button, "Cancel"}},
       {"load", "ok", "cancel", "unload"}},
      {[](Calls& c) {
         // The second handler belongs to the IPList box, not to a button, and it runs when the
         // list's selection changes.
         return MakeEnterIPForm(
             {c.Record("load"), c.Record("pick"), c.Record("ok"), c.Record("cancel"), c.Record("unload")});
       },
       "EnterIP",
       "IP address:",
       {{"NewIPPrompt", ControlKind::Label, "IP:"},
        {"NewIP", ControlKind::TextBox, ""},
        {"NewNamePrompt", ControlKind::Label, "Name:"},
        {"NewName", ControlKind::TextBox, ""},
        {"IPListPrompt", ControlKind::Label, "IP List"},
        {"IPList", ControlKind::ListBox, ""},
        {"Yeppies", ControlKind::Button, "OK"},
        {"Nopies", ControlKind::Button, "Cancel"}},
       {"load", "pick", "ok", "cancel", "unload"}},
      {[](Calls& c) {
         return MakeSoundsForm({c.Record("load"), c.Record("send"), c.Record("cancel"), c.Record("unload")});
       },
       "Sounds",
       "Select sound:",
       {{"SoundListPrompt", ControlKind::Label, "Play:"},
        {"SoundList", ControlKind::ListBox, ""},
        {"Send", ControlKind::Button, "&Send"},
        {"Ccl", ControlKind::Button, "Cancel"}},
       {"load", "send", "cancel", "unload"}},
      {[](Calls& c) {
         // Its caption is empty here; ChatCaption supplies the text the game shows.
         return MakeMessageHandlerForm(
             {c.Record("load"), c.Record("typed"), c.Record("send"), c.Record("cancel"), c.Record("unload")});
       },
       "MessageHandler",
       "",
       {{"MsgPrompt", ControlKind::Label, "Message:"},
        {"Msg", ControlKind::TextBox, ""},
        {"Submit", ControlKind::Button, "&Send"},
        {"Ccl", ControlKind::Button, "Cancel"}},
       {"load", "typed", "send", "cancel", "unload"}},
  };
  // Each case gets its own Calls, so names from one dialog never leak into the next.
  for (const FormCase& c : cases) {
    Calls calls;
    const Form form = c.make(calls);
    EXPECT_EQ(form.name, c.name);
    EXPECT_EQ(form.caption, c.caption) << c.name;
    ExpectControls(form, c.controls);
    RunEveryHandler(form);
    // The order proves that each control calls its own handler, not just that every handler ran
    // once.
    EXPECT_EQ(calls.names, c.handlersInOrder) << c.name;
  }
}

// Empty handler sets are enough, since only the captions are read. AcceleratorOf gives the
// lower-case letter that follows '&': "E&xit" gives 'x' and "&Connect to Server" gives 'c'. A
// caption with no '&', such as "OK", gives 0.
TEST(OnlineForms, AcceleratorLettersAreThoseOfTheCaptions) {
  const Form menu = MakeOnlineMenuForm({});
  // Form's operator[] finds a control by its name.
  EXPECT_EQ(AcceleratorOf(menu["Host"].caption), 'h');
  EXPECT_EQ(AcceleratorOf(menu["ConnectToServer"].caption), 'c');
  EXPECT_EQ(AcceleratorOf(menu["Ccl"].caption), 'x');
  EXPECT_EQ(AcceleratorOf(MakeSoundsForm({})["Send"].caption), 's');
  EXPECT_EQ(AcceleratorOf(MakeMessageHandlerForm({})["Submit"].caption), 's');
  EXPECT_EQ(AcceleratorOf(MakeIPBoxForm({})["Yeppies"].caption), 0);
}

TEST(OnlineForms, TheTauntListHoldsTheFourTauntsInTheirOrder) {
  const Form form = MakeSoundsForm({});
  // The list's lines as the player reads them, in the order a list index picks them.
  EXPECT_EQ(form["SoundList"].items,
            (std::vector<std::string>{"Laugh at your opponent", "Tell your opponent: Ooh, you beast!",
                                      "Tell your opponent to kiss your fairy rotten arse!",
                                      "Tell your opponent: Stuff you!"}));
  // -1 is the index of no selection.
  EXPECT_EQ(form["SoundList"].listIndex, -1) << "nothing is chosen until the player chooses";
  const Taunt taunts[] = {Taunt::Laugh, Taunt::Beast, Taunt::Arse, Taunt::Stuff};
  // Entry i of kTauntEntries must name the taunt of the i-th line above, so that the chosen index
  // picks the matching message.
  for (size_t i = 0; i < kTauntEntries.size(); ++i) EXPECT_EQ(kTauntEntries[i].taunt, taunts[i]) << i;
}

TEST(OnlineForms, TheChatCaptionNamesTheOpponent) {
  // The opponent's name is placed between fixed text and a closing colon.
  EXPECT_EQ(ChatCaption("Ann"), "Type message to Ann:");
}

}  // namespace
}  // namespace gv::test
