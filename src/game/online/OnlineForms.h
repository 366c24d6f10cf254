#pragma once
// The dialogs of online play as models: hosting or joining (OnlineMenu), the host's addresses and
// port (IPBox), the joiner's address and address book (EnterIP), the sound taunts (Sounds) and the
// chat (MessageHandler). Each builder takes the form's handlers, so the forms are pure data here and
// the online game wires its own routines in. A handler left empty does nothing.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Form.h"

namespace gv {

struct OnlineMenuHandlers {
  std::function<void()> Form_Load;              // hides the game menu and the main window
  std::function<void()> Host_Click;             // BeginHost
  std::function<void()> ConnectToServer_Click;  // BeginJoin
  std::function<void()> Ccl_Click;              // the program exit
  std::function<void()> Form_Unload;            // closing the form: the program exit
};
// "Play Online": Host "&Host", ConnectToServer "&Connect to Server", Ccl "E&xit".
Form MakeOnlineMenuForm(OnlineMenuHandlers handlers);

struct IPBoxHandlers {
  std::function<void()> Form_Load;      // the lookups, the port prompt and the log line
  std::function<void()> Yeppies_Click;  // listen on the chosen port
  std::function<void()> Nopies_Click;   // the program exit
  std::function<void()> Form_Unload;
};
// "IPManager": the text boxes GlobalIP and LocalIP under their labels, Yeppies "OK", Nopies "Cancel".
Form MakeIPBoxForm(IPBoxHandlers handlers);

struct EnterIPHandlers {
  std::function<void()> Form_Load;      // LoadIPList
  std::function<void()> IPList_Click;   // PickListedIP, when an entry is chosen
  std::function<void()> Yeppies_Click;  // the checks, OfferToSaveIP, the port prompt, Connect
  std::function<void()> Nopies_Click;   // the program exit
  std::function<void()> Form_Unload;
};
// "IP address:": the text boxes NewIP and NewName and the list box IPList under their labels,
// Yeppies "OK", Nopies "Cancel".
Form MakeEnterIPForm(EnterIPHandlers handlers);

// The taunts, in the order of the Sounds form's list: an entry's position selects its taunt.
enum class Taunt { Laugh, Beast, Arse, Stuff };
struct TauntEntry {
  std::string_view text;
  Taunt taunt;
};
inline constexpr std::array<TauntEntry, 4> kTauntEntries = {{
    {"Laugh at your opponent", Taunt::Laugh},
    {"Tell your opponent: Ooh, you beast!", Taunt::Beast},
    {"Tell your opponent to kiss your fairy rotten arse!", Taunt::Arse},
    {"Tell your opponent: Stuff you!", Taunt::Stuff},
}};

struct SoundsHandlers {
  std::function<void()> Form_Load;    // hides the main window
  std::function<void()> Send_Click;   // the selected taunt, then unload
  std::function<void()> Ccl_Click;    // unload
  std::function<void()> Form_Unload;  // shows the main window again
};
// "Select sound:": label "Play:", list box SoundList holding kTauntEntries, Send "&Send", Ccl "Cancel".
// The form is built afresh for each opening, so its list is filled anew each time.
Form MakeSoundsForm(SoundsHandlers handlers);

struct MessageHandlerHandlers {
  std::function<void()> Form_Load;     // sets the caption (ChatCaption) and hides the main window
  std::function<void()> Msg_Change;    // after each edit of Msg: "UserTyping" and TypingEcho
  std::function<void()> Submit_Click;  // sends the message
  std::function<void()> Ccl_Click;     // hides the form
  std::function<void()> Form_Unload;
};
// The chat: label "Message:", text box Msg, Submit "&Send", Ccl "Cancel". Its caption is set on load.
Form MakeMessageHandlerForm(MessageHandlerHandlers handlers);
// "Type message to " + the opponent's first name + ":".
std::string ChatCaption(std::string_view opponentName);

}  // namespace gv
