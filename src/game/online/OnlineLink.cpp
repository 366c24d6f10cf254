/*
 * Ties one session's socket to the online game. The constructor creates the settle timer and the
 * four dialogs, then routes each socket event into the matching handler, either through AtBoundary
 * or through RunHandler for the events that carry arguments. Every handler captures the session by
 * reference. The destructor therefore empties the socket's event table so that no event reaches a
 * destroyed link.
 */
#include "game/online/OnlineLink.h"

#include "game/GameSession.h"
#include "game/forms/GameForms.h"
#include "game/online/NetSocket.h"
#include "game/online/OnlineDialogs.h"
#include "game/online/OnlineGame.h"

namespace gv {

OnlineLink::OnlineLink(GameSession& owner)
    : session(owner),
      settle(owner.Svc().loop->CreateTimer(owner.AtBoundary([&owner] { TakeMessages(owner, true); }))),
      OnlineMenu(FormAtBoundary(owner, MakeOnlineMenuForm(owner))),
      IPBox(FormAtBoundary(owner, MakeIPBoxForm(owner))),
      EnterIP(FormAtBoundary(owner, MakeEnterIPForm(owner))),
      MessageHandler(FormAtBoundary(owner, MakeMessageHandlerForm(owner))) {
  SocketEvents& events = owner.Socket().Events;
  events.Connect = owner.AtBoundary([&owner] { TCP_Connect(owner); });
  events.ConnectionRequest = [&owner](int32_t requestID) {
    owner.RunHandler([&] { TCP_ConnectionRequest(owner, requestID); });
  };
  events.DataArrival = [&owner](int32_t bytesTotal) {
    owner.RunHandler([&] { TCP_DataArrival(owner, bytesTotal); });
  };
  events.CloseSck = owner.AtBoundary([&owner] { TCP_PeerGone(owner); });
  events.Error = [&owner](int16_t, const std::string&, int32_t, const std::string&, const std::string&,
                          int32_t, bool& cancelDisplay) {
    // Asks the socket not to show its own error report; any socket error is then handled as the
    // peer leaving.
    cancelDisplay = true;
    owner.RunHandler([&] { TCP_PeerGone(owner); });
  };
}

OnlineLink::~OnlineLink() {
  session.Socket().Events = {};
}

}  // namespace gv
