/*
 * Routes the network's socket and host-lookup notifications to the CNetSocket that owns each
 * handle or lookup id, and holds accepted connections that nobody has claimed yet. RegisterSocket
 * and StartLookup record the owner in sockets_ or lookups_ and install callbacks that funnel into
 * Dispatch and DispatchLookup. A notification whose handle or id is no longer in the map is
 * dropped, so unregistering is what stops delivery to an owner. Pending accepts are owned through
 * unique_ptr until TakeAccept hands one out or CloseAccept closes it.
 */
#include "game/online/NetworkContext.h"

#include "game/online/NetSocket.h"
#include "game/online/SocketErrors.h"
#include "rules/RuntimeError.h"

namespace gv {

NetworkContext::NetworkContext(Network& network) : network_(network) {}

NetworkContext::~NetworkContext() {
  while (!pendingAccepts_.empty()) CloseAccept(pendingAccepts_.begin()->first);
}

void NetworkContext::RegisterSocket(NetHandle socket, CNetSocket& owner, bool wantNotifications) {
  // The owner is recorded before notifications are asked for, so Dispatch can find it for any that
  // arrive; a second registration of the same handle replaces the earlier owner.
  sockets_[socket] = &owner;
  if (!wantNotifications) return;
  const int32_t error = network_.Notify(socket, [this](NetHandle from, int32_t notification, int32_t code) {
    Dispatch(from, notification, code);
  });
  if (error != kNetOk) throw RuntimeError(error, ErrorText(error), "modNetSocket.RegisterSocket");
}

void NetworkContext::UnregisterSocket(NetHandle socket, const CNetSocket& owner) {
  const auto found = sockets_.find(socket);
  // The owner check keeps an object whose handle has since been registered to another owner from
  // removing that owner's entry.
  if (found != sockets_.end() && found->second == &owner) sockets_.erase(found);
}

void NetworkContext::RegisterAccept(NetHandle socket) {
  // Accept runs before the holder is stored, so if it throws, the holder is destroyed and nothing
  // is kept.
  auto holder = std::make_unique<CNetSocket>(*this);
  holder->Accept(socket);
  pendingAccepts_[socket] = std::move(holder);
}

std::unique_ptr<CNetSocket> NetworkContext::TakeAccept(NetHandle socket) {
  const auto found = pendingAccepts_.find(socket);
  if (found == pendingAccepts_.end()) return nullptr;
  std::unique_ptr<CNetSocket> holder = std::move(found->second);
  pendingAccepts_.erase(found);
  return holder;
}

void NetworkContext::CloseAccept(NetHandle socket) {
  // Taking the holder out of the map first means it is destroyed at the end of this scope whether
  // or not CloseSck throws.
  const std::unique_ptr<CNetSocket> holder = TakeAccept(socket);
  if (!holder) return;
  try {
    holder->CloseSck();
  } catch (const RuntimeError&) {
    // The connection is gone either way; nobody is there to tell.
  }
}

int32_t NetworkContext::StartLookup(const std::string& host, CNetSocket& owner, int32_t& lookup) {
  const int32_t error = network_.StartLookup(
      host, [this](int32_t id, int32_t code, const std::string& ip) { DispatchLookup(id, code, ip); },
      lookup);
  // Only a lookup that started has its owner recorded; `lookup` is filled by the network.
  if (error == kNetOk) lookups_[lookup] = &owner;
  return error;
}

void NetworkContext::CancelLookup(int32_t lookup) {
  network_.CancelLookup(lookup);
  // Erasing the entry also means any result for this id that still reaches DispatchLookup is
  // dropped.
  lookups_.erase(lookup);
}

// A notification for a socket nobody owns any more is dropped.
void NetworkContext::Dispatch(NetHandle socket, int32_t notification, int32_t error) {
  const auto found = sockets_.find(socket);
  if (found != sockets_.end()) found->second->PostSocket(notification, error);
}

void NetworkContext::DispatchLookup(int32_t lookup, int32_t error, const std::string& ip) {
  const auto found = lookups_.find(lookup);
  if (found != lookups_.end()) found->second->PostResolution(lookup, error, ip);
}

}  // namespace gv
