#pragma once
// The first-name and surname tables, and random names built from them.
#include <string>
#include <vector>

#include "platform/RandomSource.h"
#include "rules/CombatantRecord.h"

namespace gv {

struct NameTables {
  std::vector<std::string> MaleFirstNames;
  std::vector<std::string> FemaleFirstNames;
  std::vector<std::string> Surnames;
};

// Reads the male first names, then the female first names, then the surnames from data/ in the
// resource folder. A missing or broken table raises a RuntimeError naming the file.
NameTables LoadNameTables(const std::string& resourceFolder);
// A random two-to-four-word name and a gender for the record.
void RandomName(RandomSource& random, const NameTables& tables, CombatantRecord& record);

}  // namespace gv
