#pragma once
#include <cstdint>

namespace gv {

class GameSession;

void StartSuperweaponCharge(GameSession& session);
void WCTimer_Timer(GameSession& session);
void WRTimer_Timer(GameSession& session);
void SuperweaponBecomesReady(GameSession& session);
void StopSuperweapon(GameSession& session, bool fired);
void SuperweaponAttack(GameSession& session);

}  // namespace gv
