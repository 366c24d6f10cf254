/*
 * Declares the computer's side of a duel as free functions that each act on the GameSession passed
 * in: its turn, a timer tick, the outcome of each gun, whip, restore and bomb move, the end of an
 * action and the health checks.
 */
#pragma once
// The computer opponent's turn, and the opponent status report.
#include <cstdint>

namespace gv {

class GameSession;

void ComputerTurn(GameSession& session);
void SuspenseTimer_Timer(GameSession& session);
void ComputerGunHit(GameSession& session, int32_t damage);
void ComputerGunMiss(GameSession& session);
void ComputerWhipHit(GameSession& session, int32_t damage);
void ComputerWhipMiss(GameSession& session);
void ComputerRestore(GameSession& session);
void ComputerBomb(GameSession& session);
void ComputerActionEnding(GameSession& session);
void OpponentHealthWarning(GameSession& session);
void CheckOpponentStatus(GameSession& session);

}  // namespace gv
