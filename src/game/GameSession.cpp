#include "game/GameSession.h"

#include "game/forms/GameForms.h"
#include "game/online/NetSocket.h"
#include "game/online/NetworkContext.h"
#include "game/online/OnlineLink.h"
#include "game/session/MainWindow.h"
#include "game/sound/GameSounds.h"
#include "rules/RuntimeError.h"

namespace gv {

namespace {

// Whose turn it is, for the shell to say when the keys come back; empty while no duel waits for a
// move (the cheat prompt and the bonus round speak for themselves).
std::string WhoseTurn(const GameState& game) {
  if (!game.GameRunning || game.Exiting || game.CheatPromptActive || game.BonusActive) return "";
  if (game.PlayerTurn) return "Your turn.";
  return game.Opponent.FirstName.empty() ? "" : game.Opponent.FirstName + "'s turn.";
}

}  // namespace

GameSession::GameSession(const Services& services)
    : services_(services),
      sounds_(std::make_unique<GameSounds>(services_)),
      sockets_(std::make_unique<NetworkContext>(*services_.network)),
      socket_(std::make_unique<CNetSocket>(*sockets_)),
      window_(std::make_unique<MainWindow>(*this)),
      forms_(std::make_unique<GameForms>(*this)),
      online_(std::make_unique<OnlineLink>(*this)) {
  services_.shell->SetKeyHandler(
      [this](int keyCode, int shift) { RunHandler([&] { window_->Form_KeyDown(keyCode, shift); }); });
  services_.shell->SetCloseHandler(AtBoundary([this] { window_->Form_Unload(); }));
}

GameSession::~GameSession() {
  services_.shell->SetKeyHandler(nullptr);
  services_.shell->SetCloseHandler(nullptr);
}

MsgAnswer GameSession::ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons,
                                   MsgIcon icon) {
  lastBox_ = title.empty() ? text : title + "\n" + text;
  return services_.shell->MessageBox(text, title, buttons, icon);
}

int32_t GameSession::RandomBetween(int32_t lo, int32_t hi) {
  return services_.random->Between(lo, hi);
}

void GameSession::RunHandler(const std::function<void()>& handler) {
  // When the outermost handler is done the game waits for the player again: the shell hears whose
  // turn it now is. The count is kept however the handler is left.
  struct Depth {
    int& running;
    explicit Depth(int& count) : running(count) { ++running; }
    ~Depth() { --running; }
  };
  {
    const Depth depth(handlersRunning_);
    RunGuarded(handler);
  }
  if (handlersRunning_ == 0) services_.shell->TurnCue(WhoseTurn(game_));
}

void GameSession::RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const RuntimeError& error) {
    ShowMessage(RunTimeErrorMessage(error), "", MsgButtons::Ok, MsgIcon::Critical);
    services_.system->EndProcess(1);
  }
}

std::function<void()> GameSession::AtBoundary(std::function<void()> handler) {
  if (!handler) return handler;
  return [this, handler = std::move(handler)] { RunHandler(handler); };
}

}  // namespace gv
