#pragma once
// The computer opponent's turn, and the opponent status report.
#include <cstdint>

namespace gv {

void ComputerTurn();
void SuspenseTimer_Timer();
void ComputerGunHit(int32_t damage);
void ComputerGunMiss();
void ComputerWhipHit(int32_t damage);
void ComputerWhipMiss();
void ComputerRestore();
void ComputerBomb();
void ComputerActionEnding();
void OpponentHealthWarning();
// Forgets which low-health warnings have sounded; the program starts so, a new game does not.
void ResetHealthWarnings();
void CheckOpponentStatus();

}  // namespace gv
