/*
 * Wires the online dialogs to the game session. From the online menu the player either hosts (the
 * IPBox shows the public and local addresses, a port is asked for, and Listen starts the server)
 * or joins (EnterIP offers the address book, a port is asked for, Connect starts the connection
 * and ConnectionWatch takes over). The chosen port is kept as text in OnlineLink::port between the
 * prompt and the socket call. Each path catches RuntimeError from its prompts and socket calls and
 * falls back to the offline Difficulty form through HostingFailed or JoiningFailed.
 */
#include "game/online/OnlineDialogs.h"

#include <filesystem>

#include "game/GameSession.h"
#include "game/duel/ComputerRemarks.h"
#include "game/forms/GameForms.h"
#include "game/online/AddressBook.h"
#include "game/online/NetSocket.h"
#include "game/online/OnlineForms.h"
#include "game/online/OnlineGame.h"
#include "game/online/OnlineLink.h"
#include "game/session/EventLog.h"
#include "game/session/GameState.h"
#include "game/session/MainWindow.h"
#include "game/session/Shutdown.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// The messages below quote 6000 in their text, so changing this value leaves them stating the old
// port.
constexpr const char* kDefaultPort = "6000";
constexpr int kHighestPort = 65535;

std::filesystem::path AddressBookFile(GameSession& session) {
  return std::filesystem::path(session.Svc().system->ProgramFolder()) / kAddressBookFile;
}

// The port prompt of both dialogs. An answer that is not a number raises a type mismatch, which
// ends the dialog through its error path.
std::string AskPort(GameSession& session, const std::string& prompt) {
  const std::optional<std::string> answer = session.Svc().shell->InputBox(prompt, "Port", kDefaultPort);
  // No answer, or an empty one, falls back to the default after a message.
  if (!answer || answer->empty()) {
    session.ShowMessage("No port entered, using default (6000).");
    return kDefaultPort;
  }
  // Traced: " 8080 " gives 8080; "abc" gives none and throws; "-5" and "123456" give 0, which
  // fails the range check and falls back to the default.
  const std::optional<int> port = ReadPortAnswer(*answer);
  if (!port) throw RuntimeError(kErrTypeMismatch, "AskPort");
  if (*port < 1 || *port > kHighestPort) {
    session.ShowMessage("Invalid port entered, using default (6000).");
    return kDefaultPort;
  }
  // The number is turned back into text, so "007" is returned as "7".
  return std::to_string(*port);
}

// ---- Hosting

void HostingFailed(GameSession& session) {
  LogEvent(session, "Error while starting server.");
  session.ShowMessage(
      "There was an error while attempting to establish a server. Please make sure you are connected to the "
      "internet and that port 6000 is open. Switching to offline mode.");
  // Closes the socket when Listen had left it listening; a closed one is left alone.
  CloseUnlessClosed(session.Socket());
  HideForm(session, session.Online().IPBox);
  ShowForm(session, session.Forms().Difficulty);
}

void OpenHostDialog(GameSession& session) {
  OnlineLink& link = session.Online();
  HideForm(session, link.OnlineMenu);
  ShowForm(session, link.IPBox);
  const std::string publicIP = session.Svc().addresses->PublicIP();
  const std::string localIP = session.Svc().addresses->LocalIP();
  // A machine with only a loopback address cannot be reached by anyone else.
  if (!localIP.empty() && IsLoopbackAddress(localIP)) {
    session.ShowMessage(
        "Error! It does not appear that you are connected to the internet. Please connect before playing "
        "online. Switching to offline mode.");
    HideForm(session, link.IPBox);
    ShowForm(session, session.Forms().Difficulty);
    return;
  }
  // A non-numeric answer throws here; BeginHost catches it and runs HostingFailed, which hides the
  // IPBox again.
  link.port =
      AskPort(session, "Please enter the port you want to use (Please leave at default if you are not sure)");
  LogEvent(session, "Hosting on ip " + publicIP + ", local IP " + localIP + ", port " + link.port);
  link.IPBox["GlobalIP"].text = publicIP;
  link.IPBox["LocalIP"].text = localIP;
  // The text boxes were set directly, so the shell is told the form changed.
  session.Svc().shell->FormChanged(link.IPBox);
}

