#pragma once
// The shipped name tables beside the fake program, for tests that draw random names.
#include <filesystem>

#include "game/GameSession.h"
#include "rules/NameTables.h"
#include "support/FakeSystem.h"

namespace gv::test {

inline std::filesystem::path ShippedDataFolder() {
  return std::filesystem::path(GORVANE_SOURCE_DIR) / "data";
}

// Links the repository's data folder into the program folder and loads the tables from it.
inline void LoadShippedNameTables(const FakeSystem& system, GameSession& session) {
  std::filesystem::create_directory_symlink(ShippedDataFolder(),
                                            std::filesystem::path(system.folder) / "data");
  session.Names() = LoadNameTables(system.folder);
}

}  // namespace gv::test
