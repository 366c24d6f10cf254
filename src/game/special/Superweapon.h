#pragma once
#include <cstdint>

namespace gv {

void StartSuperweaponCharge();
void WCTimer_Timer();
void WRTimer_Timer();
void SuperweaponBecomesReady();
void StopSuperweapon(bool fired);
void SuperweaponAttack();

}  // namespace gv
