#pragma once
// One running game and everything it owns: the game state with both combatant records, the main
// window with its timers, the forms, the sound table, the name tables and the socket. It is built
// from the platform services, passed in. Every routine of the game is handed the session it works
// on and reaches state and services through it only, so two sessions can run in one process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/session/GameState.h"
#include "platform/Services.h"
#include "rules/NameTables.h"

namespace gv {

class CNetSocket;
class NetworkContext;
struct OnlineLink;
class GameSounds;
class MainWindow;
struct GameForms;

class GameSession {
 public:
  // Hands the shell the main window's key and close handlers.
  explicit GameSession(const Services& services);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  const Services& Svc() const { return services_; }
  GameState& Game() { return game_; }
  MainWindow& Window() { return *window_; }
  GameForms& Forms() { return *forms_; }
  GameSounds& Sounds() { return *sounds_; }
  NameTables& Names() { return names_; }
  NetworkContext& Sockets() { return *sockets_; }
  CNetSocket& Socket() { return *socket_; }
  OnlineLink& Online() { return *online_; }

  // Message boxes as the game shows them: an empty title is the application's own.
  MsgAnswer ShowMessage(const std::string& text, const std::string& title = "",
                        MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
  // A uniformly drawn whole number from lo to hi, both included. Every random decision uses it.
  int32_t RandomBetween(int32_t lo, int32_t hi);

  // Runs one handler that the loop or the shell calls (a key, the window's close, a timer's tick,
  // a form's button) at its own boundary: a run-time error that nothing inside it handled is shown
  // as the program's last box and ends the process with status 1. It never travels on into
  // whichever wait happened to dispatch the handler.
  void RunHandler(const std::function<void()>& handler);
  // The handler wrapped so, ready to hand to the shell or the loop; an empty one stays empty.
  std::function<void()> AtBoundary(std::function<void()> handler);
  // The last message box shown, its title (if any) and text as lines; empty before the first.
  const std::string& LastBox() const { return lastBox_; }

 private:
  // RunHandler's work, without the count of handlers running.
  void RunGuarded(const std::function<void()>& handler);

  Services services_;
  GameState game_;
  NameTables names_;
  std::unique_ptr<GameSounds> sounds_;
  std::unique_ptr<NetworkContext> sockets_;  // outlives the socket
  std::unique_ptr<CNetSocket> socket_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<GameForms> forms_;
  int handlersRunning_ = 0;  // handlers run inside the waits of others
  std::string lastBox_;
  std::unique_ptr<OnlineLink> online_;  // the socket's handlers reach it
};

}  // namespace gv
