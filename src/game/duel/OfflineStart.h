#pragma once

namespace gv {

class GameSession;

// Sets up and starts an offline game at the chosen Difficulty.
void StartOfflineGame(GameSession& session);

}  // namespace gv
