#pragma once
// What every socket object of one game shares: the network, the sockets and host lookups they own
// (so that each notification reaches its owner), the accepted connections nobody has claimed yet, and
// the count of live socket objects. The owner of the sockets owns one context and outlives them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Network.h"

namespace gv {

class CNetSocket;

class NetworkContext {
 public:
  explicit NetworkContext(Network& network);
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;
  // Closes the connections still waiting to be claimed.
  ~NetworkContext();

  Network& Net() { return network_; }
  // Shows an asynchronous error (description, source) when an Error handler asks for it to be shown.
  std::function<void(const std::string& description, const std::string& source)> ShowError;

  void InitiateProcesses() { ++objects_; }
  void FinalizeProcesses() { --objects_; }
  int32_t LiveSockets() const { return objects_; }

  // Makes `owner` the socket's owner; with wantNotifications its notifications start coming.
  void RegisterSocket(NetHandle socket, CNetSocket& owner, bool wantNotifications);
  // Forgets the socket if `owner` still owns it.
  void UnregisterSocket(NetHandle socket, const CNetSocket& owner);
  bool IsSocketRegistered(NetHandle socket) const { return sockets_.contains(socket); }

  // A new connection from a listener: a socket object of its own holds it until someone accepts it.
  void RegisterAccept(NetHandle socket);
  bool IsAcceptRegistered(NetHandle socket) const { return pendingAccepts_.contains(socket); }
  std::unique_ptr<CNetSocket> TakeAccept(NetHandle socket);
  // Closes a connection that nobody accepted.
  void CloseAccept(NetHandle socket);

  int32_t StartLookup(const std::string& host, CNetSocket& owner, int32_t& lookup);
  void UnregisterResolution(int32_t lookup) { lookups_.erase(lookup); }
  void CancelLookup(int32_t lookup);

 private:
  void Dispatch(NetHandle socket, int32_t notification, int32_t error);
  void DispatchLookup(int32_t lookup, int32_t error, const std::string& ip);

  Network& network_;
  int32_t objects_ = 0;
  std::map<NetHandle, CNetSocket*> sockets_;
  std::map<NetHandle, std::unique_ptr<CNetSocket>> pendingAccepts_;
  std::map<int32_t, CNetSocket*> lookups_;
};

}  // namespace gv
