#include "game/online/OnlineForms.h"

#include <initializer_list>

namespace gv {

namespace {

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* caption;
};

Form BuildForm(const char* name, const char* caption, std::initializer_list<ControlRow> rows) {
  Form form{name, caption};
  for (const ControlRow& row : rows) {
    Control control;
    control.name = row.name;
    control.kind = row.kind;
    control.caption = row.caption;
    form.controls.push_back(std::move(control));
  }
  return form;
}

}  // namespace

Form MakeOnlineMenuForm(OnlineMenuHandlers handlers) {
  Form form = BuildForm("OnlineMenu", "Play Online",
                        {
                            {"Host", ControlKind::Button, "&Host"},
                            {"ConnectToServer", ControlKind::Button, "&Connect to Server"},
                            {"Ccl", ControlKind::Button, "E&xit"},
                        });
  form["Host"].onClick = std::move(handlers.Host_Click);
  form["ConnectToServer"].onClick = std::move(handlers.ConnectToServer_Click);
  form["Ccl"].onClick = std::move(handlers.Ccl_Click);
  form.onLoad = std::move(handlers.Form_Load);
  form.onUnload = std::move(handlers.Form_Unload);
  return form;
}

Form MakeIPBoxForm(IPBoxHandlers handlers) {
  Form form = BuildForm("IPBox", "IPManager",
                        {
                            {"GlobalIPPrompt", ControlKind::Label, "Your public IP:"},
                            {"GlobalIP", ControlKind::TextBox, ""},
                            {"LocalIPPrompt", ControlKind::Label, "Your local IP:"},
                            {"LocalIP", ControlKind::TextBox, ""},
                            {"Yeppies", ControlKind::Button, "OK"},
                            {"Nopies", ControlKind::Button, "Cancel"},
                        });
  form["Yeppies"].onClick = std::move(handlers.Yeppies_Click);
  form["Nopies"].onClick = std::move(handlers.Nopies_Click);
  form.onLoad = std::move(handlers.Form_Load);
  form.onUnload = std::move(handlers.Form_Unload);
  return form;
}

Form MakeEnterIPForm(EnterIPHandlers handlers) {
  Form form = BuildForm("EnterIP", "IP address:",
                        {
                            {"NewIPPrompt", ControlKind::Label, "IP:"},
                            {"NewIP", ControlKind::TextBox, ""},
                            {"NewNamePrompt", ControlKind::Label, "Name:"},
                            {"NewName", ControlKind::TextBox, ""},
                            {"IPListPrompt", ControlKind::Label, "IP List"},
                            {"IPList", ControlKind::ListBox, ""},
                            {"Yeppies", ControlKind::Button, "OK"},
                            {"Nopies", ControlKind::Button, "Cancel"},
                        });
  form["IPList"].onChange = std::move(handlers.IPList_Click);
  form["Yeppies"].onClick = std::move(handlers.Yeppies_Click);
  form["Nopies"].onClick = std::move(handlers.Nopies_Click);
  form.onLoad = std::move(handlers.Form_Load);
  form.onUnload = std::move(handlers.Form_Unload);
  return form;
}

Form MakeSoundsForm(SoundsHandlers handlers) {
  Form form = BuildForm("Sounds", "Select sound:",
                        {
                            {"SoundListPrompt", ControlKind::Label, "Play:"},
                            {"SoundList", ControlKind::ListBox, ""},
                            {"Send", ControlKind::Button, "&Send"},
                            {"Ccl", ControlKind::Button, "Cancel"},
                        });
  for (const TauntEntry& entry : kTauntEntries) form["SoundList"].items.emplace_back(entry.text);
  form["Send"].onClick = std::move(handlers.Send_Click);
  form["Ccl"].onClick = std::move(handlers.Ccl_Click);
  form.onLoad = std::move(handlers.Form_Load);
  form.onUnload = std::move(handlers.Form_Unload);
  return form;
}

Form MakeMessageHandlerForm(MessageHandlerHandlers handlers) {
  Form form = BuildForm("MessageHandler", "",
                        {
                            {"MsgPrompt", ControlKind::Label, "Message:"},
                            {"Msg", ControlKind::TextBox, ""},
                            {"Submit", ControlKind::Button, "&Send"},
                            {"Ccl", ControlKind::Button, "Cancel"},
                        });
  form["Msg"].onChange = std::move(handlers.Msg_Change);
  form["Submit"].onClick = std::move(handlers.Submit_Click);
  form["Ccl"].onClick = std::move(handlers.Ccl_Click);
  form.onLoad = std::move(handlers.Form_Load);
  form.onUnload = std::move(handlers.Form_Unload);
  return form;
}

std::string ChatCaption(std::string_view opponentName) {
  return "Type message to " + std::string(opponentName) + ":";
}

}  // namespace gv
