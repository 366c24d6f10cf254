#pragma once
// One side of a duel: the local player or the opponent (the computer or a remote player).
#include <cstdint>
#include <string>

#include "rules/Count.h"

namespace gv {

struct CombatantRecord {
  int32_t Points = 0;
  int32_t Health = 0;  // percent; 0 or less is dead
  Count Bullets = 0;
  int32_t Bombs = 0;
  std::string FullName;
  std::string FirstName;  // the opponent's is the name used in every message
  std::string Surname;
  bool IsFemale = false;
  bool GunLoaded = false;
  Count Restores = 0;
};

}  // namespace gv
