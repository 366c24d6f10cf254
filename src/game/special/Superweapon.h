#pragma once
// The power weapon: charged on the wall clock, ready for three minutes, fired once with key 6.
#include <cstdint>

namespace gv {

class GameSession;

void StartSuperweaponCharge(GameSession& session);
void WCTimer_Timer(GameSession& session);
void WRTimer_Timer(GameSession& session);
void SuperweaponBecomesReady(GameSession& session);
void StopSuperweapon(GameSession& session, bool fired);
void SuperweaponAttack(GameSession& session);
void SuperweaponHit(GameSession& session, int32_t damage);
void SuperweaponBackfire(GameSession& session, int32_t damage);
void SuperweaponFails(GameSession& session);

}  // namespace gv
