#include "game/special/Superweapon.h"

// The superweapon's charge, ready time and attack are not built yet: accepting the power weapon
// starts nothing and key 6 finds it never ready.
namespace gv {

void StartSuperweaponCharge(GameSession& /*session*/) {}
void WCTimer_Timer(GameSession& /*session*/) {}
void WRTimer_Timer(GameSession& /*session*/) {}
void SuperweaponBecomesReady(GameSession& /*session*/) {}
void StopSuperweapon(GameSession& /*session*/, bool /*fired*/) {}
void SuperweaponAttack(GameSession& /*session*/) {}

}  // namespace gv
