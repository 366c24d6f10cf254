#pragma once
// The first-name and surname tables, and random names built from them.
#include <string>
#include <vector>

#include "game/session/GameState.h"

namespace gv {

struct NameTables {
  std::vector<std::string> MaleFirstNames;
  std::vector<std::string> FemaleFirstNames;
  std::vector<std::string> Surnames;
};

const NameTables& Names();
// Fills the male first names, then the female first names, then the surnames.
void LoadNameTables();
// A random two-to-four-word name and a gender for the record.
void RandomName(CombatantRecord& record);

}  // namespace gv
