#pragma once
// What one session keeps for online play: the socket's handlers, the receive buffer with its settle
// timer, the chosen port and the online dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/AddressBook.h"
#include "game/online/Protocol.h"
#include "platform/Form.h"
#include "platform/MessageLoop.h"

namespace gv {

class GameSession;

struct OnlineLink {
  // Wires the session's socket to the online game and builds the dialogs.
  explicit OnlineLink(GameSession& session);
  ~OnlineLink();
  OnlineLink(const OnlineLink&) = delete;
  OnlineLink& operator=(const OnlineLink&) = delete;

  GameSession& session;
  MessageReceiver receiver;
  // Ticks when what has arrived has waited long enough to be taken as it stands.
  std::unique_ptr<Timer> settle;
  std::string port;                       // the port the host listens on or the joiner calls
  std::vector<AddressEntry> addressBook;  // as the joining dialog lists it
  std::string typed;                      // the chat text as it stood before the last edit

  Form OnlineMenu;
  Form IPBox;
  Form EnterIP;
  Form MessageHandler;
  std::optional<Form> Sounds;  // built afresh for each opening
};

}  // namespace gv
