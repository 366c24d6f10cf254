#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/OnlineForms.h"

namespace gv::test {
namespace {

struct ExpectedControl {
  std::string name;
  ControlKind kind;
  std::string caption;
};

void ExpectControls(const Form& form, const std::vector<ExpectedControl>& expected) {
  ASSERT_EQ(form.controls.size(), expected.size()) << form.name;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(form.controls[i].name, expected[i].name) << form.name;
    EXPECT_EQ(form.controls[i].kind, expected[i].kind) << form.name << " " << expected[i].name;
    EXPECT_EQ(form.controls[i].caption, expected[i].caption) << form.name << " " << expected[i].name;
  }
}

// Records which handler ran, so that each control can be checked to call its own.
struct Calls {
  std::vector<std::string> names;
  std::function<void()> Record(std::string name) {
    return [this, name] { names.push_back(name); };
  }
};

void Invoke(const std::function<void()>& handler) {
  ASSERT_TRUE(handler);
  handler();
}

TEST(OnlineForms, OnlineMenuHasItsButtonsAndLetters) {
  Calls calls;
  Form form = MakeOnlineMenuForm({calls.Record("load"), calls.Record("host"), calls.Record("join"),
                                  calls.Record("exit"), calls.Record("unload")});
  EXPECT_EQ(form.name, "OnlineMenu");
  EXPECT_EQ(form.caption, "Play Online");
  ExpectControls(form, {{"Host", ControlKind::Button, "&Host"},
                        {"ConnectToServer", ControlKind::Button, "&Connect to Server"},
                        {"Ccl", ControlKind::Button, "E&xit"}});
  EXPECT_EQ(AcceleratorOf(form["Host"].caption), 'h');
  EXPECT_EQ(AcceleratorOf(form["ConnectToServer"].caption), 'c');
  EXPECT_EQ(AcceleratorOf(form["Ccl"].caption), 'x');
  Invoke(form.onLoad);
  Invoke(form["Host"].onClick);
  Invoke(form["ConnectToServer"].onClick);
  Invoke(form["Ccl"].onClick);
  Invoke(form.onUnload);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"load", "host", "join", "exit", "unload"}));
}

TEST(OnlineForms, IPBoxShowsBothAddressesUnderTheirLabels) {
  Calls calls;
  Form form = MakeIPBoxForm(
      {calls.Record("load"), calls.Record("ok"), calls.Record("cancel"), calls.Record("unload")});
  EXPECT_EQ(form.name, "IPBox");
  EXPECT_EQ(form.caption, "IPManager");
  ExpectControls(form, {{"GlobalIPPrompt", ControlKind::Label, "Your public IP:"},
                        {"GlobalIP", ControlKind::TextBox, ""},
                        {"LocalIPPrompt", ControlKind::Label, "Your local IP:"},
                        {"LocalIP", ControlKind::TextBox, ""},
                        {"Yeppies", ControlKind::Button, "OK"},
                        {"Nopies", ControlKind::Button, "Cancel"}});
  Invoke(form.onLoad);
  Invoke(form["Yeppies"].onClick);
  Invoke(form["Nopies"].onClick);
  Invoke(form.onUnload);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"load", "ok", "cancel", "unload"}));
}

TEST(OnlineForms, EnterIPTakesAnAddressANameAndAListChoice) {
  Calls calls;
  Form form = MakeEnterIPForm({calls.Record("load"), calls.Record("pick"), calls.Record("ok"),
                               calls.Record("cancel"), calls.Record("unload")});
  EXPECT_EQ(form.name, "EnterIP");
  EXPECT_EQ(form.caption, "IP address:");
  ExpectControls(form, {{"NewIPPrompt", ControlKind::Label, "IP:"},
                        {"NewIP", ControlKind::TextBox, ""},
                        {"NewNamePrompt", ControlKind::Label, "Name:"},
                        {"NewName", ControlKind::TextBox, ""},
                        {"IPListPrompt", ControlKind::Label, "IP List"},
                        {"IPList", ControlKind::ListBox, ""},
                        {"Yeppies", ControlKind::Button, "OK"},
                        {"Nopies", ControlKind::Button, "Cancel"}});
  EXPECT_EQ(form["IPList"].listIndex, -1);
  Invoke(form.onLoad);
  Invoke(form["IPList"].onChange);
  Invoke(form["Yeppies"].onClick);
  Invoke(form["Nopies"].onClick);
  Invoke(form.onUnload);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"load", "pick", "ok", "cancel", "unload"}));
}

TEST(OnlineForms, SoundsListsTheFourTauntsInTheirOrder) {
  Calls calls;
  Form form = MakeSoundsForm(
      {calls.Record("load"), calls.Record("send"), calls.Record("cancel"), calls.Record("unload")});
  EXPECT_EQ(form.name, "Sounds");
  EXPECT_EQ(form.caption, "Select sound:");
  ExpectControls(form, {{"SoundListPrompt", ControlKind::Label, "Play:"},
                        {"SoundList", ControlKind::ListBox, ""},
                        {"Send", ControlKind::Button, "&Send"},
                        {"Ccl", ControlKind::Button, "Cancel"}});
  EXPECT_EQ(form["SoundList"].items,
            (std::vector<std::string>{"Laugh at your opponent", "Tell your opponent: Ooh, you beast!",
                                      "Tell your opponent to kiss your fairy rotten arse!",
                                      "Tell your opponent: Stuff you!"}));
  EXPECT_EQ(form["SoundList"].listIndex, -1) << "nothing is chosen until the player chooses";
  EXPECT_EQ(kTauntEntries[0].taunt, Taunt::Laugh);
  EXPECT_EQ(kTauntEntries[1].taunt, Taunt::Beast);
  EXPECT_EQ(kTauntEntries[2].taunt, Taunt::Arse);
  EXPECT_EQ(kTauntEntries[3].taunt, Taunt::Stuff);
  Invoke(form.onLoad);
  Invoke(form["Send"].onClick);
  Invoke(form["Ccl"].onClick);
  Invoke(form.onUnload);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"load", "send", "cancel", "unload"}));
}

TEST(OnlineForms, TheChatFormTakesAMessageForTheNamedOpponent) {
  Calls calls;
  Form form = MakeMessageHandlerForm({calls.Record("load"), calls.Record("typed"), calls.Record("send"),
                                      calls.Record("cancel"), calls.Record("unload")});
  EXPECT_EQ(form.name, "MessageHandler");
  ExpectControls(form, {{"MsgPrompt", ControlKind::Label, "Message:"},
                        {"Msg", ControlKind::TextBox, ""},
                        {"Submit", ControlKind::Button, "&Send"},
                        {"Ccl", ControlKind::Button, "Cancel"}});
  EXPECT_EQ(AcceleratorOf(form["Submit"].caption), 's');
  EXPECT_EQ(ChatCaption("Ann"), "Type message to Ann:");
  Invoke(form.onLoad);
  Invoke(form["Msg"].onChange);
  Invoke(form["Submit"].onClick);
  Invoke(form["Ccl"].onClick);
  Invoke(form.onUnload);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"load", "typed", "send", "cancel", "unload"}));
}

}  // namespace
}  // namespace gv::test
