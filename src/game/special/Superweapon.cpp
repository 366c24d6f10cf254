#include "game/special/Superweapon.h"

// The superweapon's charge, ready time and attack are not built yet: accepting the power weapon
// starts nothing and key 6 finds it never ready.
namespace gv {

void StartSuperweaponCharge() {}
void WCTimer_Timer() {}
void WRTimer_Timer() {}
void SuperweaponBecomesReady() {}
void StopSuperweapon(bool /*fired*/) {}
void SuperweaponAttack() {}

}  // namespace gv
