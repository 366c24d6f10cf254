#pragma once

namespace gv {

// The orderly way out that every exit ends in.
void ExitProgram();
// Sets up and starts an offline game at the chosen Difficulty.
void StartOfflineGame();

}  // namespace gv
