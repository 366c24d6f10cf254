/*
 * Builds the online dialogs as plain Form values from tables of control rows, with the handlers
 * moved in by each builder. BuildForm turns each row into a Control, attaching the row's handler
 * as onClick for a button and as onChange for any other kind, then sets the form's load and unload
 * handlers. The Sounds form's list is filled from kTauntEntries, so a list position selects the
 * taunt at that position. Nothing here runs a handler.
 */
#include "game/online/OnlineForms.h"

#include <vector>

namespace gv {

namespace {

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* caption;
  // Labels leave this empty, so their controls carry no handler.
  std::function<void()> handler = {};  // a button's click; a text or list box's change
};

Form BuildForm(const char* name, const char* caption, std::vector<ControlRow> rows,
               std::function<void()> onLoad, std::function<void()> onUnload) {
  Form form{name, caption};
  // The rows are taken by value so each handler can be moved out of its row.
  for (ControlRow& row : rows) {
    Control control;
    control.name = row.name;
    control.kind = row.kind;
    control.caption = row.caption;
    (row.kind == ControlKind::Button ? control.onClick : control.onChange) = std::move(row.handler);
    form.controls.push_back(std::move(control));
  }
  form.onLoad = std::move(onLoad);
  form.onUnload = std::move(onUnload);
  return form;
}

}  // namespace

Form MakeOnlineMenuForm(OnlineMenuHandlers handlers) {
  return BuildForm("OnlineMenu", "Play Online",
                   {
                       {"Host", ControlKind::Button, "&Host", std::move(handlers.Host_Click)},
                       {"ConnectToServer", ControlKind::Button, "&Connect to Server",
                        std::move(handlers.ConnectToServer_Click)},
                       {"Ccl", ControlKind::Button, "E&xit", std::move(handlers.Ccl_Click)},
                   },
                   std::move(handlers.Form_Load), std::move(handlers.Form_Unload));
}

Form MakeIPBoxForm(IPBoxHandlers handlers) {
  return BuildForm("IPBox", "IPManager",
                   {
                       {"GlobalIPPrompt", ControlKind::Label, "Your public IP:"},
                       {"GlobalIP", ControlKind::TextBox, ""},
                       {"LocalIPPrompt", ControlKind::Label, "Your local IP:"},
                       {"LocalIP", ControlKind::TextBox, ""},
                       {"Yeppies", ControlKind::Button, "OK", std::move(handlers.Yeppies_Click)},
                       {"Nopies", ControlKind::Button, "Cancel", std::move(handlers.Nopies_Click)},
                   },
                   std::move(handlers.Form_Load), std::move(handlers.Form_Unload));
}

Form MakeEnterIPForm(EnterIPHandlers handlers) {
  return BuildForm("EnterIP", "IP address:",
                   {
                       {"NewIPPrompt", ControlKind::Label, "IP:"},
                       {"NewIP", ControlKind::TextBox, ""},
                       {"NewNamePrompt", ControlKind::Label, "Name:"},
                       {"NewName", ControlKind::TextBox, ""},
                       {"IPListPrompt", ControlKind::Label, "IP List"},
                       {"IPList", ControlKind::ListBox, "", std::move(handlers.IPList_Click)},
                       {"Yeppies", ControlKind::Button, "OK", std::move(handlers.Yeppies_Click)},
                       {"Nopies", ControlKind::Button, "Cancel", std::move(handlers.Nopies_Click)},
                   },
                   std::move(handlers.Form_Load), std::move(handlers.Form_Unload));
}

Form MakeSoundsForm(SoundsHandlers handlers) {
  Form form = BuildForm("Sounds", "Select sound:",
                        {
                            {"SoundListPrompt", ControlKind::Label, "Play:"},
                            {"SoundList", ControlKind::ListBox, ""},
                            {"Send", ControlKind::Button, "&Send", std::move(handlers.Send_Click)},
                            {"Ccl", ControlKind::Button, "Cancel", std::move(handlers.Ccl_Click)},
                        },
                        std::move(handlers.Form_Load), std::move(handlers.Form_Unload));
  // The list is filled in kTauntEntries order, so the entry at index 2 selects Taunt::Arse.
  for (const TauntEntry& entry : kTauntEntries) form["SoundList"].items.emplace_back(entry.text);
  return form;
}

Form MakeMessageHandlerForm(MessageHandlerHandlers handlers) {
  // The caption is left empty here and set on load.
  return BuildForm("MessageHandler", "",
                   {
                       {"MsgPrompt", ControlKind::Label, "Message:"},
                       {"Msg", ControlKind::TextBox, "", std::move(handlers.Msg_Change)},
                       {"Submit", ControlKind::Button, "&Send", std::move(handlers.Submit_Click)},
                       {"Ccl", ControlKind::Button, "Cancel", std::move(handlers.Ccl_Click)},
                   },
                   std::move(handlers.Form_Load), std::move(handlers.Form_Unload));
}

std::string ChatCaption(std::string_view opponentName) {
  // Traced: "Rook" gives "Type message to Rook:".
  return "Type message to " + std::string(opponentName) + ":";
}

}  // namespace gv
