#pragma once
// The power weapon: charged on the wall clock, ready for three minutes, fired once with key 6.
#include <cstdint>

namespace gv {

void StartSuperweaponCharge();
void WCTimer_Timer();
void WRTimer_Timer();
void SuperweaponBecomesReady();
void StopSuperweapon(bool fired);
void SuperweaponAttack();
void SuperweaponHit(int32_t damage);
void SuperweaponBackfire(int32_t damage);
void SuperweaponFails();

}  // namespace gv
