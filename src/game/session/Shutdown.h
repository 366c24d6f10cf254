#pragma once

namespace gv {

class GameSession;

// The orderly way out that every exit ends in.
void ExitProgram(GameSession& session);

}  // namespace gv