void BeginHost(GameSession& session) {
  // IsHost is set before the dialog and stays set even when hosting fails.
  session.Game().IsHost = true;
  try {
    OpenHostDialog(session);
  } catch (const RuntimeError&) {
    HostingFailed(session);
  }
}

// A port that another program holds fails here; it takes the same way back as a failed dialog.
void Listen_Click(GameSession& session) {
  OnlineLink& link = session.Online();
  try {
    ComputerRemark(session, RemarkSituation::Hosting);
    // link.port holds the digits AskPort returned in OpenHostDialog.
    session.Socket().SetLocalPort(std::stoi(link.port));
    session.Socket().Listen();
  } catch (const RuntimeError&) {
    // A failed SetLocalPort or Listen ends here, and the steps below run only after Listen
    // succeeded.
    return HostingFailed(session);
  }
  HideForm(session, link.IPBox);
  session.Window().Show();
  session.Svc().shell->Announce("Waiting for an opponent on port " + link.port + ".");
}

// ---- Joining

void LoadIPList(GameSession& session) {
  OnlineLink& link = session.Online();
  link.addressBook = ReadAddressBook(AddressBookFile(session));
  link.EnterIP["IPList"].items = AddressListItems(link.addressBook);
  // -1 means no entry is selected; StartConnecting reads it to decide whether the typed address
  // must pass its checks.
  link.EnterIP["IPList"].listIndex = -1;
}

void BeginJoin(GameSession& session) {
  OnlineLink& link = session.Online();
  session.Game().IsHost = false;
  HideForm(session, link.OnlineMenu);
  LoadIPList(session);
  ShowForm(session, link.EnterIP);
}

void PickListed(GameSession& session) {
  OnlineLink& link = session.Online();
  // When PickListedIP gives no address for the index, the typed address is left as it is.
  if (const auto ip = PickListedIP(link.addressBook, link.EnterIP["IPList"].listIndex)) {
    link.EnterIP["NewIP"].text = *ip;
    session.Svc().shell->FormChanged(link.EnterIP);
  }
}

void JoinRefused(GameSession& session, const std::string& text) {
  session.ShowMessage(text);
  HideForm(session, session.Online().EnterIP);
  ShowForm(session, session.Forms().Difficulty);
  session.Sounds().StopSound("connecting.ogg");
}

void JoiningFailed(GameSession& session) {
  session.ShowMessage(
      "There was an error connecting to the specified address. Either you typed it incorrectly, or you "
      "aren't "
      "connected to the internet. Switching to offline mode.");
  LogEvent(session, "There was a connection error.");
  CloseUnlessClosed(session.Socket());
  session.Sounds().StopSound("connecting.ogg");
  HideForm(session, session.Online().EnterIP);
  session.Window().Hide();
  ShowForm(session, session.Forms().Difficulty);
}

// Returns false when the dialog ended without a connection under way.
bool StartConnecting(GameSession& session) {
  OnlineLink& link = session.Online();
  const std::string ip = link.EnterIP["NewIP"].text;
  const bool listed = link.EnterIP["IPList"].listIndex != -1;
  // A selected list entry waives both checks. Traced: empty text with nothing selected is refused;
  // "localhost" with nothing selected is refused for having no dot.
  if (ip.empty() && !listed) {
    JoinRefused(session, "Please note: an IP address wasn't entered. Switching to offline mode.");
    return false;
  }
  if (ip.find('.') == std::string::npos && !listed) {
    JoinRefused(session,
                "Please note: The text entered does not fit the text of a valid IP address. Switching to "
                "offline mode.");
    return false;
  }
  // The address is offered for saving before the port is asked for, so it can be saved even if the
  // port prompt then throws.
  OfferToSaveIP(*session.Svc().shell, AddressBookFile(session), ip, link.EnterIP["NewName"].text);
  HideForm(session, link.EnterIP);
  link.port = AskPort(session, "Please type in the port (if you don't know, please leave at default)");
  session.ShowMessage("Gorvane is now attempting to connect to IP address " + ip + " on port " + link.port +
                      ". Please press OK to continue.");
  LogEvent(session, "Attempting to connect to " + ip + ":" + link.port);
  ComputerRemark(session, RemarkSituation::Joining);
  session.Window().Show();
  session.Sounds().PlaySound("connecting.ogg", true);
  session.Socket().SetRemoteHost(ip);
  session.Socket().SetRemotePort(std::stoi(link.port));
  // Connect gets no arguments, so the host and port just set are used; a failure throws to
  // Join_Click.
  session.Socket().Connect();
  return true;
}

