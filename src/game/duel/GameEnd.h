#pragma once
// The two ends of a duel: the score, the ending sounds and the play-again question.

namespace gv {

class GameSession;

void PlayerWins(GameSession& session);
void PlayerLoses(GameSession& session);

}  // namespace gv