// The rest of the joiner's online game runs inside the connection watch.
void Join_Click(GameSession& session) {
  try {
    // False means JoinRefused has already returned the player to the Difficulty form.
    if (!StartConnecting(session)) return;
  } catch (const RuntimeError&) {
    return JoiningFailed(session);
  }
  // ConnectionWatch runs outside the try, so its errors do not go through JoiningFailed.
  ConnectionWatch(session);
}

std::function<void()> Exit(GameSession& session) {
  // The lambda holds a reference to session, so each handler built from it needs the session to
  // outlive the form.
  return [&session] { ExitProgram(session); };
}

}  // namespace

// Traced: "  +080 " is trimmed, loses its sign, has its leading zero stripped and reads 80; "-12"
// reads 0; "000000" strips to "0" and reads 0; "1 2" and "" read as none.
std::optional<int> ReadPortAnswer(std::string_view answer) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!answer.empty() && blank(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && blank(answer.back())) answer.remove_suffix(1);
  const bool negative = !answer.empty() && answer.front() == '-';
  if (!answer.empty() && (answer.front() == '-' || answer.front() == '+')) answer.remove_prefix(1);
  if (answer.empty() || answer.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  while (answer.size() > 1 && answer.front() == '0') answer.remove_prefix(1);
  // Capping at five digits keeps stoi within int range; returning 0 rather than none lets AskPort
  // fall back to the default instead of raising a type mismatch.
  if (negative || answer.size() > 5) return 0;
  return std::stoi(std::string(answer));
}

Form MakeOnlineMenuForm(GameSession& session) {
  return MakeOnlineMenuForm(OnlineMenuHandlers{
      .Form_Load =
          [&session] {
            // Loading the online menu hides the game options and the main window.
            HideForm(session, session.Forms().GameOptions);
            session.Window().Hide();
          },
      .Host_Click = [&session] { BeginHost(session); },
      .ConnectToServer_Click = [&session] { BeginJoin(session); },
      .Ccl_Click = Exit(session),
      .Form_Unload = Exit(session),
  });
}

Form MakeIPBoxForm(GameSession& session) {
  Form form = MakeIPBoxForm(IPBoxHandlers{
      .Form_Load = nullptr,
      .Yeppies_Click = [&session] { Listen_Click(session); },
      .Nopies_Click = Exit(session),
      .Form_Unload = Exit(session),
  });
  // The addresses are there to be read out to a friend, not edited.
  form["GlobalIP"].locked = true;
  form["LocalIP"].locked = true;
  return form;
}

Form MakeEnterIPForm(GameSession& session) {
  return MakeEnterIPForm(EnterIPHandlers{
      .Form_Load = nullptr,
      .IPList_Click = [&session] { PickListed(session); },
      .Yeppies_Click = [&session] { Join_Click(session); },
      .Nopies_Click = Exit(session),
      .Form_Unload = Exit(session),
  });
}

void ShowOnlineMenu(GameSession& session) {
  GameState& game = session.Game();
  const bool wasRunning = game.GameRunning;
  ComputerRemark(session, RemarkSituation::OnlineChosen);
  // The computer may talk the player into an offline game instead: then that game goes on.
  if (game.GameRunning && !wasRunning) return;
  game.OnlineGame = true;
  ShowForm(session, session.Online().OnlineMenu);
}

}  // namespace gv
